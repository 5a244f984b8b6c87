// The built program's plain lines (--lines): a scripted game through a
// pipe said as the golden transcript, the script's end as the program's,
// and in a terminal no escape sequence, keys one by one without echo, F2
// reading the whole screen, and the terminal given back on every way out.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty/plain_run.h"
#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

// The clock fixed, and with it the game's numbers and the header's date.
const std::vector<std::string> FixedClock = {"ZIFFERON_TEST_TIME=1991-06-15 14:30:07"};

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The first line where the two differ, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream wanted(expected);
  std::istringstream got(actual);
  std::string wantedLine;
  std::string gotLine;
  for (int line = 1;; ++line) {
    const bool moreWanted = static_cast<bool>(std::getline(wanted, wantedLine));
    const bool moreGot = static_cast<bool>(std::getline(got, gotLine));
    if (!moreWanted && !moreGot) return "none";
    if (!moreWanted || !moreGot || wantedLine != gotLine) {
      return "line " + std::to_string(line) + ": expected \"" + (moreWanted ? wantedLine : "(end)") +
             "\", said \"" + (moreGot ? gotLine : "(end)") + "\"";
    }
  }
}

bool EndedWith(const PlainRun& run, int status) {
  return WIFEXITED(run.waitStatus) && WEXITSTATUS(run.waitStatus) == status;
}

TEST(LinesGame, AScriptedGameFromTheTitleToTheQuitIsSaidAsTheTranscript) {
  // Every key the game waits for, one each: the instructions and back, a
  // game of Ann and the computer with a name corrected and a guess too
  // short, the scoreboard, and the quit.
  const std::string script =
      " "              // the title
      "\x1b[B\r"       // Down, Enter: the instructions
      "x"              // back to the menu
      "\r"             // Play the Game
      "51"             // 5 is no number of players; 1 is
      "Anx\x7fn\r"     // the name, its last letter rubbed out and typed again
      "yn"             // the computer plays, with a number of its own
      "12\r"           // too short: the field again
      "123\r159\r195\r"
      " "              // the computer's turn
      "qn"             // q is no answer; no other round
      " "              // the scoreboard
      "\x1b[A\ry";     // Up, Enter: the quit, and yes
  const PlainRun run = RunWithScript(ZIFFERON_BINARY, {"--lines", "--mute"}, FixedClock, script);
  EXPECT_TRUE(EndedWith(run, 0)) << "wait status " << run.waitStatus;
  EXPECT_EQ(run.standardError, "");
  const std::string transcript = FileText(ZIFFERON_LINES_TRANSCRIPT);
  ASSERT_FALSE(transcript.empty()) << "no transcript at " << ZIFFERON_LINES_TRANSCRIPT;
  EXPECT_EQ(run.standardOutput, transcript) << "first difference: " << FirstDifference(transcript, run.standardOutput);
}

TEST(LinesGame, TheProgramEndsWhereTheScriptEnds) {
  struct Case {
    const char* name;
    const char* script;
    const char* lastLine;  // the last said
  };
  const Case cases[] = {
      {"no input at all", "", "Press any key to continue..."},
      {"in the menu", " ", "Quit the Program"},
      {"in a field, a line's end the Enter key", " \r1\nAnn", "[Ann]"},
      {"an Esc at the very end clears the field", " \r1\nAnn\x1b", "[ ]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlainRun run = RunWithScript(ZIFFERON_BINARY, {"--lines", "--mute"}, FixedClock, c.script);
    EXPECT_TRUE(EndedWith(run, 0)) << "wait status " << run.waitStatus;
    const std::string& said = run.standardOutput;
    ASSERT_FALSE(said.empty());
    ASSERT_EQ(said.back(), '\n');
    const std::size_t lastStart = said.rfind('\n', said.size() - 2);
    EXPECT_EQ(said.substr(lastStart == std::string::npos ? 0 : lastStart + 1), std::string(c.lastLine) + "\n");
  }
}

// What the program wrote to the terminal is lines of text and nothing
// else: no escape, no control character but the line ends.
void ExpectPlainText(const std::string& output) {
  for (std::size_t i = 0; i < output.size(); ++i) {
    const auto byte = static_cast<unsigned char>(output[i]);
    if (byte < 0x20 && byte != '\r' && byte != '\n') {
      ADD_FAILURE() << "control byte " << static_cast<int>(byte) << " at " << i << " after \""
                    << output.substr(i < 30 ? 0 : i - 30, i < 30 ? i : 30) << "\"";
      return;
    }
  }
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

bool Said(PtySession& session, const std::string& text) {
  return session.WaitUntil([&] { return session.Output().find(text) != std::string::npos; }, TimeoutSeconds);
}

TEST(LinesTerminal, PlainTextKeysOneByOneAndTheTerminalBackOnEveryWayOut) {
  struct Way {
    const char* name;
    int signalNumber;  // 0: the game's own quit
    const char* typed;  // what the user types for it, or nullptr to kill(2) it
  };
  const Way ways[] = {
      {"the quit", 0, "y"},
      {"Ctrl+C", SIGINT, "\x03"},
      {"SIGTERM", SIGTERM, nullptr},
      {"SIGHUP", SIGHUP, nullptr},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    PtySession::Options options = Terminal(25, 80);
    options.arguments = {"--lines", "--mute"};
    PtySession session(ZIFFERON_BINARY, options);
    ASSERT_TRUE(Said(session, "Press any key to continue..."));
    const termios modes = session.LineModes();
    EXPECT_FALSE(modes.c_lflag & ICANON) << "keys wait for a line's end";
    EXPECT_FALSE(modes.c_lflag & ECHO) << "keys are echoed";
    EXPECT_TRUE(modes.c_lflag & ISIG) << "Ctrl+C is no interrupt";
    session.WriteInput(" ");
    ASSERT_TRUE(Said(session, "Quit the Program"));
    // F2 reads the whole screen again, the header with it.
    session.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
    ASSERT_TRUE(session.WaitUntil([&] { return Occurrences(session.Output(), "Zifferon! v1.5") == 2; },
                                  TimeoutSeconds))
        << session.Output();
    // The cursor key as the terminal sends it in the modes the program
    // left alone.
    session.PressKey(VTERM_KEY_UP);
    ASSERT_TRUE(Said(session, "[Quit the Program]"));
    session.WriteInput("\r");
    ASSERT_TRUE(Said(session, "Are you sure? y/n"));
    if (way.typed != nullptr) {
      session.WriteInput(way.typed);
    } else {
      session.SendSignal(way.signalNumber);
    }
    const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
    ASSERT_TRUE(status.has_value()) << "still running";
    if (way.signalNumber == 0) {
      EXPECT_TRUE(EndedNormally(status, 0)) << "wait status " << *status;
    } else {
      EXPECT_TRUE(EndedBySignal(status, way.signalNumber)) << "wait status " << *status;
    }
    ExpectModesRestored(session);
    ExpectPlainText(session.Output());
  }
}

}  // namespace
}  // namespace PtyTest
