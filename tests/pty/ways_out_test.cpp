// The ways out of the built program other than its own quit: ending
// signals wherever the game is, a stop and a continue in a text field, and
// no terminal at all.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <csignal>
#include <string>
#include <vector>

#include "pty/game_steps.h"
#include "pty/plain_run.h"
#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

enum class Place { Menu, TextField, ComputerTurn };

const char* NameOf(Place place) {
  switch (place) {
    case Place::Menu:
      return "in the menu";
    case Place::TextField:
      return "in a text field";
    case Place::ComputerTurn:
      return "during the computer's turn";
  }
  return "";
}

// A game of one player, the computer joining when it is to have a turn,
// up to its first guess field.
void GoToGuessField(PtySession& session, bool computerPlays) {
  GoToMainMenu(session);
  StartGame(session, 1);
  EnterNames(session, {"Ann"});
  WaitForPcText(session, {}, 20, 44, "Can I play, too?  y/n");
  session.WriteInput(computerPlays ? "y" : "n");
  if (computerPlays) {
    WaitForPcText(session, {}, 21, 42, "Same hidden number for you & me? y/n");
    session.WriteInput("n");
  }
  WaitForGuessField(session, PlayerColumn(1), 1);
}

// How a terminal takes no output: held, as with Ctrl+S, or not read, as
// over a stalled connection.
enum class Stall { Held, Unread };

// The game up to the key that starts the computer's turn; then the
// terminal stops taking output and the key goes, so that the program is
// held writing the turn's screen updates.
void StartComputerTurnStalled(PtySession& session, Stall stall) {
  GoToGuessField(session, true);
  if (::testing::Test::HasFatalFailure()) return;
  PlayLosingTurn(session, PlayerColumn(1));
  if (::testing::Test::HasFatalFailure()) return;
  WaitForPcText(session, {}, 25, 64, "Press any key...");
  if (stall == Stall::Held) {
    session.HoldOutput(true);
  } else {
    session.StopReading(true);
  }
  session.WriteInput(" ");
  // Unread output fills the terminal's buffers first: a window that keeps
  // changing its size has the whole screen drawn again and again.
  int resizes = 0;
  const auto heldInWrite = [&] {
    if (session.ProgramBlockedIn() == SYS_write) return true;
    if (stall == Stall::Unread) session.ReportSize(25, 80 + ++resizes % 2);
    return false;
  };
  ASSERT_TRUE(session.WaitUntil(heldInWrite, TimeoutSeconds))
      << "the program waits in system call " << session.ProgramBlockedIn().value_or(-1);
}

// Takes the game to the place, ready for the way out. For the computer's
// turn the terminal stops taking output first, and takes it again once
// the way out has come.
void GoTo(PtySession& session, Place place) {
  switch (place) {
    case Place::Menu:
      GoToMainMenu(session, {}, "y");  // with the mouse in use
      return;
    case Place::TextField:
      GoToGuessField(session, false);
      if (::testing::Test::HasFatalFailure()) return;
      session.WriteInput("4");
      ASSERT_TRUE(session.WaitUntil([&] { return session.CursorRowAndColumn() == std::make_pair(5, 8); },
                                    TimeoutSeconds));
      ASSERT_EQ(session.Modes().cursorShape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
      return;
    case Place::ComputerTurn:
      StartComputerTurnStalled(session, Stall::Held);
      return;
  }
}

TEST(WaysOut, EndingSignalsAnywhereEndTheProgramWithTheTerminalRestored) {
  struct Way {
    const char* name;
    int signalNumber;
    const char* typed;  // what the user types to send it, or nullptr to kill(2) it
  };
  const Way ways[] = {
      {"Ctrl+C", SIGINT, "\x03"},
      {"SIGTERM", SIGTERM, nullptr},
      {"SIGHUP", SIGHUP, nullptr},
  };
  for (const Place place : {Place::Menu, Place::TextField, Place::ComputerTurn}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(way.name) + " " + NameOf(place));
      PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
      GoTo(session, place);
      if (HasFatalFailure()) return;
      if (way.typed != nullptr) {
        session.WriteInput(way.typed);
      } else {
        session.SendSignal(way.signalNumber);
      }
      if (place == Place::ComputerTurn) session.HoldOutput(false);
      const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
      ASSERT_TRUE(status.has_value()) << "still running";
      EXPECT_TRUE(EndedBySignal(status, way.signalNumber)) << "wait status " << *status;
      ExpectTerminalRestored(session);
    }
  }
}

// A terminal that never takes the output again does not keep the program
// from ending: what gives the terminal back gives up on its bytes, and the
// program ends by the signal with the terminal's line modes given back.
TEST(WaysOut, EndingSignalsEndTheProgramWhileTheTerminalTakesNoOutput) {
  struct Way {
    const char* name;
    int signalNumber;
    const char* typed;  // what the user types to send it, or nullptr to kill(2) it
  };
  const Way ways[] = {{"Ctrl+C", SIGINT, "\x03"}, {"SIGTERM", SIGTERM, nullptr}};
  for (const Stall stall : {Stall::Held, Stall::Unread}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(way.name) + (stall == Stall::Held ? ", output held" : ", output not read"));
      PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
      StartComputerTurnStalled(session, stall);
      if (HasFatalFailure()) return;
      if (way.typed != nullptr) {
        session.WriteInput(way.typed);
      } else {
        session.SendSignal(way.signalNumber);
      }
      const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
      ASSERT_TRUE(status.has_value()) << "still running, in system call "
                                      << session.ProgramBlockedIn().value_or(-1);
      EXPECT_TRUE(EndedBySignal(status, way.signalNumber)) << "wait status " << *status;
      const termios modes = session.LineModes();
      EXPECT_TRUE(modes.c_lflag & ICANON);
      EXPECT_TRUE(modes.c_lflag & ECHO);
      EXPECT_TRUE(modes.c_iflag & IXON);
    }
  }
}

TEST(WaysOut, StopInATextFieldThenContinueRedrawsTheGameWhereItWas) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  GoToMainMenu(session);
  StartGame(session, 1);
  WaitForPcText(session, {}, 16, 36, "Enter the name(s)...");
  ASSERT_TRUE(session.WaitUntil([&] { return FieldOpenAt(session, {}, 18, 42); }, TimeoutSeconds));
  session.WriteInput("Ab");
  ASSERT_TRUE(session.WaitUntil([&] { return session.CursorRowAndColumn() == std::make_pair(18, 44); },
                                TimeoutSeconds));
  const std::vector<std::string> before = ScreenTexts(session);

  for (int stop = 1; stop <= 2; ++stop) {
    SCOPED_TRACE("stop " + std::to_string(stop));
    session.WriteInput("\x1a");  // Ctrl+Z
    // The user's screen comes back last of all that is given back.
    ASSERT_TRUE(session.WaitUntil([&] { return session.ProgramStopped() && !session.Modes().alternateScreen; },
                                  TimeoutSeconds));
    ExpectModesRestored(session);

    session.SendSignal(SIGCONT);
    // Entering the alternate screen again clears it: all of it is drawn anew.
    ASSERT_TRUE(session.WaitUntil([&] { return session.Modes().alternateScreen; }, TimeoutSeconds));
    EXPECT_TRUE(session.WaitUntil([&] { return ScreenTexts(session) == before; }, TimeoutSeconds))
        << "row 18 is \"" << session.RowText(18) << "\"";
    EXPECT_TRUE(session.WaitUntil(
        [&] {
          return session.Modes().cursorVisible && session.CursorRowAndColumn() == std::make_pair(18, 44) &&
                 session.Modes().cursorShape == VTERM_PROP_CURSORSHAPE_UNDERLINE;
        },
        TimeoutSeconds));
    EXPECT_EQ(BackgroundAt(session, 18, 42), White);
    EXPECT_EQ(ForegroundAt(session, 16, 36), Brown);
    EXPECT_EQ(ForegroundAt(session, 15, 34), Magenta);
  }

  // The field still has what was typed, and takes more.
  session.WriteInput("c\r");
  EXPECT_TRUE(session.WaitUntil(
      [&] { return session.TextAt(18, 42, 8) == "Abc     " && ForegroundAt(session, 18, 42) == LightCyan; },
      TimeoutSeconds));
  EXPECT_TRUE(session.WaitForText(20, 44, "Can I play, too?", TimeoutSeconds));
}

TEST(WaysOut, WithoutATerminalOneLineOnStandardErrorAndNothingElse) {
  struct Case {
    const char* name;
    StandardInput input;
    StandardOutput output;
  };
  const Case cases[] = {
      {"input from /dev/null", StandardInput::DevNull, StandardOutput::Terminal},
      {"input from a pipe", StandardInput::Pipe, StandardOutput::Terminal},
      {"output to a file", StandardInput::Terminal, StandardOutput::File},
      {"neither a terminal", StandardInput::Pipe, StandardOutput::Pipe},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlainRun run = RunWithStreams(ZIFFERON_BINARY, {"--mute"}, c.input, c.output);
    EXPECT_TRUE(WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == 1) << run.waitStatus;
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_EQ(run.terminalOutput, "") << "written to the terminal";
    EXPECT_EQ(run.standardError.rfind("zifferon: ", 0), 0u) << run.standardError;
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1) << run.standardError;
  }
}

}  // namespace
}  // namespace PtyTest
