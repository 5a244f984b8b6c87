// The built program on the kinds of terminal it meets: their colours,
// their line drawing, and the mouse through a real tmux.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <tuple>
#include <vector>

#include "pty/game_steps.h"
#include "pty/pty_session.h"
#include "pty/session_helpers.h"
#include "pty/tmux_server.h"

namespace PtyTest {
namespace {

constexpr int LightMagenta = 13;

// On the Linux console ncurses first asks the GPM mouse server, which
// cannot serve a pseudo-terminal; the failed try also leaks a few bytes
// inside libgpm, which the sanitizer build would report at the end. Told
// that GPM serves no terminal of this name, ncurses takes the terminal's
// own mouse reports, as it does here anyway.
const std::vector<std::string> LinuxConsole = {"NCURSES_GPM_TERMS=none"};

TEST(TerminalTypes, MenuAndAWholeGameShowInTheTerminalsOwnTerms) {
  struct Case {
    const char* term;
    std::vector<std::string> environment;
    const char* topLeftCorner;  // of a double frame
    const char* horizontal;
    bool boldForBright;  // 8 colours: bright foregrounds as bold
    // The terminal's answers; where it tells of 24-bit colour (as libvterm
    // does) the colours are exact whatever the description says.
    PtySession::Answers answers = PtySession::Answers::All;
  };
  const Case cases[] = {
      {"xterm-256color", {}, "╔", "═", false},
      {"xterm", {}, "╔", "═", true, PtySession::Answers::AttributesOnly},
      {"xterm", {}, "╔", "═", false},
      {"screen-256color", {}, "╔", "═", false},
      {"tmux-256color", {}, "╔", "═", false},
      {"linux", LinuxConsole, "╔", "═", true, PtySession::Answers::None},
      {"xterm-256color", {"LC_ALL=C"}, "┌", "─", false},  // the terminal's line drawing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) + (c.environment.empty() ? "" : " with " + c.environment[0]) +
                 (c.answers == PtySession::Answers::All ? "" : ", answering little"));
    PtySession::Options options = Terminal(25, 80, c.environment);
    options.term = c.term;
    options.answers = c.answers;
    PtySession session(ZIFFERON_BINARY, options);
    GoToMainMenu(session);
    if (HasFatalFailure()) return;
    EXPECT_EQ(session.TextAt(8, 25, 2), std::string(c.topLeftCorner) + c.horizontal);
    EXPECT_EQ(ForegroundAt(session, 8, 25), Magenta);
    EXPECT_EQ(ForegroundAt(session, 10, 32), Black);
    EXPECT_EQ(BackgroundAt(session, 10, 32), White);
    EXPECT_EQ(ForegroundAt(session, 12, 32), Brown);
    EXPECT_EQ(BackgroundAt(session, 12, 32), Black);
    EXPECT_EQ(ForegroundAt(session, 1, 2), LightMagenta);  // "Zifferon!"
    EXPECT_EQ(session.CellAt(1, 2).bold, c.boldForBright);
    EXPECT_EQ(ForegroundAt(session, 1, 38), Magenta);  // "v1.5"
    EXPECT_FALSE(session.CellAt(1, 38).bold);

    StartGame(session, 1);
    EnterNames(session, {"Ann"});
    WaitForPcText(session, {}, 20, 44, "Can I play, too?  y/n");
    session.WriteInput("n");
    PlayLosingTurn(session, PlayerColumn(1));
    if (HasFatalFailure()) return;
    EXPECT_EQ(session.TextAt(4, 5, 2), std::string(c.topLeftCorner) + c.horizontal);
    EXPECT_EQ(ForegroundAt(session, 4, 5), Red);
    EXPECT_EQ(ForegroundAt(session, 5, 7), Green);      // a guess
    EXPECT_EQ(ForegroundAt(session, 5, 11), LightRed);  // its counts
    EXPECT_EQ(ForegroundAt(session, 22, 6), Yellow);    // the hidden number
    WaitForPcText(session, {}, 25, 61, "Another Round?  y/n");
    session.WriteInput("n");
    WaitForPcText(session, {}, 25, 34, "Press any key...");
    EXPECT_EQ(session.TextAt(15, 7, 6), "-40.00");
    session.WriteInput(" ");
    WaitForFreshMenu(session);

    QuitFromTheMenu(session, VTERM_KEY_UP);
  }
}

// At the start the terminal is asked whether it takes 24-bit colour (a
// colour set and read back with DECRQSS, then the device attributes, which
// every terminal answers). The one that shows it does gets the VGA's exact
// colours whatever TERM says; the one that knows no DECRQSS, and the one
// that answers nothing at all, keep the description's; NO_COLOR wins.
TEST(TerminalTypes, TheExactColoursWhereTheTerminalSaysItTakesThem) {
  using Answers = PtySession::Answers;
  struct Case {
    const char* name;
    Answers answers;
    std::vector<std::string> environment;
    bool exact;  // brown and light magenta as the VGA's, never bold
  };
  const Case cases[] = {
      {"a terminal that answers", Answers::All, {}, true},
      {"one that answers the attributes only", Answers::AttributesOnly, {}, false},
      {"one that answers nothing", Answers::None, {}, false},
      {"NO_COLOR, whatever it answers", Answers::All, {"NO_COLOR=1"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession::Options options = Terminal(25, 80, c.environment);
    options.term = "xterm";  // 8 colours, as Debian's xterm says
    options.environment.push_back("COLORTERM=");
    options.answers = c.answers;
    PtySession session(ZIFFERON_BINARY, options);
    GoToMainMenu(session);
    if (HasFatalFailure()) return;
    session.WaitForQuiet(0.3, TimeoutSeconds);
    const ScreenCell brown = session.CellAt(12, 32);  // "Instructions"
    const ScreenCell title = session.CellAt(1, 2);  // "Zifferon!", light magenta
    if (c.exact) {
      EXPECT_EQ(brown.foregroundIndex, -1);
      EXPECT_EQ(std::make_tuple(brown.foreground.red, brown.foreground.green, brown.foreground.blue),
                std::make_tuple(170, 85, 0));
      EXPECT_EQ(std::make_tuple(title.foreground.red, title.foreground.green, title.foreground.blue),
                std::make_tuple(255, 85, 255));
      EXPECT_FALSE(title.bold);
      EXPECT_EQ(BackgroundAt(session, 10, 32), White);
      // Everything drawn again, the border too.
      EXPECT_EQ(session.CellAt(25, 1).background.red, 0);
    } else if (c.environment.empty()) {
      EXPECT_EQ(brown.foregroundIndex, 3);  // the terminal's own yellow, its brown
      EXPECT_EQ(title.foregroundIndex, 5);
      EXPECT_TRUE(title.bold);
    } else {
      EXPECT_TRUE(session.CellAt(10, 32).reverse);
      EXPECT_EQ(brown.foregroundIndex, -1);
      EXPECT_FALSE(title.bold);
    }
    // The answers typed nothing: the menu still waits.
    EXPECT_EQ(session.TextAt(25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(session.TextAt(16, 32, 16), "Quit the Program");
  }
}

// The answers to that question over a slow link (a byte every 30 to 150 ms,
// a report split by 120 ms) and from a terminal that answers in raw 8-bit
// controls: read whole, so that the exact colours are still found and not
// a byte of them reaches the game, which at "Press any key to continue..."
// would go on at any key.
TEST(TerminalTypes, TheAnswersSlowOrIn8BitControlsAreReadWholeAndNeverTyped) {
  struct Piece {
    std::string bytes;
    double gapSeconds;  // before the next
  };
  // One byte at a time, 150 ms and 30 ms after another in turn.
  const auto slowly = [](std::string_view bytes) {
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < bytes.size(); ++i) pieces.push_back({std::string(1, bytes[i]), i % 2 ? 0.03 : 0.15});
    return pieces;
  };
  const auto joined = [](std::vector<Piece> first, const std::vector<Piece>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  };
  struct Case {
    const char* name;
    std::vector<Piece> answers;
  };
  const Case cases[] = {
      {"over a slow link", joined({{"\x1bP1$r48:2::1:2:3", 0.12}, {"m\x1b\\", 0.12}}, slowly("\x1b[?62;22c"))},
      {"in raw 8-bit controls", {{"\x90" "1$r48:2:1:2:3m", 0.12}, {"\x9c\x9b?62;22c", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession::Options options = Terminal(25, 80);
    options.term = "xterm";
    options.environment.push_back("COLORTERM=");
    options.answers = PtySession::Answers::None;  // the test answers itself
    PtySession session(ZIFFERON_BINARY, options);
    ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
    ASSERT_NE(session.Output().find("\x1bP$qm\x1b\\"), std::string::npos) << "no question asked";
    session.WriteInput("n");
    ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
    for (const Piece& piece : c.answers) {
      session.WriteInput(piece.bytes);
      session.WaitUntil([] { return false; }, piece.gapSeconds);
    }
    const auto exact = [&] {
      const ScreenCell title = session.CellAt(1, 2);  // "Zifferon!", light magenta
      return std::make_tuple(title.foreground.red, title.foreground.green, title.foreground.blue) ==
             std::make_tuple(255, 85, 255);
    };
    EXPECT_TRUE(session.WaitUntil(exact, TimeoutSeconds)) << "the exact colours not found";
    session.WaitForQuiet(0.3, TimeoutSeconds);
    EXPECT_EQ(session.TextAt(25, 2, 28), "Press any key to continue...") << "the answers were typed";
    session.WriteInput(" ");
    EXPECT_TRUE(session.WaitForText(16, 32, "Quit the Program", TimeoutSeconds));
  }
}

// A terminal without an alternate screen (the Linux console) has no screen
// of the user's to go back to: every way out clears the game's picture.
TEST(TerminalTypes, WithoutAnAlternateScreenTheWaysOutLeaveNoPictureBehind) {
  struct Way {
    const char* name;
    const char* typed;
    bool stops;
  };
  const Way ways[] = {{"SIGTERM", nullptr, false}, {"Ctrl+C", "\x03", false}, {"Ctrl+Z", "\x1a", true}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    PtySession::Options options = Terminal(25, 80, LinuxConsole);
    options.term = "linux";
    PtySession session(ZIFFERON_BINARY, options);
    GoToMainMenu(session);
    if (HasFatalFailure()) return;
    if (way.typed != nullptr) {
      session.WriteInput(way.typed);
    } else {
      session.SendSignal(SIGTERM);
    }
    const auto expectNothingLeft = [&] {
      EXPECT_TRUE(session.WaitUntil([&] { return ScreenWords(session).empty(); }, TimeoutSeconds))
          << ScreenWords(session);
      ExpectModesRestored(session);
    };
    if (!way.stops) {
      ASSERT_TRUE(session.WaitForExit(TimeoutSeconds).has_value()) << "still running";
      expectNothingLeft();
      continue;
    }
    // Stopped twice: the picture drawn again after the continue goes too.
    ASSERT_TRUE(session.WaitUntil([&] { return session.ProgramStopped(); }, TimeoutSeconds));
    expectNothingLeft();
    session.SendSignal(SIGCONT);
    WaitForFreshMenu(session);
    if (HasFatalFailure()) return;
    session.WriteInput(way.typed);
    ASSERT_TRUE(session.WaitUntil([&] { return session.ProgramStopped(); }, TimeoutSeconds));
    expectNothingLeft();
  }
}

TEST(TerminalTypes, InsideARealTmuxTheMouseReachesTheProgram) {
  const std::string tmux = FindTmux();
  if (tmux.empty()) GTEST_SKIP() << "no tmux on the path (scripts/install-deps installs it)";
  TmuxServer server(tmux);
  PtySession session(tmux, server.ClientRunning(std::string(ZIFFERON_BINARY) + " --mute"));
  ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds)) << ScreenWords(session);
  ASSERT_TRUE(session.WaitForText(6, 19, "y/n", TimeoutSeconds));
  // The question reads clicks (each is no answer): the program has asked
  // tmux for every motion in the old form of mouse reports, which tmux
  // makes of the SGR reports it gets from outside.
  EXPECT_EQ(server.Display("#{mouse_all_flag} #{mouse_sgr_flag}"), "1 0");
  session.WriteInput("y");
  ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
  EXPECT_EQ(server.Display("#{mouse_all_flag} #{mouse_sgr_flag}"), "1 0");
  EXPECT_NE(session.Modes().mouseReporting, 0);

  // Motion alone moves the pointer, which the game keeps on the prompt.
  session.MoveMouse(25, 10);
  EXPECT_TRUE(session.WaitUntil([&] { return PointerOnBlackAt(session, 25, 10); }, TimeoutSeconds));
  session.MoveMouse(3, 50);
  EXPECT_TRUE(session.WaitUntil([&] { return PointerOnBlackAt(session, 25, 30); }, TimeoutSeconds));
  session.Click(25, 12);
  WaitForFreshMenu(session);
  if (HasFatalFailure()) return;

  session.Click(16, 40);  // "Quit the Program"
  ASSERT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds));
  session.Click(17, 48);  // the slash: no answer
  session.WaitForQuiet(0.3, TimeoutSeconds);
  ASSERT_EQ(session.TextAt(17, 32, 18), "Are you sure?  y/n");
  session.Click(17, 47);
  // The program ends, and with it the pane, the session and the client.
  const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
  EXPECT_TRUE(EndedNormally(status, 0)) << "wait status " << status.value_or(-1) << "\n"
                                        << ScreenWords(session);
}

}  // namespace
}  // namespace PtyTest
