// The built program in a pseudo-terminal, read back cell by cell.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "pty/game_steps.h"
#include "pty/plain_run.h"
#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

TEST(TerminalSession, MenuHighlightMovesAndQuitRestoresTheTerminal) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  GoToMainMenu(session);
  EXPECT_TRUE(session.Modes().alternateScreen);
  EXPECT_EQ(ForegroundAt(session, 10, 32), Black);
  EXPECT_EQ(BackgroundAt(session, 10, 32), White);
  ASSERT_EQ(session.TextAt(12, 32, 12), "Instructions");
  EXPECT_EQ(ForegroundAt(session, 12, 32), Brown);
  EXPECT_EQ(BackgroundAt(session, 12, 32), Black);
  ASSERT_EQ(session.TextAt(16, 32, 16), "Quit the Program");
  EXPECT_EQ(ForegroundAt(session, 16, 32), Brown);

  session.PressKey(VTERM_KEY_DOWN);
  ASSERT_TRUE(session.WaitUntil([&] { return BackgroundAt(session, 12, 32) == White; }, TimeoutSeconds));
  EXPECT_EQ(ForegroundAt(session, 10, 32), Brown);
  EXPECT_EQ(BackgroundAt(session, 10, 32), Black);

  QuitFromTheMenu(session, VTERM_KEY_DOWN);
}

TEST(TerminalSession, EndingSignalsRestoreTheTerminalAtOnce) {
  struct Case {
    const char* name;
    int signalNumber;
    const char* typed;  // what the user types to send it, or nullptr to kill(2) it
  };
  // Every signal whose default action ends a process: sent by the user,
  // by a timer or limit left to run out, or by any program at all.
  const Case cases[] = {
      {"SIGTERM", SIGTERM, nullptr},     {"SIGHUP", SIGHUP, nullptr},       {"Ctrl+C", SIGINT, "\x03"},
      {"Ctrl+\\", SIGQUIT, "\x1c"},     {"SIGUSR1", SIGUSR1, nullptr},     {"SIGUSR2", SIGUSR2, nullptr},
      {"SIGALRM", SIGALRM, nullptr},     {"SIGPIPE", SIGPIPE, nullptr},     {"SIGVTALRM", SIGVTALRM, nullptr},
      {"SIGPROF", SIGPROF, nullptr},     {"SIGXCPU", SIGXCPU, nullptr},     {"SIGXFSZ", SIGXFSZ, nullptr},
      {"SIGTRAP", SIGTRAP, nullptr},     {"SIGSYS", SIGSYS, nullptr},       {"SIGIO", SIGIO, nullptr},
      {"SIGSTKFLT", SIGSTKFLT, nullptr}, {"SIGPWR", SIGPWR, nullptr},       {"SIGRTMIN", SIGRTMIN, nullptr},
      {"SIGRTMAX", SIGRTMAX, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
    ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
    if (c.typed != nullptr) {
      session.WriteInput(c.typed);
    } else {
      session.SendSignal(c.signalNumber);
    }
    const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    const bool killedBySignal = WIFSIGNALED(*status) && WTERMSIG(*status) == c.signalNumber;
    EXPECT_TRUE(killedBySignal || EndedNormally(status, 128 + c.signalNumber)) << "wait status " << *status;
    ExpectTerminalRestored(session);
  }
}

// A crash report (a sanitizer's, say) may follow on the user's screen, so
// only the modes are checked.
TEST(TerminalSession, CrashSignalsRestoreTheTerminalBeforeTheirReport) {
  for (const int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(strsignal(signalNumber));
    PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
    ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
    session.SendSignal(signalNumber);
    const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(WIFSIGNALED(*status) || (WIFEXITED(*status) && WEXITSTATUS(*status) != 0))
        << "wait status " << *status;
    ExpectModesRestored(session);
  }
}

// Twice: each stop is handled as the first was.
TEST(TerminalSession, StopAndContinueGiveTheTerminalBackAndRedraw) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
  session.WriteInput("y");  // the mouse in use: its reports are on while the title waits
  ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
  EXPECT_NE(session.Modes().mouseReporting, 0);
  for (int stop = 1; stop <= 2; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    session.WriteInput("\x1a");  // Ctrl+Z
    ASSERT_TRUE(session.WaitUntil([&] { return !session.Modes().alternateScreen; }, TimeoutSeconds));
    ASSERT_TRUE(session.WaitUntil([&] { return session.ProgramStopped(); }, TimeoutSeconds));
    ExpectModesRestored(session);

    session.SendSignal(SIGCONT);
    ASSERT_TRUE(session.WaitUntil([&] { return session.Modes().alternateScreen; }, TimeoutSeconds));
    EXPECT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
    EXPECT_TRUE(session.WaitForText(1, 2, "Zifferon!", TimeoutSeconds));
    EXPECT_NE(session.Modes().mouseReporting, 0);
    EXPECT_FALSE(session.LineModes().c_lflag & ICANON);
    EXPECT_TRUE(session.KeysInApplicationMode());
  }
  session.WriteInput(" ");  // keys reach the game again
  EXPECT_TRUE(session.WaitForText(10, 32, "Play the Game", TimeoutSeconds));
}

// Stopped where it could not give the terminal back, the program finds the
// shell's line modes and the shell's report on its screen when continued.
TEST(TerminalSession, StopFromOutsideThenContinuePutsTheGamesModesBackAndRedraws) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  GoToMainMenu(session, {}, "y");
  session.WaitForQuiet(0.3, TimeoutSeconds);
  const std::vector<std::string> before = ScreenTexts(session);
  ASSERT_NE(session.Modes().mouseReporting, 0);
  for (int stop = 1; stop <= 2; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    session.SendSignal(SIGSTOP);
    ASSERT_TRUE(session.WaitUntil([&] { return session.ProgramStopped(); }, TimeoutSeconds));
    session.ShellTakesTheTerminal("\r\n[1]+  Stopped                 zifferon\r\n$ fg\r\nzifferon\r\n");
    ASSERT_TRUE(session.LineModes().c_lflag & ECHO);

    session.SendSignal(SIGCONT);
    EXPECT_TRUE(session.WaitUntil([&] { return ScreenTexts(session) == before; }, TimeoutSeconds))
        << ScreenWords(session);
    const termios modes = session.LineModes();
    EXPECT_FALSE(modes.c_lflag & ICANON);
    EXPECT_FALSE(modes.c_lflag & ECHO);
    EXPECT_FALSE(modes.c_iflag & IXON);
    EXPECT_TRUE(session.KeysInApplicationMode());
    EXPECT_TRUE(session.Modes().alternateScreen);
    EXPECT_NE(session.Modes().mouseReporting, 0);
  }
  // The cursor keys are keys again, not letters echoed by the terminal.
  session.PressKey(VTERM_KEY_DOWN);
  EXPECT_TRUE(session.WaitUntil([&] { return BackgroundAt(session, 12, 32) == White; }, TimeoutSeconds));
  EXPECT_EQ(session.TextAt(12, 32, 12), "Instructions");
}

// Where the game leads its own session (tmux new-session zifferon, script
// -c zifferon, setsid zifferon) no shell could continue it, and the kernel
// discards the stop that Ctrl+Z asks for: the game plays on in its own
// modes, every time.
TEST(TerminalSession, CtrlZWhereNoShellCanStopTheGameLeavesItPlaying) {
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"the game leads the session", ZIFFERON_BINARY, {"--mute"}},
      // As script -c runs a command line: in the group of the shell that
      // leads the session.
      {"a shell leads it, the game in its group", "/bin/sh", {"-c", "\"$0\" --mute; exit $?", ZIFFERON_BINARY}},
  };
  const auto expectPlaying = [](PtySession& session) {
    ASSERT_TRUE(session.WaitUntil(
        [&] { return session.Modes().alternateScreen && !(session.LineModes().c_lflag & (ICANON | ECHO)); },
        TimeoutSeconds));
    EXPECT_NE(session.Modes().mouseReporting, 0);
    EXPECT_TRUE(session.KeysInApplicationMode());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtySession::Options options = Terminal(25, 80);
    options.sessionLeader = true;
    options.arguments = c.arguments;
    PtySession session(c.program, options);
    ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
    session.WriteInput("y");
    ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));

    session.WriteInput("\x1a");  // Ctrl+Z
    session.WaitForQuiet(0.3, TimeoutSeconds);
    expectPlaying(session);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(session.WaitForText(1, 2, "Zifferon!", TimeoutSeconds));
    EXPECT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
    session.WriteInput(" ");  // taken at once, not held for a line
    WaitForFreshMenu(session);
    if (HasFatalFailure()) return;

    session.WriteInput("\x1a");
    session.WaitForQuiet(0.3, TimeoutSeconds);
    expectPlaying(session);
    if (HasFatalFailure()) return;
    WaitForFreshMenu(session);
    if (HasFatalFailure()) return;
    QuitFromTheMenu(session, VTERM_KEY_UP);
  }
}

TEST(TerminalSession, WithoutATerminalOneLineOnStandardErrorAndStatusOne) {
  const PlainRun run = RunWithInputFrom(ZIFFERON_BINARY, "/dev/null");
  EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 1) << run.waitStatus;
  EXPECT_EQ(run.standardOutput, "");
  ASSERT_FALSE(run.standardError.empty());
  EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
}

TEST(TerminalSession, TerminalsThatCannotShowTheScreenAreRefusedWithoutAByteOfScreenOutput) {
  struct Case {
    std::string term;
    const char* message;  // after "zifferon: "
  };
  const Case cases[] = {
      {"", "TERM is not set, so the terminal's type is unknown"},
      {"dumb", "the terminal type \"dumb\" cannot show a full screen"},
      {"no-such-terminal", "the terminal type \"no-such-terminal\" is unknown here"},
      {std::string(600, 'x'), "the terminal type \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is unknown here"},
      {"\x1b[2J\x1b]0;x\a", "the terminal type \"?[2J?]0;x?\" is unknown here"},  // shown, not obeyed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    PtySession::Options options = Terminal(25, 80);
    options.term = c.term;
    PtySession session(ZIFFERON_BINARY, options);
    const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
    EXPECT_TRUE(EndedNormally(status, 1)) << "wait status " << status.value_or(-1);
    EXPECT_EQ(session.Output().find('\x1b'), std::string::npos) << "escape sequences were sent";
    EXPECT_EQ(session.Output(), "zifferon: " + std::string(c.message) + " (or play as plain lines of text: zifferon --lines)\r\n");
    EXPECT_FALSE(session.Modes().alternateScreen);
  }
}

TEST(TerminalSession, TheCursorShowsWhereAndHowTheGameSetsIt) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  GoToMainMenu(session);
  EXPECT_FALSE(session.Modes().cursorVisible);
  session.PressKey(VTERM_KEY_ENTER);  // Play the Game
  ASSERT_TRUE(session.WaitForText(14, 34, "How many players?", TimeoutSeconds));
  session.WriteInput("1");
  ASSERT_TRUE(session.WaitForText(16, 36, "Enter the name(s)...", TimeoutSeconds));
  ASSERT_TRUE(session.WaitUntil([&] { return session.Modes().cursorVisible; }, TimeoutSeconds));
  // Shape and place are set before the cursor shows.
  EXPECT_EQ(session.CursorRowAndColumn(), std::make_pair(18, 42));
  EXPECT_EQ(session.Modes().cursorShape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
  session.PressKey(VTERM_KEY_INS);  // insert mode: a block
  EXPECT_TRUE(session.WaitUntil(
      [&] { return session.Modes().cursorShape == VTERM_PROP_CURSORSHAPE_BLOCK; }, TimeoutSeconds));
  session.WriteInput("A");
  EXPECT_TRUE(session.WaitUntil([&] { return session.CursorRowAndColumn() == std::make_pair(18, 43); },
                                TimeoutSeconds));
}

TEST(TerminalSession, ScreenIsCentredInALargerTerminalWithTheBorderAround) {
  // 120x40: PC row 1 is terminal row 8, PC column 1 terminal column 21.
  PtySession session(ZIFFERON_BINARY, Terminal(40, 120));
  ASSERT_TRUE(session.WaitForText(8, 22, "Zifferon!", TimeoutSeconds));
  ASSERT_TRUE(session.WaitForText(11, 25, "Mouse support is active!", TimeoutSeconds));
  // The title's border colour fills the overscan on every side.
  EXPECT_EQ(BackgroundAt(session, 1, 1), Magenta);
  EXPECT_EQ(BackgroundAt(session, 40, 120), Magenta);
  EXPECT_EQ(BackgroundAt(session, 20, 20), Magenta);
  EXPECT_EQ(BackgroundAt(session, 20, 101), Magenta);
  EXPECT_EQ(BackgroundAt(session, 20, 21), Black);
}

TEST(TerminalSession, At80x24TheLastRowIsPcRow25ForThePointerAndClicks) {
  PtySession session(ZIFFERON_BINARY, Terminal(24, 80));
  ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
  session.WriteInput("y");
  ASSERT_TRUE(session.WaitForText(24, 2, "Press any key to continue...", TimeoutSeconds));
  // The game keeps the pointer on row 25. Under it the colours are
  // inverted and the intensity cleared: light red on black becomes cyan on
  // white.
  const auto pointerAt = [&](int column) {
    return ForegroundAt(session, 24, column) == Cyan && BackgroundAt(session, 24, column) == White;
  };
  session.MoveMouse(24, 10);
  ASSERT_TRUE(session.WaitUntil([&] { return pointerAt(10); }, TimeoutSeconds));
  session.MoveMouse(24, 12);
  ASSERT_TRUE(session.WaitUntil([&] { return pointerAt(12); }, TimeoutSeconds));
  EXPECT_EQ(ForegroundAt(session, 24, 10), LightRed) << "the pointer's old cell was not redrawn";
  EXPECT_EQ(BackgroundAt(session, 24, 10), Black);
  session.Click(24, 10);
  EXPECT_TRUE(session.WaitForText(10, 32, "Play the Game", TimeoutSeconds));
}

TEST(TerminalSession, ClickOnAMenuItemChoosesIt) {
  // Mouse reports in SGR form (xterm's kmous) and in the older X10 form.
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    SCOPED_TRACE(term);
    PtySession::Options options = Terminal(30, 100);
    options.term = term;
    PtySession session(ZIFFERON_BINARY, options);
    // 100x30: PC row 1 is terminal row 3, PC column 1 terminal column 11.
    ASSERT_TRUE(session.WaitForText(6, 15, "Mouse support is active!", TimeoutSeconds));
    session.WriteInput("y");
    ASSERT_TRUE(session.WaitForText(27, 12, "Press any key to continue...", TimeoutSeconds));
    session.WriteInput(" ");
    ASSERT_TRUE(session.WaitForText(18, 42, "Quit the Program", TimeoutSeconds));
    session.Click(18, 45);
    EXPECT_TRUE(session.WaitForText(19, 42, "Are you sure?  y/n", TimeoutSeconds));
  }
}

TEST(TerminalSession, TooSmallATerminalShowsANoticeAndKeepsKeysFromTheGame) {
  PtySession session(ZIFFERON_BINARY, Terminal(20, 60));
  const std::string notice = "Zifferon needs a terminal of at least 80x24 (this one is 60x20).";
  ASSERT_TRUE(session.WaitUntil([&] { return ScreenWords(session).find(notice) != std::string::npos; },
                                TimeoutSeconds))
      << ScreenWords(session);
  session.WriteInput("n");  // would answer the mouse question
  session.WaitForQuiet(0.3, TimeoutSeconds);
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
  EXPECT_TRUE(session.WaitForText(6, 11, "mouse?", TimeoutSeconds));
  session.WaitForQuiet(0.3, TimeoutSeconds);
  EXPECT_NE(session.TextAt(25, 2, 5), "Press") << "the key typed under the notice reached the game";
}

TEST(TerminalSession, ResizingRedrawsTheWholeScreenInItsNewPlace) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  GoToMainMenu(session);
  session.Resize(40, 120);
  ASSERT_TRUE(session.WaitForText(17, 52, "Play the Game", TimeoutSeconds));
  EXPECT_TRUE(session.WaitForText(8, 22, "Zifferon!", TimeoutSeconds));
  EXPECT_EQ(BackgroundAt(session, 17, 52), White);
}

TEST(TerminalSession, WithoutUnicodeFramesAreTheTerminalsLineDrawing) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80, {"LC_ALL=C"}));
  ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
  // Double frames become the alternate set's single lines; the half block
  // of the header's rule, which xterm's set lacks, an ASCII stand-in.
  EXPECT_EQ(session.TextAt(3, 2, 3), "┌──");
  EXPECT_EQ(session.TextAt(4, 2, 1), "│");
  EXPECT_EQ(session.TextAt(7, 31, 1), "┘");
  EXPECT_EQ(session.TextAt(2, 1, 3), "###");
}

TEST(TerminalSession, NoColorMarksBackgroundsWithReverseVideo) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80, {"NO_COLOR=1"}));
  GoToMainMenu(session);
  EXPECT_TRUE(session.CellAt(10, 32).reverse);
  EXPECT_FALSE(session.CellAt(12, 32).reverse);
}

}  // namespace
}  // namespace PtyTest
