#include "hosts/terminal/terminal_session.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "hosts/terminal_input/key_table.h"
#include "hosts/terminal/terminal_error.h"
#include "hosts/terminal_control/terminal_restore.h"

#undef lines
#undef columns

namespace Hosts {

namespace {

// Buttons and motion reported, with focus reports (1004), which tell of a
// release the terminal kept when its window lost the focus.
constexpr std::string_view MouseOn = "\033[?1000h\033[?1002h\033[?1003h\033[?1004h";
constexpr std::string_view MouseSgrOn = "\033[?1006h";
constexpr std::string_view MouseAllOff = "\033[?1004l\033[?1006l\033[?1003l\033[?1002l\033[?1000l";
constexpr std::string_view CursorStyleDefault = "\033[0 q";
constexpr std::string_view CursorStyleFormat = "\033[%p1%d q";
// Whether the terminal takes 24-bit colour, asked of the terminal itself: a
// colour set, DECRQSS reading back the SGR in force, the colours put back,
// then the primary device attributes, which every terminal answers, after
// its answer to DECRQSS if it has one.
const std::string DirectColorQuestion =
    std::string("\033[") + DirectColorProbe + "m\033P$qm\033\\\033[m\033[c";

// A terminfo string of the current terminal, without padding ($<5>): the
// bytes are written directly, outside ncurses.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  std::string bytes;
  for (const char* at = value; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      while (*at != '\0' && *at != '>') ++at;
      if (*at == '\0') break;
      continue;
    }
    bytes += *at;
  }
  return bytes;
}

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The size the terminal reports for itself, if it does (a serial line, say,
// may report none).
std::optional<winsize> OwnSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return size;
}

// ncurses takes its first size from LINES and COLUMNS where they are set,
// over the terminal's own: left over from another window, they would
// scramble the screen, and one larger than ncurses can hold (32768) would
// crash it. While ncurses starts they say the terminal's own size where it
// reports one, never more than the program draws on; the user's values
// come back afterwards.
class StartingSize {
 public:
  explicit StartingSize(const std::optional<winsize>& own)
      : lines(Limit("LINES", own ? own->ws_row : 0, ScreenLayout::MaximumRows)),
        columns(Limit("COLUMNS", own ? own->ws_col : 0, ScreenLayout::MaximumColumns)) {}
  ~StartingSize() {
    PutBack(lines);
    PutBack(columns);
  }
  StartingSize(const StartingSize&) = delete;
  StartingSize& operator=(const StartingSize&) = delete;

 private:
  struct Saved {
    const char* name = nullptr;
    std::optional<std::string> value;  // the user's
    bool changed = false;
  };

  // Without a size of the terminal's own, the user's value stands, within
  // the limit.
  static Saved Limit(const char* name, int ownSize, int maximum) {
    Saved saved;
    saved.name = name;
    const char* value = std::getenv(name);
    if (value != nullptr) saved.value = value;
    long size = ownSize;
    if (size <= 0 && value != nullptr) size = std::strtol(value, nullptr, 10);
    if (size <= 0 || (ownSize <= 0 && size <= maximum)) return saved;
    setenv(name, std::to_string(std::min<long>(size, maximum)).c_str(), 1);
    saved.changed = true;
    return saved;
  }
  static void PutBack(const Saved& saved) {
    if (!saved.changed) return;
    if (saved.value) {
      setenv(saved.name, saved.value->c_str(), 1);
    } else {
      unsetenv(saved.name);
    }
  }

  Saved lines;
  Saved columns;
};

// What the terminal description says, read before ncurses takes over so
// that refusing the terminal writes nothing and the way back is known
// before the first byte goes out.
struct Description {
  std::string term;
  bool cursorStyle = false;
  std::string cursorStyleFormat;
  bool mouse = false;  // it names the mouse's report
  bool sgrMouse = false;
  KeyMap keys;
  std::string enterModes;  // after a stop, besides mouse and cursor
  std::string leaveModes;  // in the order they are undone
  std::string clearOnLeaving;  // when there is no screen of the user's to go back to
};

// A terminal type as a message names it: quoted, printable, and short
// enough not to bury the message.
std::string Quoted(std::string_view name) {
  constexpr std::size_t ShownLength = 32;
  std::string shown = "\"";
  for (const char c : name.substr(0, ShownLength)) {
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte >= 0x7F ? '?' : c;
  }
  if (name.size() > ShownLength) shown += "...";
  return shown + "\"";
}

Description ReadDescription() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || term[0] == '\0') throw TerminalError("TERM is not set, so the terminal's type is unknown");
  const std::string_view name = term;
  if (name == "dumb") throw TerminalError("the terminal type \"dumb\" cannot show a full screen");
  const std::string unknown = "the terminal type " + Quoted(name) + " is unknown here";
  // A type's description is a file named after it, so a longer name is no
  // type anywhere (ncurses answers one as if it had no descriptions).
  if (name.size() > NAME_MAX) throw TerminalError(unknown);
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    if (status == -1) throw TerminalError("no terminal descriptions (terminfo) are installed");
    throw TerminalError(unknown);
  }
  Description description;
  description.term = name;
  const std::string cursorAddress = Capability("cup");
  const bool hardcopy = tigetflag("hc") > 0 || tigetflag("gn") > 0;
  if (cursorAddress.empty() || hardcopy) {
    del_curterm(cur_term);
    throw TerminalError("the terminal type " + Quoted(name) + " cannot move its cursor");
  }
  description.cursorStyleFormat = Capability("Ss");
  description.cursorStyle = !description.cursorStyleFormat.empty() || KnownToTakeCursorStyle(name);
  if (description.cursorStyleFormat.empty()) description.cursorStyleFormat = CursorStyleFormat;
  description.mouse = !Capability("kmous").empty();
  description.sgrMouse = Capability("kmous") == "\033[<";
  for (const KeyCapability& key : KeyCapabilities()) description.keys.Add(Capability(key.name), key.key);

  // Without an alternate screen the user's screen cannot be given back:
  // it is cleared instead (in the default colours), so that the game's
  // picture does not stay under the shell's prompt.
  if (Capability("rmcup").empty()) description.clearOnLeaving = Capability("clear");
  std::string& leave = description.leaveModes;
  leave += MouseAllOff;
  leave += Capability("sgr0");
  leave += description.clearOnLeaving;
  if (description.cursorStyle) leave += CursorStyleDefault;
  leave += Capability("cnorm");
  leave += Capability("rmkx");
  leave += Capability("rmcup");
  description.enterModes = Capability("smcup") + Capability("smkx");
  del_curterm(cur_term);
  return description;
}

bool TakesDirectColor() {
  const char* colorTerm = std::getenv("COLORTERM");
  if (colorTerm != nullptr && (std::string_view(colorTerm) == "truecolor" || std::string_view(colorTerm) == "24bit")) {
    return true;
  }
  return tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
}

bool AnsiCursorAddressing() {
  const char* cup = tigetstr("cup");
  return cup != nullptr && cup != reinterpret_cast<char*>(-1) && std::string_view(cup) == "\x1b[%i%p1%d;%p2%dH";
}

ColorMode SetUpColors() {
  if (!has_colors() || EnvironmentSet("NO_COLOR")) return ColorMode::None;
  if (start_color() != OK) return ColorMode::None;
  const ColorMode mode = ChooseColorMode(true, COLORS, COLOR_PAIRS, false);
  if (mode == ColorMode::None) return mode;
  const int black = TerminalColor(0, mode);
  assume_default_colors(black, black);
  for (int pair = 1; pair < PairsNeeded(mode); ++pair) {
    const PairColors colors = ColorsOfPair(pair, mode);
    init_pair(static_cast<short>(pair), static_cast<short>(colors.foreground),
              static_cast<short>(colors.background));
  }
  return mode;
}

}  // namespace

TerminalSession::TerminalSession() {
  std::setlocale(LC_ALL, "");
  // Only the character set is the user's: the game prints its numbers with
  // a decimal point, whatever the local custom.
  std::setlocale(LC_NUMERIC, "C");
  const std::optional<winsize> ownSize = OwnSize();
  const StartingSize startingSize(ownSize);
  const Description description = ReadDescription();

  termios original{};
  if (tcgetattr(STDIN_FILENO, &original) != 0) throw TerminalError("the standard input is not a terminal");
  TerminalRestore::Arm(original, description.leaveModes);

  ncursesScreen = newterm(description.term.c_str(), stdout, stdin);
  if (ncursesScreen == nullptr) {
    TerminalRestore::Disarm();
    throw TerminalError("the terminal could not be set up");
  }
  set_term(ncursesScreen);
  reportedRows = ownSize ? ownSize->ws_row : LINES;
  reportedColumns = ownSize ? ownSize->ws_col : COLS;
  clearOnLeaving = description.clearOnLeaving;
  capabilities.unicode = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  capabilities.cursorStyle = description.cursorStyle;
  cursorStyleFormat = description.cursorStyleFormat;

  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  typeahead(-1);  // never cut a screen update short for waiting input
  leaveok(stdscr, FALSE);
  // Ctrl+S and Ctrl+Q are keys for the game, not flow control.
  termios programModes{};
  tcgetattr(STDIN_FILENO, &programModes);
  programModes.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF));
  tcsetattr(STDIN_FILENO, TCSANOW, &programModes);
  def_prog_mode();

  capabilities.colorMode = SetUpColors();
  capabilities.directColor = capabilities.colorMode != ColorMode::None && TakesDirectColor();
  capabilities.ansi = AnsiCursorAddressing();
  capabilities.backColorErase = tigetflag("bce") > 0;
  capabilities.mouse = description.mouse;
  keys = description.keys;

  std::string enter = description.enterModes;
  if (capabilities.mouse) {
    mouseOn = MouseOn;
    if (description.sgrMouse) mouseOn += MouseSgrOn;
    // ncurses' output is not in order with bytes of our own: these go
    // straight to the terminal after an update.
    doupdate();
    TerminalRestore::WriteToTerminal(mouseOn);
    enter += mouseOn;
    mouseReporting = true;
  }
  leaveModes = std::string(MouseAllOff);
  if (capabilities.cursorStyle) leaveModes += CursorStyleDefault;
  TerminalRestore::SetReentry(programModes, enter);
  // Where the cells are written with SGR of our own, the terminal is asked
  // whether it shows any colour, whatever its description says. The answer
  // is not waited for: the first screen comes in the description's colours.
  if (capabilities.colorMode != ColorMode::None && !capabilities.directColor && capabilities.ansi &&
      capabilities.unicode) {
    doupdate();
    TerminalRestore::WriteToTerminal(DirectColorQuestion);
    directColorAsked = true;
  }
}

bool TerminalSession::FollowAnswers(const TerminalAnswers& answers) {
  if (!directColorAsked) return false;
  for (const std::string& setting : answers.statusStrings) {
    if (!ReportShowsDirectColor(setting)) continue;
    directColorAsked = false;
    capabilities.directColor = true;
    return true;
  }
  if (answers.deviceAttributes > 0) directColorAsked = false;  // it has no answer to DECRQSS
  return false;
}

TerminalSession::~TerminalSession() {
  TerminalRestore::EndReentry();
  TerminalRestore::WriteToTerminal(leaveModes);
  endwin();
  TerminalRestore::WriteToTerminal(clearOnLeaving);  // endwin has put the colours back
  TerminalRestore::RestoreModesOnly();
  delscreen(ncursesScreen);
  TerminalRestore::Disarm();
}

ScreenLayout TerminalSession::Layout() const { return ScreenLayout(reportedRows, reportedColumns); }

void TerminalSession::FollowWindowSize() {
  const std::optional<winsize> size = OwnSize();
  if (!size) return;
  reportedRows = size->ws_row;
  reportedColumns = size->ws_col;
  const ScreenLayout layout = Layout();
  if (is_term_resized(layout.TerminalRows(), layout.TerminalColumns())) {
    resizeterm(layout.TerminalRows(), layout.TerminalColumns());
  }
}

void TerminalSession::Reentered() {
  FollowWindowSize();
  clearok(curscr, TRUE);
  mouseReporting = !mouseOn.empty();  // coming back turned the reports on
}

void TerminalSession::SetMouseReporting(bool on) {
  if (mouseOn.empty() || on == mouseReporting) return;
  mouseReporting = on;
  TerminalRestore::WriteToTerminal(on ? mouseOn : std::string(MouseAllOff));
}

std::string TerminalSession::CursorStyleBytes(CursorShape shape) const {
  if (!capabilities.cursorStyle) return "";
  const char* bytes = tiparm(cursorStyleFormat.c_str(), CursorStyleParameter(shape));
  return bytes == nullptr ? "" : bytes;
}

}  // namespace Hosts
