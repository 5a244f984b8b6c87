/*
 * Runs a program on a pseudo-terminal and plays the terminal for it: bytes read from the master
 * side feed a libvterm emulator, and the emulator's replies, keys and mouse reports go back
 * through the same descriptor. The program's output moves only when Pump runs, so the waiting
 * methods call it in a loop until their condition, a deadline or the end of the output, and the
 * screen, cursor and modes are as of the last Pump. Libvterm's callbacks run inside its own calls
 * and must not pump. Once Reap has stored the exit status, the child's process id is no longer
 * signalled.
 */
#include "pty/pty_session.h"

#include "support/private_state_home.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

extern char** environ;

namespace PtyTest {

namespace {

// How long a write waits for the program to take any of its input before
// the rest is dropped: a program that takes none (busy, stopped, gone) must
// not hang the test.
constexpr double InputTimeoutSeconds = 10;

// The steady clock keeps deadlines right when the system's time of day is changed during a wait.
double NowSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// One to four bytes by the size of the code point: 0x2588 takes the three-byte branch and becomes
// E2 96 88.
std::string Utf8(std::uint32_t character) {
  std::string bytes;
  if (character < 0x80) {
    bytes += static_cast<char>(character);
  } else if (character < 0x800) {
    bytes += static_cast<char>(0xC0 | (character >> 6));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    bytes += static_cast<char>(0xE0 | (character >> 12));
    bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (character >> 18));
    bytes += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (character & 0x3F));
  }
  return bytes;
}

// The child's environment: ours, with the terminal's type, a UTF-8 locale,
// the game without its period pace (so that the computer's turns take no
// time to watch) and the test's own entries.
std::vector<std::string> ChildEnvironment(const PtySession::Options& options) {
  std::vector<std::string> entries;
  const auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  // Inherited variables for which this is true are left out, so no name arrives twice with
  // different values. LINES and COLUMNS go because a program may believe them over the terminal's
  // own size.
  const auto replaced = [&](const std::string& entryName) {
    if (entryName == "TERM" || entryName == "LINES" || entryName == "COLUMNS" || entryName == "NO_COLOR" ||
        entryName == "LANG" || entryName.starts_with("LC_") || entryName == "ZIFFERON_FAST" ||
        entryName == "XDG_STATE_HOME")
      return true;
    for (const std::string& extra : options.environment) {
      if (name(extra) == entryName) return true;
    }
    return false;
  };
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!replaced(name(*entry))) entries.emplace_back(*entry);
  }
  // With an empty term the program gets no TERM at all, unless the test's own entries bring one.
  if (!options.term.empty()) entries.push_back("TERM=" + options.term);
  bool localeGiven = false;
  for (const std::string& extra : options.environment) {
    if (name(extra) == "LC_ALL") localeGiven = true;
  }
  // LC_ALL outranks LANG and the other LC_ variables, so a test that wants another locale has to
  // give LC_ALL itself.
  if (!localeGiven) entries.emplace_back("LC_ALL=C.UTF-8");
  bool paceGiven = false;
  for (const std::string& extra : options.environment) {
    if (name(extra) == "ZIFFERON_FAST") paceGiven = true;
  }
  if (!paceGiven) entries.emplace_back("ZIFFERON_FAST=1");
  bool stateGiven = false;
  for (const std::string& extra : options.environment) {
    if (name(extra) == "XDG_STATE_HOME") stateGiven = true;
  }
  if (!stateGiven) entries.push_back("XDG_STATE_HOME=" + Testing::privateStateHome.FreshFolder());
  for (const std::string& extra : options.environment) {
    // An entry with nothing after its "=" unsets the variable: "ZIFFERON_FAST=" counts as given
    // above, which holds back the default, and is then not passed on.
    if (extra.back() != '=') entries.push_back(extra);
  }
  return entries;
}

// Blocked and ignored signals outlive an exec, so without this the program would inherit whatever
// the test process had set. The loop covers the standard signals, 1 to 31; SIGKILL and SIGSTOP
// cannot be changed.
void DefaultSignals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signalNumber = 1; signalNumber < 32; ++signalNumber) {
    if (signalNumber != SIGKILL && signalNumber != SIGSTOP) signal(signalNumber, SIG_DFL);
  }
}

// In the pseudo-terminal's session: a minimal shell that runs the program
// as its foreground job, in a process group of its own, so that job control
// (Ctrl+Z) works as it does under a real shell. Unlike a real shell it
// leaves the terminal's modes alone when the job stops, so the test sees
// what the program itself put back. Ends as the program ended.
[[noreturn]] void RunAsShell(const std::string& program, char** arguments, char** environment) {
  DefaultSignals();
  // The limit is inherited by the job, so a crash leaves no core file, neither the job's nor this
  // process's when it repeats the signal below.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  // Once the job owns the terminal this process is in the background, where tcsetpgrp would stop
  // it with SIGTTOU. The job inherits this too and needs it until its own tcsetpgrp is done, hence
  // its DefaultSignals comes after that call.
  signal(SIGTTOU, SIG_IGN);
  const pid_t job = fork();
  if (job < 0) _exit(126);
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
    DefaultSignals();
    execve(program.c_str(), arguments, environment);
    _exit(127);
  }
  // Parent and child both set the group and the foreground, since either may run first; whichever
  // comes second changes nothing.
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  int jobStatus = 0;
  // Without WUNTRACED a stopped job does not end the wait, so this process stays in place while
  // the program is suspended and can be continued.
  while (waitpid(job, &jobStatus, 0) != job) {
    if (errno != EINTR) _exit(126);
  }
  if (WIFEXITED(jobStatus)) _exit(WEXITSTATUS(jobStatus));
  // Dying of the same signal gives the test the wait status the program itself had: a job ended by
  // SIGTERM shows as killed by 15. The exit code, 143 in that case, is used only if the signal
  // does not end this process.
  const int signalNumber = WTERMSIG(jobStatus);
  DefaultSignals();
  kill(getpid(), signalNumber);
  _exit(128 + signalNumber);
}

}  // namespace

// The index is in PC order, with blue 1 and red 4, where ANSI has them the other way round.
// Nearest means the smallest squared distance in RGB: (0xCD, 0, 0) is 35² = 1225 away from entry 4
// and 16950 from entry 12, so it gives 4. On a tie the lower index stays.
int NearestVgaColor(Rgb color) {
  constexpr std::array<Rgb, 16> Vga = {{
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  }};
  int best = 0;
  // Above any possible distance, which is at most 3 × 255² = 195075, so the first entry is taken.
  int bestDistance = 1 << 30;
  for (int index = 0; index < 16; ++index) {
    const Rgb& vga = Vga[static_cast<std::size_t>(index)];
    const int red = color.red - vga.red;
    const int green = color.green - vga.green;
    const int blue = color.blue - vga.blue;
    const int distance = red * red + green * green + blue * blue;
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

PtySession::PtySession(const std::string& program, const Options& options)
    : rows(options.rows), columns(options.columns), answers(options.answers) {
  terminal = vterm_new(rows, columns);
  vterm_set_utf8(terminal, 1);
  vterm_output_set_callback(terminal, &PtySession::OnOutput, this);
  screen = vterm_obtain_screen(terminal);
  // Libvterm keeps the pointer and not a copy, so the table is static and outlives each session.
  // Callbacks left null are not called.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks all{};
    all.settermprop = &PtySession::OnTerminalProperty;
    return all;
  }();
  vterm_screen_set_callbacks(screen, &callbacks, this);
  // Without this libvterm keeps a single buffer and does not switch to the alternate screen.
  vterm_screen_enable_altscreen(screen, 1);
  // Comes after the callbacks are set, so that the modes the reset establishes reach
  // OnTerminalProperty.
  vterm_screen_reset(screen, 1);

  const std::vector<std::string> environment = ChildEnvironment(options);
  // These pointers borrow the strings in environment, which must stay unchanged until the exec.
  // All is built before the fork, so that the child has little left to do.
  std::vector<char*> environmentPointers;
  for (const std::string& entry : environment) environmentPointers.push_back(const_cast<char*>(entry.c_str()));
  environmentPointers.push_back(nullptr);
  std::vector<char*> arguments = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : options.arguments) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);

  winsize size{};
  // The size told to the kernel may differ from the emulator's; zero or less means the same.
  size.ws_row = static_cast<unsigned short>(options.reportedRows > 0 ? options.reportedRows : rows);
  size.ws_col = static_cast<unsigned short>(options.reportedColumns > 0 ? options.reportedColumns : columns);
  child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  // Here the program leads the session itself and child is its own process id; otherwise child is
  // the small shell and the program is that shell's job.
  if (child == 0 && options.sessionLeader) {
    DefaultSignals();
    execve(program.c_str(), arguments.data(), environmentPointers.data());
    _exit(127);
  }
  if (child == 0) RunAsShell(program, arguments.data(), environmentPointers.data());
  // Keeps the master out of programs started later: a copy held there would keep this terminal
  // open after the session closes it.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  // A full input queue then gives EAGAIN, which Send handles, instead of blocking the test.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  // The job is killed first, through the terminal's foreground group, then the shell, which is a
  // different process. Reaping leaves no zombie. With a status already stored, the process id may
  // belong to another process by now.
  if (child > 0 && !status) {
    SendSignal(SIGKILL);
    kill(child, SIGKILL);
    Reap(true);
  }
  if (master >= 0) close(master);
  vterm_free(terminal);
}

// Receives all that libvterm wants to send: keys, mouse reports and replies to the program's
// queries. Only replies arising inside Pump come with answering set, so the answers option does
// not hold back keys.
void PtySession::OnOutput(const char* bytes, std::size_t length, void* user) {
  auto* session = static_cast<PtySession*>(user);
  if (session->keysCaptured != nullptr) {
    session->keysCaptured->append(bytes, length);
    return;
  }
  if (session->answering && session->answers != Answers::All) {
    if (session->answers == Answers::None) return;
    // The device attributes only: control strings (DECRQSS's) dropped.
    std::string kept;
    // The flag is a member, so a control string handed over in several calls is dropped across
    // them. "ESC [ ? 1 ; 2 c" passes whole; of "ESC P 1 $ r 0 m ESC \" nothing is kept, its
    // closing backslash included.
    for (std::size_t i = 0; i < length; ++i) {
      const char byte = bytes[i];
      if (session->inControlString) {
        if (byte == '\\' && i > 0 && bytes[i - 1] == '\x1b') session->inControlString = false;
        continue;
      }
      if (byte == '\x1b' && i + 1 < length && bytes[i + 1] == 'P') {
        session->inControlString = true;
        continue;
      }
      kept += byte;
    }
    if (!kept.empty()) session->Send(kept.data(), kept.size(), false);
    return;
  }
  // From inside libvterm: its screen must not take output meanwhile.
  session->Send(bytes, length, false);
}

// Writes all the bytes, or drops the rest on an error or when nothing was taken for
// InputTimeoutSeconds; the time starts anew after each successful write. The caller is not told of
// dropped bytes. Set mayReadOutput only outside libvterm's calls.
void PtySession::Send(const char* bytes, std::size_t length, bool mayReadOutput) {
  double giveUpAt = NowSeconds() + InputTimeoutSeconds;
  while (length > 0) {
    const ssize_t written = write(master, bytes, length);
    if (written > 0) {
      bytes += written;
      length -= static_cast<std::size_t>(written);
      giveUpAt = NowSeconds() + InputTimeoutSeconds;
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if ((written < 0 && errno != EAGAIN) || NowSeconds() >= giveUpAt) return;
    // The terminal's input queue is full. A program blocked writing its
    // screen reads on once its output is taken.
    if (mayReadOutput) {
      Pump(0.01);
    } else {
      pollfd room{master, POLLOUT, 0};
      poll(&room, 1, 10);
    }
  }
}

int PtySession::OnTerminalProperty(VTermProp property, VTermValue* value, void* user) {
  TerminalModes& modes = static_cast<PtySession*>(user)->modes;
  switch (property) {
    case VTERM_PROP_ALTSCREEN:
      modes.alternateScreen = value->boolean != 0;
      break;
    case VTERM_PROP_CURSORVISIBLE:
      modes.cursorVisible = value->boolean != 0;
      break;
    case VTERM_PROP_MOUSE:
      modes.mouseReporting = value->number;
      break;
    case VTERM_PROP_CURSORSHAPE:
      modes.cursorShape = value->number;
      break;
    default:
      break;
  }
  // Nonzero tells libvterm that the property is accepted.
  return 1;
}

void PtySession::WriteInput(std::string_view bytes) {
  if (keysCaptured != nullptr) {
    keysCaptured->append(bytes);
    return;
  }
  Send(bytes.data(), bytes.size(), true);
}

// The bytes come back through OnOutput and depend on the modes the emulator has seen: Up is ESC [
// A, or ESC O A in application mode. Output not yet pumped does not count.
void PtySession::PressKey(VTermKey key) { vterm_keyboard_key(terminal, key, VTERM_MOD_NONE); }

void PtySession::Click(int row, int column, int button) {
  // A terminal whose program has not asked for mouse reports sends none
  // (libvterm 0.1 goes on reporting once a program has turned them off).
  if (modes.mouseReporting == 0) return;
  // Rows and columns are counted from 1 here and from 0 in libvterm, so row 16, column 40 becomes
  // 15, 39. The move comes first because a button is reported at the pointer's last position.
  vterm_mouse_move(terminal, row - 1, column - 1, VTERM_MOD_NONE);
  vterm_mouse_button(terminal, button, true, VTERM_MOD_NONE);
  vterm_mouse_button(terminal, button, false, VTERM_MOD_NONE);
}

void PtySession::MoveMouse(int row, int column) {
  if (modes.mouseReporting == 0) return;
  vterm_mouse_move(terminal, row - 1, column - 1, VTERM_MOD_NONE);
}

// The emulator changes before the kernel tells the program, so the redraw that follows lands on a
// screen of the new size.
void PtySession::Resize(int newRows, int newColumns) {
  rows = newRows;
  columns = newColumns;
  vterm_set_size(terminal, rows, columns);
  ReportSize(rows, columns);
}

// Changes only the size the program can ask for; the emulator's screen stays as it is. Linux sends
// the signal only when the size differs from the previous one.
void PtySession::ReportSize(int reportedRows, int reportedColumns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(reportedRows);
  size.ws_col = static_cast<unsigned short>(reportedColumns);
  ioctl(master, TIOCSWINSZ, &size);  // the kernel tells the program with SIGWINCH
}

void PtySession::SendSignal(int signalNumber) {
  if (child <= 0 || status) return;
  // The foreground process group is the program's job, and the minus sign addresses the whole
  // group, sparing the shell. The child itself is the fallback when there is no such group.
  const pid_t job = tcgetpgrp(master);
  kill(job > 0 ? -job : child, signalNumber);
}

// A new pseudo-terminal is opened just to read the modes the system gives a fresh one, which are
// then set on this one. The report goes straight to the emulator: it shows on the screen but is
// not added to output.
void PtySession::ShellTakesTheTerminal(std::string_view report) {
  int freshMaster = -1;
  int freshSlave = -1;
  if (openpty(&freshMaster, &freshSlave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  termios shellModes{};
  tcgetattr(freshSlave, &shellModes);
  close(freshSlave);
  close(freshMaster);
  tcsetattr(master, TCSANOW, &shellModes);
  vterm_input_write(terminal, report.data(), report.size());
}

// Suspends or resumes the terminal's output; while it is held, the program's writes can block. The
// flow call is made on the program's end, opened with O_NOCTTY so that it does not become the
// test's controlling terminal.
void PtySession::HoldOutput(bool held) {
  const char* slaveName = ptsname(master);
  const int slave = slaveName == nullptr ? -1 : open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) throw std::runtime_error(std::string("opening the terminal: ") + std::strerror(errno));
  const int result = tcflow(slave, held ? TCOOFF : TCOON);
  // Saved because close may overwrite errno.
  const int flowErrno = errno;
  close(slave);
  if (result != 0) throw std::runtime_error(std::string("tcflow: ") + std::strerror(flowErrno));
}

// Asks the emulator by pressing two keys and looking at the bytes, which OnOutput diverts so that
// none reach the program. In normal mode Up is not ESC O A and the keypad's 5 is a plain "5". The
// pointer to the local string must be cleared before returning.
bool PtySession::KeysInApplicationMode() {
  std::string sent;
  keysCaptured = &sent;
  vterm_keyboard_key(terminal, VTERM_KEY_UP, VTERM_MOD_NONE);
  const bool cursorKeys = sent == "\x1bOA";
  sent.clear();
  vterm_keyboard_key(terminal, VTERM_KEY_KP_5, VTERM_MOD_NONE);
  const bool keypad = sent != "5";
  keysCaptured = nullptr;
  return cursorKeys || keypad;
}

// Does at most one read and returns true only if output came. False can mean a timeout, an
// interruption or the end, so callers look at outputEnded to tell them apart.
bool PtySession::Pump(double timeoutSeconds) {
  if (outputEnded) return false;
  // Output is left in the terminal on purpose here; the short sleep, 10 ms at most, keeps the
  // callers' loops from spinning.
  if (readingStopped) {
    usleep(static_cast<useconds_t>(std::clamp(timeoutSeconds, 0.0, 0.01) * 1e6));
    return false;
  }
  pollfd watched{master, POLLIN, 0};
  // Rounded up, since 0.0005 s would otherwise become 0 ms and turn a wait into a busy loop; it
  // gives 1 ms.
  const int timeoutMs = timeoutSeconds <= 0 ? 0 : static_cast<int>(timeoutSeconds * 1000) + 1;
  if (poll(&watched, 1, timeoutMs) <= 0) return false;
  char bytes[65536];
  const ssize_t count = read(master, bytes, sizeof bytes);
  if (count <= 0) {
    // EIO: every copy of the terminal's other end is closed.
    if (count == 0 || (errno != EINTR && errno != EAGAIN)) outputEnded = true;
    return false;
  }
  output.append(bytes, static_cast<std::size_t>(count));
  // Marks what the emulator sends during this call as replies to the program, for OnOutput's
  // filter.
  answering = true;
  vterm_input_write(terminal, bytes, static_cast<std::size_t>(count));
  answering = false;
  return true;
}

// Stores the raw wait status once; later calls do nothing. Without wait, a child still running
// leaves status empty.
void PtySession::Reap(bool wait) {
  if (child <= 0 || status) return;
  int waitStatus = 0;
  if (waitpid(child, &waitStatus, wait ? 0 : WNOHANG) == child) status = waitStatus;
}

bool PtySession::WaitForText(int row, int column, std::string_view text, double timeoutSeconds) {
  const double deadline = NowSeconds() + timeoutSeconds;
  // TextAt counts cells, not bytes, so UTF-8 continuation bytes are skipped: "é" is two bytes and
  // counts as one.
  const int length = [&] {
    int characters = 0;
    for (const char byte : text) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return characters;
  }();
  for (;;) {
    if (TextAt(row, column, length) == text) return true;
    const double left = deadline - NowSeconds();
    if (left <= 0) return false;
    if (!Pump(left) && outputEnded) return TextAt(row, column, length) == text;
  }
}

// The condition is tested before the first read, so one that already holds succeeds even with a
// timeout of zero. When the output ends it gets one last test, and the deadline is not waited for.
bool PtySession::WaitUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  const double deadline = NowSeconds() + timeoutSeconds;
  for (;;) {
    if (condition()) return true;
    const double left = deadline - NowSeconds();
    if (left <= 0) return false;
    // Not all conditions wait for output: look again now and then.
    if (!Pump(std::min(left, 0.02)) && outputEnded) return condition();
  }
}

// Each Pump waits the full quiet time anew, so this ends at the first gap that long, when the
// output ends, or at the deadline, which the last wait may overrun.
void PtySession::WaitForQuiet(double quietSeconds, double timeoutSeconds) {
  const double deadline = NowSeconds() + timeoutSeconds;
  while (NowSeconds() < deadline && Pump(quietSeconds)) {
  }
}

// Keeps reading while it waits, because a program blocked on a full terminal would not get to its
// exit. Returns the wait status, not the exit code, or nothing if the time runs out.
std::optional<int> PtySession::WaitForExit(double timeoutSeconds) {
  const double deadline = NowSeconds() + timeoutSeconds;
  while (!status) {
    const double left = deadline - NowSeconds();
    if (left <= 0) break;
    if (!outputEnded) {
      Pump(std::min(left, 0.05));
    } else {
      usleep(10000);  // the output is closed: the exit follows within moments
    }
    Reap(false);
  }
  // What the program wrote last may still be unread.
  while (Pump(0)) {
  }
  return status;
}

// Blank cells read as spaces. Cells beyond the right edge are left out, so on 80 columns a request
// for 5 from column 78 covers 3 cells.
std::string PtySession::TextAt(int row, int column, int length) const {
  std::string text;
  for (int at = column; at < column + length && at <= columns; ++at) {
    const std::string cell = CellAt(row, at).text;
    text += cell.empty() ? " " : cell;
  }
  return text;
}

std::string PtySession::RowText(int row) const { return TextAt(row, 1, columns); }

ScreenCell PtySession::CellAt(int row, int column) const {
  VTermScreenCell cell{};
  ScreenCell result;
  // A position outside the screen gives a default cell.
  if (vterm_screen_get_cell(screen, VTermPos{row - 1, column - 1}, &cell) == 0) return result;
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) result.text += Utf8(cell.chars[i]);
  // The indexes have to be taken before the conversion below, which overwrites the colours with
  // RGB in place. Default colours leave the index unset.
  if (VTERM_COLOR_IS_INDEXED(&cell.fg) && !VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) {
    result.foregroundIndex = cell.fg.indexed.idx;
  }
  if (VTERM_COLOR_IS_INDEXED(&cell.bg) && !VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
    result.backgroundIndex = cell.bg.indexed.idx;
  }
  vterm_screen_convert_color_to_rgb(screen, &cell.fg);
  vterm_screen_convert_color_to_rgb(screen, &cell.bg);
  result.foreground = Rgb{cell.fg.rgb.red, cell.fg.rgb.green, cell.fg.rgb.blue};
  result.background = Rgb{cell.bg.rgb.red, cell.bg.rgb.green, cell.bg.rgb.blue};
  // Reverse is passed on as a flag; the two colours above are not swapped for it.
  result.bold = cell.attrs.bold != 0;
  result.reverse = cell.attrs.reverse != 0;
  return result;
}

std::pair<int, int> PtySession::CursorRowAndColumn() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
  return {position.row + 1, position.col + 1};
}

// Takes the foreground group's id as a process id, which holds for the program because it leads
// its group.
bool PtySession::ProgramStopped() const {
  const pid_t job = tcgetpgrp(master);
  if (job <= 0) return false;
  FILE* stat = std::fopen(("/proc/" + std::to_string(job) + "/stat").c_str(), "r");
  if (stat == nullptr) return false;
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, stat) != nullptr;
  std::fclose(stat);
  // "pid (name) state ...": the state follows the name's closing parenthesis.
  const char* nameEnd = read ? std::strrchr(line, ')') : nullptr;
  // A capital T is a stop by a signal; a stop under a tracer is a small t and does not count.
  return nameEnd != nullptr && nameEnd[1] == ' ' && nameEnd[2] == 'T';
}

// Gives the system call's number, which depends on the processor architecture. Nothing is returned
// for a running program or for -1, which the kernel shows when it is blocked outside a call.
std::optional<long> PtySession::ProgramBlockedIn() const {
  const pid_t job = tcgetpgrp(master);
  if (job <= 0) return std::nullopt;
  FILE* syscall = std::fopen(("/proc/" + std::to_string(job) + "/syscall").c_str(), "r");
  if (syscall == nullptr) return std::nullopt;
  long number = -1;
  // "running", or the call's number and its arguments.
  const bool blocked = std::fscanf(syscall, "%ld", &number) == 1 && number >= 0;
  std::fclose(syscall);
  if (!blocked) return std::nullopt;
  return number;
}

// The text is empty when there is no foreground job or its map cannot be opened, so a test should
// first check for something it expects in it.
std::string PtySession::ProgramMaps() const {
  const pid_t job = tcgetpgrp(master);
  if (job <= 0) return "";
  std::ifstream maps("/proc/" + std::to_string(job) + "/maps");
  return {std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
}

// On Linux, asking the master gives the modes of the program's end. They stay all zero if the call
// fails.
termios PtySession::LineModes() const {
  termios lineModes{};
  tcgetattr(master, &lineModes);
  return lineModes;
}

}  // namespace PtyTest
