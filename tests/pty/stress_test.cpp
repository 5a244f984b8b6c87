// Random terminal input thrown at the built program on every kind of
// screen: control characters, cut-off and malformed escape sequences,
// invalid UTF-8, long pastes, mouse reports off the screen and with absurd
// coordinates, key and click storms; among them sizes up to 65535x65535,
// signals that end no process, and stops from outside. After each burst
// the program still runs, its screen is whole and the same as a full
// repaint of it, and it answers the next real key. Each test runs with a fixed list of seeds and
// prints each; ZIFFERON_STRESS_SEED=random draws a new one, and a number
// replays that one.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

// Noise at one screen, in rounds with a check after each.
constexpr int RoundsPerScreen = 3;
constexpr double NoiseSecondsPerRound = 0.5;
// A program that takes no input for this long has hung.
constexpr double StalledInputSeconds = 5;

// A terminal larger than the PC's screen, so that anything drawn outside
// the 80x25 area shows in the overscan around it.
constexpr int TerminalRows = 30;
constexpr int TerminalColumns = 100;
constexpr int TopOffset = 2;  // terminal row of PC row 1, less one
constexpr int LeftOffset = 10;

double NowSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The seeds every run goes through: the first one chosen, and each seed
// that ever found a fault. ZIFFERON_STRESS_SEED=random draws one instead,
// and a number replays that seed alone.
constexpr std::uint64_t FixedSeeds[] = {20261220, 438379775629682299};

std::vector<std::uint64_t> StressSeeds() {
  const char* given = std::getenv("ZIFFERON_STRESS_SEED");
  if (given == nullptr || given[0] == '\0') return {std::begin(FixedSeeds), std::end(FixedSeeds)};
  if (std::string_view(given) == "random") {
    std::random_device device;
    return {(static_cast<std::uint64_t>(device()) << 32) | device()};
  }
  return {std::strtoull(given, nullptr, 10)};
}

// What one screen must not be given: the answers that would leave it.
struct Forbidden {
  std::string_view characters;  // never sent, wherever they would stand
  bool enter = false;  // Enter in any form: CR, the keypad's ESC O M
  bool yes = false;  // Alt+2 too, whose scan code is the code of "y"
};

// Random input of every kind a terminal can deliver, and some it should not.
class NoiseMaker {
 public:
  explicit NoiseMaker(std::uint64_t seed) : random(seed) {}

  int Between(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(random); }
  bool OneIn(int n) { return Between(1, n) == 1; }
  template <typename T, std::size_t N>
  const T& OneOf(const std::array<T, N>& choices) {
    return choices[static_cast<std::size_t>(Between(0, static_cast<int>(N) - 1))];
  }

  // A size the terminal reports: one no screen has, one too small, or an
  // ordinary one.
  std::pair<int, int> Size() {
    static constexpr std::array<std::pair<int, int>, 10> Edges = {{
        {65535, 65535}, {32768, 32768}, {32767, 32767}, {0, 0}, {1, 1},
        {23, 80}, {24, 79}, {65535, 1}, {1, 65535}, {24, 80},
    }};
    switch (Between(0, 2)) {
      case 0: return OneOf(Edges);
      case 1: return {Between(0, 65535), Between(0, 65535)};
      default: return {Between(20, 80), Between(60, 250)};
    }
  }

  std::string Piece() {
    switch (Between(0, 11)) {
      case 0: return ControlCharacters();
      case 1: return CutSequence();
      case 2: return AbsurdSequence();
      case 3: return StringSequence();
      case 4: return BadUtf8();
      case 5: return Unicode();
      case 6: return OneIn(3) ? Paste() : Printable(Between(1, 40));
      case 7: return SgrMouse();
      case 8: return X10Mouse();
      case 9: return UrxvtMouse();
      case 10: return KeyStorm();
      default: return ClickStorm();
    }
  }

 private:
  static constexpr std::array<std::string_view, 40> Keys = {
      "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D", "\x1bOA", "\x1bOB", "\x1bOC", "\x1bOD",
      "\x1b[H", "\x1b[F", "\x1bOH", "\x1bOF", "\x1b[2~", "\x1b[3~", "\x1b[5~", "\x1b[6~",
      "\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~", "\x1b[17~", "\x1b[24~", "\x1b[1;2P",
      "\x1b[1;5A", "\x1b[1;3D", "\x1b[3;5~", "\x1b[Z", "\x1bOp", "\x1bOq", "\x1bOu", "\x1bOM",
      "\x1bx", "\x1b\x1b", "\x1b", "\t", "\x7f", "\x08", "\r", "\x1b[200~",
  };

  std::string ControlCharacters() {
    std::string bytes;
    for (int i = Between(1, 30); i > 0; --i) {
      const int code = Between(0, 32);
      bytes += static_cast<char>(code == 32 ? 0x7F : code);
    }
    return bytes;
  }

  // A key's sequence, or a mouse report's, cut short.
  std::string CutSequence() {
    static constexpr std::array<std::string_view, 8> Longer = {
        "\x1b[1;5C", "\x1b[<0;40;12M", "\x1b[<35;300;2m", "\x1b[M !!", "\x1b[15;2~", "\x1b[?1;2c",
        "\x1b[200~paste\x1b[201~", "\x1b]0;title\x07",
    };
    const std::string_view whole = OneIn(2) ? OneOf(Keys) : OneOf(Longer);
    return std::string(whole.substr(0, static_cast<std::size_t>(Between(1, static_cast<int>(whole.size())))));
  }

  std::string Number() {
    static constexpr std::array<std::string_view, 10> Absurd = {
        "0", "-1", "65535", "65536", "2147483647", "2147483648", "4294967296", "99999999999999999999",
        "000000000000000000001", "",
    };
    return OneIn(2) ? std::to_string(Between(0, 300)) : std::string(OneOf(Absurd));
  }

  // A control sequence with parameters no terminal sends: huge, negative,
  // hundreds of them, private markers and intermediates.
  std::string AbsurdSequence() {
    std::string bytes = OneIn(4) ? "\x9b" : "\x1b[";
    if (OneIn(3)) bytes += static_cast<char>(Between(0x3C, 0x3F));
    const int parameters = OneIn(5) ? Between(50, 400) : Between(0, 6);
    for (int i = 0; i < parameters; ++i) {
      if (i > 0) bytes += OneIn(8) ? ':' : ';';
      bytes += Number();
    }
    if (OneIn(4)) bytes += static_cast<char>(Between(0x20, 0x2F));
    if (!OneIn(6)) bytes += static_cast<char>(Between(0x40, 0x7E));
    return bytes;
  }

  // OSC, DCS, APC and PM strings, terminated or not.
  std::string StringSequence() {
    static constexpr std::array<std::string_view, 5> Openers = {"\x1b]", "\x1bP", "\x1b_", "\x1b^", "\x1bX"};
    std::string bytes(OneOf(Openers));
    bytes += Printable(Between(0, 60));
    switch (Between(0, 3)) {
      case 0: bytes += "\x07"; break;
      case 1: bytes += "\x1b\\"; break;
      default: break;
    }
    return bytes;
  }

  std::string BadUtf8() {
    static constexpr std::array<std::string_view, 14> Bad = {
        "\x80", "\xbf", "\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80",
        "\xf8\x88\x80\x80\x80", "\xfe", "\xff", "\xe2\x82", "\xf0\x9f\x98", "\xc3", "\xe2\x28\xa1",
    };
    std::string bytes;
    for (int i = Between(1, 12); i > 0; --i) {
      if (OneIn(3)) {
        bytes += static_cast<char>(Between(0x80, 0xFF));
      } else {
        bytes += OneOf(Bad);
      }
    }
    return bytes;
  }

  // Valid characters beyond ASCII: some in code page 437, some not, some
  // wide or combining.
  std::string Unicode() {
    static constexpr std::array<std::string_view, 12> Characters = {
        "\xc3\xa9", "\xc3\x84", "\xc3\x91", "\xc2\xa3", "\xe2\x82\xac", "\xe2\x95\x90", "\xe6\x97\xa5",
        "\xf0\x9f\x98\x80", "\xcc\x81", "\xe2\x80\x8b", "\xef\xbf\xbd", "\xef\xbc\xb9",
    };
    std::string bytes;
    for (int i = Between(1, 20); i > 0; --i) bytes += OneOf(Characters);
    return bytes;
  }

  std::string Printable(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(OneIn(12) ? '\n' : Between(0x20, 0x7E));
    return bytes;
  }

  // Thousands of bytes at once, sometimes as a bracketed paste.
  std::string Paste() {
    const bool bracketed = OneIn(2);
    std::string bytes = bracketed ? "\x1b[200~" : "";
    bytes += Printable(Between(1000, 5000));
    if (bracketed) bytes += "\x1b[201~";
    return bytes;
  }

  std::string Coordinate() {
    switch (Between(0, 4)) {
      case 0: return std::to_string(Between(1, TerminalColumns));
      case 1: return std::to_string(Between(TerminalColumns + 1, 1000));
      case 2: return std::to_string(Between(0, 3));
      default: return Number();
    }
  }

  std::string SgrMouse() {
    static constexpr std::array<int, 16> Buttons = {0, 1, 2, 3, 4, 8, 16, 32, 33, 34, 35, 64, 65, 66, 128, 255};
    std::string bytes;
    for (int i = Between(1, 10); i > 0; --i) {
      const std::string button = OneIn(6) ? Number() : std::to_string(OneOf(Buttons));
      bytes += "\x1b[<" + button + ";" + Coordinate() + ";" + Coordinate() + (OneIn(2) ? "M" : "m");
    }
    return bytes;
  }

  // The old encoding: a byte each for button, column and row, any of them
  // beyond what fits, or missing.
  std::string X10Mouse() {
    std::string bytes;
    for (int i = Between(1, 10); i > 0; --i) {
      bytes += "\x1b[M";
      for (int field = Between(OneIn(5) ? 0 : 3, 3); field > 0; --field) {
        bytes += static_cast<char>(OneIn(3) ? Between(0x20, 0xFF) : Between(0x20, 0x20 + 3 + 64));
      }
    }
    return bytes;
  }

  std::string UrxvtMouse() { return "\x1b[" + Number() + ";" + Coordinate() + ";" + Coordinate() + "M"; }

  std::string KeyStorm() {
    std::string bytes;
    for (int i = Between(10, 120); i > 0; --i) {
      if (OneIn(3)) {
        bytes += static_cast<char>(Between(0x20, 0x7E));
      } else {
        bytes += OneOf(Keys);
      }
    }
    return bytes;
  }

  std::string ClickStorm() {
    std::string bytes;
    for (int i = Between(5, 60); i > 0; --i) {
      const std::string at = std::to_string(Between(1, TerminalColumns)) + ";" + std::to_string(Between(1, TerminalRows));
      const std::string button = std::to_string(Between(0, 2));
      if (OneIn(2)) {
        bytes += "\x1b[<" + button + ";" + at + "M\x1b[<" + button + ";" + at + "m";
      } else {
        const auto cell = [&](int value) { return static_cast<char>(0x20 + value); };
        bytes += std::string("\x1b[M") + cell(Between(0, 2)) + cell(Between(1, TerminalColumns)) +
                 cell(Between(1, TerminalRows)) + "\x1b[M" + cell(3) + cell(Between(1, TerminalColumns)) +
                 cell(Between(1, TerminalRows));
      }
    }
    return bytes;
  }

  std::mt19937_64 random;
};

// Takes out what would end the program or answer the screen: the
// terminal's signal characters and the screen's forbidden answers, also
// where taking one out makes another.
// The bytes written just before count too: an ESC at the end of one burst
// and a 2 at the start of the next make Alt+2.
std::string Filtered(const std::string& before, std::string bytes, const termios& lineModes,
                     const Forbidden& forbidden) {
  std::string dropped(forbidden.characters);
  for (const int special : {VINTR, VQUIT, VSUSP}) {
    if (lineModes.c_cc[special] != 0) dropped += static_cast<char>(lineModes.c_cc[special]);
  }
  if (forbidden.enter) dropped += '\r';
  for (bool changed = true; changed;) {
    changed = false;
    // Only the bytes after it are taken out: it was written as it is.
    std::string kept = before;
    for (const char byte : std::string_view(bytes)) {
      const bool afterEscape = !kept.empty() && kept.back() == '\x1b';
      const bool keypadEnter = forbidden.enter && byte == 'M' && kept.size() >= 2 && kept.ends_with("\x1bO");
      const bool altTwo = forbidden.yes && byte == '2' && afterEscape;
      if (dropped.find(byte) != std::string::npos || keypadEnter || altTwo) {
        changed = true;
      } else {
        kept += byte;
      }
    }
    bytes = kept.substr(before.size());
  }
  return bytes;
}

std::string Normalised(const std::string& text) { return text.empty() ? " " : text; }

// A cell as a player sees it.
struct SeenCell {
  std::string text;
  int foreground = 0;
  int background = 0;
  bool reverse = false;
  bool operator==(const SeenCell&) const = default;
};

SeenCell SeenAt(const PtySession& session, int row, int column) {
  SeenCell seen{Normalised(session.CellAt(row, column).text), ForegroundAt(session, row, column),
                BackgroundAt(session, row, column), session.CellAt(row, column).reverse};
  if (seen.text == " ") seen.foreground = 0;  // a blank's colour does not show
  return seen;
}

// The PC's screen as shown, row by row.
using ScreenImage = std::vector<std::vector<SeenCell>>;

ScreenImage PcScreenImage(const PtySession& session) {
  ScreenImage image;
  for (int row = 1; row <= 25; ++row) {
    std::vector<SeenCell> cells;
    for (int column = 1; column <= 80; ++column) {
      cells.push_back(SeenAt(session, row + TopOffset, column + LeftOffset));
    }
    image.push_back(std::move(cells));
  }
  return image;
}

std::string ImageRow(const ScreenImage& image, int row) {
  std::string text;
  for (const SeenCell& cell : image[static_cast<std::size_t>(row - 1)]) text += cell.text;
  return text;
}

// One run of the program under stress, read in PC rows and columns.
class StressedProgram {
 public:
  StressedProgram(const char* term, std::uint64_t seed) : noise(seed), session(ZIFFERON_BINARY, Options(term)) {
    mouseEncoding = std::string_view(term).starts_with("xterm") ? MouseEncoding::Sgr : MouseEncoding::X10;
  }

  std::string TextAt(int row, int column, int length) const {
    return session.TextAt(row + TopOffset, column + LeftOffset, length);
  }
  int BackgroundAt(int row, int column) const {
    return PtyTest::BackgroundAt(session, row + TopOffset, column + LeftOffset);
  }
  int ForegroundAt(int row, int column) const {
    return PtyTest::ForegroundAt(session, row + TopOffset, column + LeftOffset);
  }
  bool WaitForText(int row, int column, std::string_view text) {
    return session.WaitForText(row + TopOffset, column + LeftOffset, text, TimeoutSeconds);
  }
  bool WaitUntil(const std::function<bool()>& condition) { return session.WaitUntil(condition, TimeoutSeconds); }
  void Type(std::string_view bytes) { session.WriteInput(bytes); }
  void Press(VTermKey key) { session.PressKey(key); }

  // Noise for a while, written in pieces of random sizes with pauses
  // between them, some longer than the wait for an escape sequence's rest.
  // False, with the reason, when the program ended or stopped taking input.
  ::testing::AssertionResult Noise(const Forbidden& forbidden) {
    const termios lineModes = session.LineModes();
    const double endSeconds = NowSeconds() + NoiseSecondsPerRound;
    while (NowSeconds() < endSeconds) {
      if (noise.OneIn(6) && !TerminalEvent()) {
        return ::testing::AssertionFailure() << "the program did not stop" << Report();
      }
      std::string burst;
      for (int pieces = noise.Between(1, 8); pieces > 0; --pieces) burst += noise.Piece();
      burst = Filtered(lastWritten, burst, lineModes, forbidden);
      lastWritten += burst;
      if (lastWritten.size() > 2) lastWritten.erase(0, lastWritten.size() - 2);
      std::size_t at = 0;
      while (at < burst.size()) {
        const auto size = static_cast<std::size_t>(noise.OneIn(4) ? noise.Between(1, 8) : noise.Between(16, 512));
        session.WriteInput(std::string_view(burst).substr(at, size));
        at += size;
        const int pause = noise.Between(0, 9);
        if (const std::optional<int> status = session.WaitForExit(pause < 7 ? 0.001 : pause < 9 ? 0.01 : 0.06)) {
          return ::testing::AssertionFailure() << "the program ended, wait status " << *status << Report();
        }
        if (NowSeconds() > endSeconds + StalledInputSeconds) {
          return ::testing::AssertionFailure() << "the program stopped taking its input" << Report();
        }
      }
    }
    session.ReportSize(TerminalRows, TerminalColumns);
    return ::testing::AssertionSuccess();
  }

  // Ends the program with a signal whose default action ends a process,
  // picked at random: it ends by that signal, the terminal given back.
  void EndBySignal() {
    const std::array<int, 19> endingSignals = {
        SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,   SIGPIPE, SIGVTALRM, SIGPROF,
        SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS,  SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMAX,
    };
    const int signalNumber = noise.OneOf(endingSignals);
    SCOPED_TRACE(std::string("ended by ") + strsignal(signalNumber));
    session.SendSignal(signalNumber);
    const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
    EXPECT_TRUE(EndedBySignal(status, signalNumber)) << "wait status " << status.value_or(-1) << Report();
    ExpectModesRestored(session);
    ExpectNoSanitizerReport();
  }

  // What a player's terminal does after the noise: lets go of every mouse
  // button. Then the program has taken it all in.
  void Settle() {
    if (mouseEncoding == MouseEncoding::Sgr) {
      session.WriteInput("\x1b[<0;1;1m\x1b[<1;1;1m\x1b[<2;1;1m");
    } else {
      session.WriteInput("\x1b[M#!!");
    }
    session.WaitForQuiet(0.3, TimeoutSeconds);
  }

  // Still running, and what it shows is whole: the header in its place,
  // nothing in the overscan, and the same cells as a full repaint gives.
  void ExpectScreenWhole() {
    const std::optional<int> status = session.WaitForExit(0.02);
    ASSERT_FALSE(status.has_value()) << "the program ended, wait status " << *status << Report();
    EXPECT_EQ(TextAt(1, 2, 9), "Zifferon!") << Report();
    ExpectOverscanBlank();
    // A program starved of the processor may look quiet before it has
    // taken all the noise in: a difference that goes away on another try
    // was that, one that stays is the program's.
    constexpr int Tries = 3;
    for (int tryNumber = 1; tryNumber <= Tries; ++tryNumber) {
      std::string differences;
      ASSERT_NO_FATAL_FAILURE(CompareWithRepaints(differences));
      if (differences.empty()) break;
      EXPECT_LT(tryNumber, Tries) << differences;
      session.WaitForQuiet(0.3, TimeoutSeconds);
    }
    ExpectOverscanBlank();
  }

  // A size the layout puts in the same place: the program repaints
  // everything, and then once more at the old size. What differs from the
  // screen before, row by row.
  void CompareWithRepaints(std::string& differences) {
    const ScreenImage shown = PcScreenImage(session);
    for (const int columns : {TerminalColumns + 1, TerminalColumns}) {
      const std::size_t before = session.Output().size();
      session.Resize(TerminalRows, columns);
      ASSERT_TRUE(WaitUntil([&] { return Repainted(before); })) << "no repaint at " << columns << " columns" << Report();
      session.WaitForQuiet(0.1, TimeoutSeconds);
      const ScreenImage repainted = PcScreenImage(session);
      for (int row = 1; row <= 25; ++row) {
        if (repainted[static_cast<std::size_t>(row - 1)] == shown[static_cast<std::size_t>(row - 1)]) continue;
        differences += "PC row " + std::to_string(row) + " differs from its repaint at " + std::to_string(columns) +
                       " columns:\n  shown     \"" + ImageRow(shown, row) + "\"\n  repainted \"" +
                       ImageRow(repainted, row) + "\"\n";
      }
    }
  }

  // The terminal given back, and no sanitizer report on the way.
  void ExpectEndedWell() {
    const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
    EXPECT_TRUE(EndedNormally(status, 0)) << "wait status " << status.value_or(-1) << Report();
    ExpectModesRestored(session);
    ExpectNoSanitizerReport();
  }

  void ExpectNoSanitizerReport() const {
    for (const char* report : {"runtime error", "AddressSanitizer", "LeakSanitizer", "SUMMARY:"}) {
      EXPECT_EQ(session.Output().find(report), std::string::npos) << report << Report();
    }
  }

  // The screen and the last of the output, for a failure's message.
  std::string Report() const {
    std::string report = "\nthe terminal:\n";
    for (int row = 1; row <= session.Rows(); ++row) report += "  |" + session.RowText(row) + "|\n";
    const std::string& output = session.Output();
    const std::size_t tail = 400;
    std::string shown = output.size() > tail ? output.substr(output.size() - tail) : output;
    for (char& c : shown) {
      if (c == '\x1b') c = '~';
    }
    return report + "the last output: " + shown;
  }

 private:
  enum class MouseEncoding { Sgr, X10 };

  // Besides the typing, what the terminal or the system does: a new size,
  // a signal that ends no process, or a stop from outside and, once the
  // program has stopped, the continue. False when it did not stop. (A stop
  // of the program's own puts the user's line modes back, under which the
  // terminal echoes the noise typed ahead onto the user's screen; that stop
  // has tests of its own.)
  bool TerminalEvent() {
    constexpr std::array HarmlessSignals = {SIGWINCH, SIGCONT, SIGCHLD, SIGURG};
    switch (noise.Between(0, 3)) {
      case 0:
      case 1: {
        const auto [rows, columns] = noise.Size();
        session.ReportSize(rows, columns);
        return true;
      }
      case 2:
        session.SendSignal(noise.OneOf(HarmlessSignals));
        return true;
      default: {
        session.SendSignal(SIGSTOP);
        const bool stopped = session.WaitUntil([&] { return session.ProgramStopped(); }, TimeoutSeconds);
        session.SendSignal(SIGCONT);
        return stopped;
      }
    }
  }

  static PtySession::Options Options(const char* term) {
    PtySession::Options options = Terminal(TerminalRows, TerminalColumns);
    options.term = term;
    return options;
  }

  // The header went out again since the output had this size: a full
  // repaint, as nothing else draws it on these screens.
  bool Repainted(std::size_t outputBefore) const {
    return std::string_view(session.Output()).substr(outputBefore).find("Zifferon!") != std::string_view::npos;
  }

  void ExpectOverscanBlank() const {
    for (int row = 1; row <= session.Rows(); ++row) {
      for (int column = 1; column <= session.Columns(); ++column) {
        const bool inside = row > TopOffset && row <= TopOffset + 25 && column > LeftOffset && column <= LeftOffset + 80;
        if (inside) continue;
        EXPECT_EQ(Normalised(session.CellAt(row, column).text), " ") << "drawn in the overscan at row " << row << ", column " << column;
        EXPECT_EQ(PtyTest::BackgroundAt(session, row, column), Magenta)
            << "the overscan is not the border's colour at row " << row << ", column " << column;
        if (HasFailure()) return;
      }
    }
  }

  static bool HasFailure() { return ::testing::Test::HasFailure(); }

  NoiseMaker noise;
  std::string lastWritten;  // the noise's last two bytes
  PtySession session;
  MouseEncoding mouseEncoding = MouseEncoding::Sgr;
};

// Runs a test once for each seed, each printed so that a failure can be
// replayed.
void ForEachSeed(const std::function<void(std::uint64_t)>& test) {
  for (const std::uint64_t seed : StressSeeds()) {
    std::cout << "stress seed " << seed << " (replay with ZIFFERON_STRESS_SEED=" << seed << ")" << std::endl;
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    test(seed);
  }
}

// Rounds of noise at a screen, each followed by the checks that the
// program stayed on it, or went where the noise may take it.
void StressScreen(StressedProgram& program, const Forbidden& forbidden, const std::function<bool()>& onScreen,
                  std::string_view screenName) {
  for (int round = 1; round <= RoundsPerScreen; ++round) {
    SCOPED_TRACE(std::string(screenName) + ", round " + std::to_string(round));
    ASSERT_TRUE(program.Noise(forbidden));
    program.Settle();
    ASSERT_TRUE(program.WaitUntil(onScreen)) << "not at " << screenName << " after the noise" << program.Report();
    ASSERT_NO_FATAL_FAILURE(program.ExpectScreenWhole());
    ASSERT_TRUE(onScreen()) << "the repaint left " << screenName;
  }
}

// Screens and the ways between them, in PC rows and columns.
bool AtMouseQuestion(const StressedProgram& p) {
  return p.TextAt(4, 5, 24) == "Mouse support is active!" && p.TextAt(6, 11, 11) == "mouse?  y/n";
}
bool AtTitlePrompt(const StressedProgram& p) {
  return p.TextAt(25, 2, 28) == "Press any key to continue..." && p.TextAt(8, 29, 1) != " ";
}
bool AtInstructions(const StressedProgram& p) {
  return p.TextAt(4, 2, 26) == "Zifferon is a logical game" && p.TextAt(25, 2, 28) == "Press any key to continue...";
}
// The menu alone, its items drawn, one highlighted, and nothing over it.
std::optional<int> MenuHighlight(const StressedProgram& p) {
  constexpr std::array<std::pair<int, std::string_view>, 3> Items = {
      {{10, "Play the Game"}, {12, "Instructions"}, {16, "Quit the Program"}}};
  std::optional<int> highlighted;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const auto& [row, text] = Items[i];
    if (p.TextAt(row, 32, static_cast<int>(text.size())) != text) return std::nullopt;
    if (p.BackgroundAt(row, 32) == White) {
      if (highlighted) return std::nullopt;
      highlighted = static_cast<int>(i);
    }
  }
  if (p.TextAt(17, 32, 18) != std::string(18, ' ') || p.TextAt(14, 34, 17) == "How many players?") return std::nullopt;
  return highlighted;
}
bool AtMenu(const StressedProgram& p) { return MenuHighlight(p).has_value(); }
bool AtQuitPrompt(const StressedProgram& p) { return p.TextAt(17, 32, 18) == "Are you sure?  y/n"; }
bool AtNameField(const StressedProgram& p) {
  return p.TextAt(16, 36, 20) == "Enter the name(s)..." && p.BackgroundAt(18, 42) == White;
}
bool AtFirstGuess(const StressedProgram& p) {
  return p.TextAt(21, 6, 9) == "Attempt 1" && p.BackgroundAt(5, 7) == White && p.TextAt(25, 30, 13) == "Player 1 of 1";
}
bool AtAnotherRound(const StressedProgram& p) { return p.TextAt(25, 61, 19) == "Another Round?  y/n"; }
bool AtScoreboard(const StressedProgram& p) {
  return p.TextAt(7, 31, 19) == "S c o r e b o a r d" && p.TextAt(25, 34, 16) == "Press any key...";
}

const Forbidden YesOrNo{"yYnN", false, true};
const Forbidden NoEnter{"", true, false};

// From the start to the title's closing prompt, the mouse kept or not.
void AnswerMouseQuestion(StressedProgram& program, bool useMouse) {
  ASSERT_TRUE(program.WaitUntil([&] { return AtMouseQuestion(program); })) << program.Report();
  program.Type(useMouse ? "y" : "n");
  ASSERT_TRUE(program.WaitUntil([&] { return AtTitlePrompt(program); })) << program.Report();
}

void GoToMenu(StressedProgram& program, bool useMouse) {
  ASSERT_NO_FATAL_FAILURE(AnswerMouseQuestion(program, useMouse));
  program.Type(" ");
  ASSERT_TRUE(program.WaitUntil([&] { return MenuHighlight(program) == 0; })) << program.Report();
}

// Ends the program from the main menu with the quit prompt's y: status 0,
// the terminal given back.
void QuitFromMenu(StressedProgram& program) {
  for (int presses = 0;; ++presses) {
    const std::optional<int> highlighted = MenuHighlight(program);
    ASSERT_TRUE(highlighted.has_value()) << program.Report();
    if (*highlighted == 2) break;
    ASSERT_LT(presses, 2) << "Up does not reach the last item" << program.Report();
    program.Press(VTERM_KEY_UP);
    ASSERT_TRUE(program.WaitUntil([&] { return MenuHighlight(program) == (*highlighted + 2) % 3; }))
        << program.Report();
  }
  program.Press(VTERM_KEY_ENTER);
  ASSERT_TRUE(program.WaitUntil([&] { return AtQuitPrompt(program); })) << program.Report();
  program.Type("y");
  program.ExpectEndedWell();
}

// Down moves the highlight to the next item: the menu still takes keys.
void ExpectMenuAnswersDown(StressedProgram& program) {
  const std::optional<int> before = MenuHighlight(program);
  ASSERT_TRUE(before.has_value());
  program.Press(VTERM_KEY_DOWN);
  EXPECT_TRUE(program.WaitUntil([&] { return MenuHighlight(program) == (*before + 1) % 3; }))
      << "Down did not move the highlight from item " << *before + 1 << program.Report();
}

// From the title prompt or the menu (where noise at the prompt may have
// gone on to) to the menu.
void LeaveToMenu(StressedProgram& program, const std::function<bool()>& atPrompt) {
  if (atPrompt()) {
    program.Type(" ");
    ASSERT_TRUE(program.WaitUntil([&] { return AtMenu(program); })) << program.Report();
  }
  ASSERT_NO_FATAL_FAILURE(ExpectMenuAnswersDown(program));
}

void GoToNameField(StressedProgram& program, bool useMouse) {
  ASSERT_NO_FATAL_FAILURE(GoToMenu(program, useMouse));
  program.Press(VTERM_KEY_ENTER);
  ASSERT_TRUE(program.WaitForText(14, 34, "How many players?")) << program.Report();
  program.Type("1");
  ASSERT_TRUE(program.WaitUntil([&] { return AtNameField(program); })) << program.Report();
}

// Clears a field whatever the noise left in it, in either typing mode, in
// groups of keys that fit the PC's type-ahead buffer, each seen to act
// before the next: a mark typed on the first cell, then everything deleted.
void ClearField(StressedProgram& program, int row, int column, int width) {
  const std::string mark = program.TextAt(row, column, 1) == "Q" ? "W" : "Q";
  for (int i = 0; i < width; ++i) program.Press(VTERM_KEY_LEFT);
  program.Type(mark);
  ASSERT_TRUE(program.WaitForText(row, column, mark)) << program.Report();
  program.Press(VTERM_KEY_LEFT);
  for (int i = 0; i < width; ++i) program.Press(VTERM_KEY_DEL);
  ASSERT_TRUE(program.WaitForText(row, column, std::string(static_cast<std::size_t>(width), ' ')))
      << program.Report();
}

// The name field takes a name and the set-up goes on without the computer.
void EnterNameAndPlayAlone(StressedProgram& program) {
  ASSERT_NO_FATAL_FAILURE(ClearField(program, 18, 42, 8));
  program.Type("Stress");
  ASSERT_TRUE(program.WaitForText(18, 42, "Stress")) << program.Report();
  program.Press(VTERM_KEY_ENTER);
  ASSERT_TRUE(program.WaitForText(20, 44, "Can I play, too?  y/n")) << program.Report();
  EXPECT_EQ(program.TextAt(18, 42, 8), "Stress  ");
  EXPECT_EQ(program.ForegroundAt(18, 42), LightCyan);
  program.Type("n");
  ASSERT_TRUE(program.WaitUntil([&] { return AtFirstGuess(program); })) << program.Report();
}

// Guesses that can never be right (the hidden number has three different
// digits) until the turn is lost and the round asks for another. Each goes
// in when the field for it is open: the field throws away keys typed ahead.
void LoseTheTurn(StressedProgram& program) {
  for (int attempt = 1; attempt <= 15; ++attempt) {
    const int row = 4 + attempt;
    ASSERT_TRUE(program.WaitUntil([&] { return program.BackgroundAt(row, 7) == White; }))
        << "no field for attempt " << attempt << program.Report();
    program.Type("999");
    ASSERT_TRUE(program.WaitForText(row, 7, "999")) << "attempt " << attempt << program.Report();
    program.Press(VTERM_KEY_ENTER);
    ASSERT_TRUE(program.WaitUntil([&] { return program.BackgroundAt(row, 7) == Black; }))
        << "attempt " << attempt << " not taken" << program.Report();
  }
  ASSERT_TRUE(program.WaitUntil([&] { return AtAnotherRound(program); })) << program.Report();
}

void EndTheGame(StressedProgram& program) {
  program.Type("n");
  ASSERT_TRUE(program.WaitUntil([&] { return AtScoreboard(program); })) << program.Report();
  program.Type(" ");
  ASSERT_TRUE(program.WaitUntil([&] { return AtMenu(program); })) << program.Report();
}

TEST(StressTest, MouseQuestionTakesOnlyItsAnswers) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("xterm-256color", seed);
    ASSERT_TRUE(program.WaitUntil([&] { return AtMouseQuestion(program); })) << program.Report();
    // The mouse is in use while the question waits: clicks are no answer.
    ASSERT_NO_FATAL_FAILURE(StressScreen(program, YesOrNo, [&] { return AtMouseQuestion(program); }, "the mouse question"));
    program.Type("n");
    ASSERT_TRUE(program.WaitUntil([&] { return AtTitlePrompt(program); })) << program.Report();
    program.Type(" ");
    ASSERT_TRUE(program.WaitUntil([&] { return AtMenu(program); })) << program.Report();
    QuitFromMenu(program);
  });
}

TEST(StressTest, AnEndingSignalAfterTheNoiseGivesTheTerminalBack) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("xterm-256color", seed);
    // With the mouse's reports on, as they are while the question waits.
    ASSERT_TRUE(program.WaitUntil([&] { return AtMouseQuestion(program); })) << program.Report();
    ASSERT_TRUE(program.Noise(YesOrNo));
    program.EndBySignal();
  });
}

TEST(StressTest, TitlePromptGoesOnToTheMenu) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("tmux-256color", seed);
    ASSERT_NO_FATAL_FAILURE(AnswerMouseQuestion(program, false));
    // The first key ends the prompt; the rest lands in the menu.
    const auto atPromptOrMenu = [&] { return AtTitlePrompt(program) || AtMenu(program); };
    ASSERT_NO_FATAL_FAILURE(StressScreen(program, NoEnter, atPromptOrMenu, "the title's prompt or the menu"));
    ASSERT_NO_FATAL_FAILURE(LeaveToMenu(program, [&] { return AtTitlePrompt(program); }));
    QuitFromMenu(program);
  });
}

TEST(StressTest, InstructionsGoOnToTheMenu) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("xterm-256color", seed);
    ASSERT_NO_FATAL_FAILURE(GoToMenu(program, false));
    program.Press(VTERM_KEY_DOWN);
    ASSERT_TRUE(program.WaitUntil([&] { return MenuHighlight(program) == 1; }));
    program.Press(VTERM_KEY_ENTER);
    ASSERT_TRUE(program.WaitUntil([&] { return AtInstructions(program); })) << program.Report();
    const auto atInstructionsOrMenu = [&] { return AtInstructions(program) || AtMenu(program); };
    ASSERT_NO_FATAL_FAILURE(StressScreen(program, NoEnter, atInstructionsOrMenu, "the instructions or the menu"));
    ASSERT_NO_FATAL_FAILURE(LeaveToMenu(program, [&] { return AtInstructions(program); }));
    QuitFromMenu(program);
  });
}

TEST(StressTest, MainMenuMovesItsHighlightOnly) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("tmux-256color", seed);
    ASSERT_NO_FATAL_FAILURE(GoToMenu(program, false));
    ASSERT_NO_FATAL_FAILURE(StressScreen(program, NoEnter, [&] { return AtMenu(program); }, "the menu"));
    ASSERT_NO_FATAL_FAILURE(ExpectMenuAnswersDown(program));
    QuitFromMenu(program);
  });
}

TEST(StressTest, QuitPromptWaitsForItsAnswer) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("xterm-256color", seed);
    ASSERT_NO_FATAL_FAILURE(GoToMenu(program, false));
    program.Press(VTERM_KEY_UP);
    ASSERT_TRUE(program.WaitUntil([&] { return MenuHighlight(program) == 2; }));
    program.Press(VTERM_KEY_ENTER);
    ASSERT_TRUE(program.WaitUntil([&] { return AtQuitPrompt(program); })) << program.Report();
    ASSERT_NO_FATAL_FAILURE(StressScreen(program, YesOrNo, [&] { return AtQuitPrompt(program); }, "the quit prompt"));
    // n takes the prompt away and puts the highlight back on the first item.
    program.Type("n");
    ASSERT_TRUE(program.WaitUntil([&] { return MenuHighlight(program) == 0; })) << program.Report();
    QuitFromMenu(program);
  });
}

TEST(StressTest, NameFieldKeepsEditingUntilEnter) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("xterm-256color", seed);
    // With the mouse in use: a click does nothing while a field waits.
    ASSERT_NO_FATAL_FAILURE(GoToNameField(program, true));
    ASSERT_NO_FATAL_FAILURE(StressScreen(program, NoEnter, [&] { return AtNameField(program); }, "the name field"));
    ASSERT_NO_FATAL_FAILURE(EnterNameAndPlayAlone(program));
    ASSERT_NO_FATAL_FAILURE(LoseTheTurn(program));
    ASSERT_NO_FATAL_FAILURE(EndTheGame(program));
    QuitFromMenu(program);
  });
}

TEST(StressTest, GuessFieldKeepsEditingUntilEnter) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("tmux-256color", seed);
    ASSERT_NO_FATAL_FAILURE(GoToNameField(program, true));
    ASSERT_NO_FATAL_FAILURE(EnterNameAndPlayAlone(program));
    ASSERT_NO_FATAL_FAILURE(StressScreen(program, NoEnter, [&] { return AtFirstGuess(program); }, "the first guess"));
    ASSERT_NO_FATAL_FAILURE(ClearField(program, 5, 7, 3));
    ASSERT_NO_FATAL_FAILURE(LoseTheTurn(program));
    ASSERT_NO_FATAL_FAILURE(EndTheGame(program));
    QuitFromMenu(program);
  });
}

TEST(StressTest, AnotherRoundWaitsForItsAnswer) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("xterm-256color", seed);
    ASSERT_NO_FATAL_FAILURE(GoToNameField(program, false));
    ASSERT_NO_FATAL_FAILURE(EnterNameAndPlayAlone(program));
    ASSERT_NO_FATAL_FAILURE(LoseTheTurn(program));
    ASSERT_NO_FATAL_FAILURE(
        StressScreen(program, YesOrNo, [&] { return AtAnotherRound(program); }, "the question for another round"));
    ASSERT_NO_FATAL_FAILURE(EndTheGame(program));
    QuitFromMenu(program);
  });
}

TEST(StressTest, ScoreboardGoesOnToTheMenu) {
  ForEachSeed([](std::uint64_t seed) {
    StressedProgram program("tmux-256color", seed);
    ASSERT_NO_FATAL_FAILURE(GoToNameField(program, false));
    ASSERT_NO_FATAL_FAILURE(EnterNameAndPlayAlone(program));
    ASSERT_NO_FATAL_FAILURE(LoseTheTurn(program));
    program.Type("n");
    ASSERT_TRUE(program.WaitUntil([&] { return AtScoreboard(program); })) << program.Report();
    const auto atScoreboardOrMenu = [&] { return AtScoreboard(program) || AtMenu(program); };
    ASSERT_NO_FATAL_FAILURE(StressScreen(program, NoEnter, atScoreboardOrMenu, "the scoreboard or the menu"));
    ASSERT_NO_FATAL_FAILURE(LeaveToMenu(program, [&] { return AtScoreboard(program); }));
    QuitFromMenu(program);
  });
}

// The reports of the bursts that once left the middle button taken for
// held at the name field (seed 438379775629682299): motion with the middle
// button held far off the screen, a wheel report, a release with the
// motion bit, a report with a negative coordinate, a left release. The
// releases of every button that follow let it go, and "n" answers the
// next question.
TEST(StressTest, ReportsThatOnceHeldAButtonForeverLetItGo) {
  StressedProgram program("xterm-256color", 0);
  ASSERT_NO_FATAL_FAILURE(GoToNameField(program, true));
  program.Type("\x1b[<33;128;3M\x1b[<109;206;72m\x1b[<33;210;3m\x1b[<97;67;-1m\x1b[<0;87;1m");
  program.Settle();
  ASSERT_TRUE(program.WaitUntil([&] { return AtNameField(program); })) << program.Report();
  ASSERT_NO_FATAL_FAILURE(EnterNameAndPlayAlone(program));
  ASSERT_NO_FATAL_FAILURE(LoseTheTurn(program));
  ASSERT_NO_FATAL_FAILURE(EndTheGame(program));
  QuitFromMenu(program);
}

}  // namespace
}  // namespace PtyTest
