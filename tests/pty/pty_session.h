// Runs a program in a pseudo-terminal and keeps what it shows in a libvterm
// terminal, so that tests can read the screen's cells, type, click, resize
// and send signals as a user in a real terminal would. The program runs as
// the foreground job of a minimal shell, so that job control works, unless
// the test makes it the session's leader.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <vterm.h>

namespace PtyTest {

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

struct ScreenCell {
  std::string text;  // UTF-8; "" for an empty cell
  Rgb foreground;
  Rgb background;
  bool bold = false;
  bool reverse = false;
  // The palette entries the program chose (what an 8-colour terminal
  // shows as it likes); -1 for the terminal's default colour.
  int foregroundIndex = -1;
  int backgroundIndex = -1;
};

// The terminal modes the program has set, as the terminal sees them.
struct TerminalModes {
  bool alternateScreen = false;
  bool cursorVisible = true;
  int mouseReporting = 0;  // libvterm's VTERM_PROP_MOUSE_*: 0 none
  int cursorShape = 1;  // VTERM_PROP_CURSORSHAPE_*: 1 block, 2 underline
};

class PtySession {
 public:
  // What the terminal answers of the program's questions: everything
  // libvterm answers (the device attributes, DECRQSS and the rest), only
  // the device attributes, as a terminal without DECRQSS, or nothing, as a
  // pipe or a serial line.
  enum class Answers { All, AttributesOnly, None };

  struct Options {
    std::string term = "xterm-256color";  // "" leaves TERM unset
    std::vector<std::string> arguments;  // after the program's name
    int rows = 25;
    int columns = 80;
    // The size the terminal tells the program at the start, when it is not
    // its own (0: its own): one too large for this terminal to hold.
    int reportedRows = 0;
    int reportedColumns = 0;
    // NAME=value entries added to (or replacing) the child's environment;
    // "NAME=" alone removes NAME.
    std::vector<std::string> environment;
    Answers answers = Answers::All;
    // The program leads the terminal's session itself, with no shell to
    // stop and continue it, as tmux, script and setsid start programs: its
    // process group is orphaned, so the kernel discards a stop from the
    // keyboard.
    bool sessionLeader = false;
  };

  PtySession(const std::string& program, const Options& options);
  ~PtySession();  // kills the program if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Never blocks for long: input the program takes none of for a while is
  // dropped.
  void WriteInput(std::string_view bytes);
  // A key as the terminal sends it in the modes the program set (cursor
  // keys differ in application mode).
  void PressKey(VTermKey key);
  // A mouse button pressed and released on a cell (1-based), reported in
  // whatever mouse mode the program chose. Button 1 left, 2 middle, 3 right.
  void Click(int row, int column, int button = 1);
  void MoveMouse(int row, int column);
  void Resize(int rows, int columns);
  // Tells the program the terminal has that size (up to 65535 each way),
  // which this one keeps its own.
  void ReportSize(int rows, int columns);
  void SendSignal(int signalNumber);
  // What an interactive shell does when its job stops from outside
  // (SIGSTOP, with no chance to give the terminal back): puts its own line
  // modes (a new terminal's) on the terminal and prints its report.
  void ShellTakesTheTerminal(std::string_view report);
  // The terminal stops taking the program's output, as with flow control,
  // so that the program blocks in its next write; false takes it again.
  void HoldOutput(bool held);
  // This end stops reading the program's output, as over a stalled
  // connection: once the terminal's buffers are full the program blocks in
  // its next write, and the waits below read nothing meanwhile. false
  // reads again.
  void StopReading(bool stopped) { readingStopped = stopped; }

  // Reads output until the text appears at the cell (1-based), or the time
  // is up. Returns whether it appeared.
  bool WaitForText(int row, int column, std::string_view text, double timeoutSeconds);
  // Reads output until the condition holds, or the time is up.
  bool WaitUntil(const std::function<bool()>& condition, double timeoutSeconds);
  // Reads output until the screen has not changed for quietSeconds.
  void WaitForQuiet(double quietSeconds, double timeoutSeconds);
  // Reads output until the program ends; the wait status, if it ended.
  std::optional<int> WaitForExit(double timeoutSeconds);

  std::string RowText(int row) const;  // UTF-8, trailing blanks kept
  std::string TextAt(int row, int column, int length) const;
  ScreenCell CellAt(int row, int column) const;
  int Rows() const { return rows; }
  int Columns() const { return columns; }
  const TerminalModes& Modes() const { return modes; }
  // Whether the cursor keys or the keypad send their application-mode
  // sequences (the program's keypad transmit mode), told by what the
  // terminal would send for them.
  bool KeysInApplicationMode();
  // Where the terminal's cursor is, 1-based.
  std::pair<int, int> CursorRowAndColumn() const;
  // Whether the program (the terminal's foreground job) is stopped, as by
  // Ctrl+Z.
  bool ProgramStopped() const;
  // The system call (SYS_write, SYS_poll, ...) the program is blocked in,
  // from /proc; none while it runs, or when it is gone.
  std::optional<long> ProgramBlockedIn() const;
  // The program's memory map, as /proc/<pid>/maps lists it; "" when it is
  // gone.
  std::string ProgramMaps() const;
  // The terminal's line discipline settings as the program left them.
  termios LineModes() const;
  const std::string& Output() const { return output; }

 private:
  static void OnOutput(const char* bytes, std::size_t length, void* user);
  static int OnTerminalProperty(VTermProp property, VTermValue* value, void* user);
  // Writes the program's input; reads its output meanwhile if allowed.
  void Send(const char* bytes, std::size_t length, bool mayReadOutput);
  // Reads once, waiting at most timeoutSeconds; false if nothing came.
  bool Pump(double timeoutSeconds);
  void Reap(bool wait);

  pid_t child = -1;  // the shell, whose wait status is the program's
  int master = -1;
  int rows = 0;
  int columns = 0;
  VTerm* terminal = nullptr;
  VTermScreen* screen = nullptr;
  TerminalModes modes;
  std::string output;
  std::string* keysCaptured = nullptr;  // while the terminal's keys are only looked at
  Answers answers = Answers::All;
  bool answering = false;  // libvterm answers what the program wrote
  bool inControlString = false;  // of an answer being dropped
  bool outputEnded = false;
  bool readingStopped = false;
  std::optional<int> status;
};

// The VGA colour (0-15) nearest to a colour: how a test tells brown from
// yellow without depending on exact terminal colour values.
int NearestVgaColor(Rgb color);

}  // namespace PtyTest
