// The built program's plain lines (--lines): scripted games through a pipe
// said as their transcripts (a whole game, four players and the computer,
// a field's editing and the refusals, the listener's keys), the script's
// end as the program's, and in a terminal no escape sequence, keys one by
// one without echo, the cursor after the question at every wait, the
// listener's keys kept from the game, and the terminal given back on every
// way out.
//
// ZIFFERON_WRITE_TRANSCRIPTS=1 writes what the program says into the
// transcripts instead of comparing, for a change of wording (read them
// before committing).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pty/plain_run.h"
#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

// The listener's keys as a terminal sends them.
constexpr const char* F1 = "\x1bOP";
constexpr const char* F2 = "\x1bOQ";
constexpr const char* F3 = "\x1bOR";
constexpr const char* F4 = "\x1bOS";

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

// Fifteen guesses that do not solve (the numbers of this clock have no 1).
std::string Unsolved() {
  std::string keys;
  for (int i = 0; i < 15; ++i) keys += "123\r";
  return keys;
}


TEST(LinesGame, ScriptedGamesAreSaidAsTheirTranscripts) {
  struct Case {
    const char* transcript;  // in tests/fixtures/lines
    std::vector<std::string> arguments;
    std::string script;
  };
  const Case cases[] = {
      // Every key the game waits for, one each: the instructions and back,
      // a game of Ann and the computer with a name corrected and a guess
      // too short, the scoreboard, and the quit.
      {"one_game.txt",
       {},
       " "             // the title
       "\x1b[B\r"      // Down, Enter: the instructions
       "x"             // back to the menu
       "\r"            // Play the Game
       "51"            // 5 is no number of players; 1 is
       "Anx\x7fn\r"    // the name, its last letter rubbed out and typed again
       "yn"            // the computer plays, with a number of its own
       "12\r"          // too short: the field again
       "123\r159\r195\r"
       " "             // the computer's turn
       "qn"            // q is no answer; no other round
       " "             // the scoreboard
       "\x1b[A\ry"},   // Up, Enter: the quit, and yes
      // The same game in the longer wording.
      {"one_game_verbose.txt",
       {"--lines=verbose"},
       " \x1b[B\rx\r51Anx\x7fn\ryn12\r123\r159\r195\r qn \x1b[A\ry"},
      // Four players, each turn ending another way, and the computer: the
      // turns announced, the round's ends, the scoreboard by player.
      {"four_players.txt",
       {},
       " \r4Ann\rBob\rCy\rDi\ry"
       "195\r "                 // Ann solves at once
       + Unsolved() + " "        // Bob does not
       + "123\r429\r "          // Cy at the second
       + "347\r "                // Di at once; then the computer
       + "n "},
      // The fields' keys, and every refusal: what the reader's echo of a
      // key cannot tell, and why the same question comes again.
      {"fields_and_refusals.txt",
       {},
       " \r"
       "7"                          // no number of players
       "1"
       "\r"                         // a name is needed
       "Anb\x1b[D\x1b[D\x1b[H\x1b[D"  // Left, Left, Home, and Left at the start
       "\x1b[F\x1b[2~x\x1b[2~"       // End, Ins, x inserted, Ins again
       "\x1b[H\x1b[3~\x7f\x1b[C\x7f"  // Home, Del, Backspace at the start, Right, Backspace
       "\x1b\x1b[Cq\r"              // Esc clears; q is the name
       "x"                          // y or n
       "n"
       "\r12\rab\r011\r"            // an empty guess, too short, no number, too small
       "1234\r"},                   // a fourth digit replaces the third
      // The listener's keys at each kind of wait; none reaches the game.
      {"listener_keys.txt",
       {},
       std::string(F1) + " " + F1 + F2 + "\r" + F1 + "1" + F1 + "Ann?\r" + F1 + "n" + F1 + F4 + "123\r" + F3 +
           F4 + F2 + "?"},
  };
  const bool write = std::getenv("ZIFFERON_WRITE_TRANSCRIPTS") != nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transcript);
    std::vector<std::string> arguments = c.arguments.empty() ? std::vector<std::string>{"--lines"} : c.arguments;
    arguments.push_back("--mute");
    const PlainRun run = RunWithScript(ZIFFERON_BINARY, arguments, FixedClock, c.script);
    EXPECT_TRUE(EndedWith(run, 0)) << "wait status " << run.waitStatus;
    EXPECT_EQ(run.standardError, "");
    const std::string path = std::string(ZIFFERON_LINES_TRANSCRIPTS) + "/" + c.transcript;
    if (write) {
      std::ofstream(path, std::ios::binary) << run.standardOutput;
      continue;
    }
    const std::string transcript = FileText(path);
    ASSERT_FALSE(transcript.empty()) << "no transcript at " << path;
    EXPECT_EQ(run.standardOutput, transcript) << "first difference: " << FirstDifference(transcript, run.standardOutput);
  }
}

TEST(LinesGame, TheProgramEndsWhereTheScriptEnds) {
  struct Case {
    const char* name;
    std::string script;
    const char* lastLine;  // the last said
    const char* alsoSaid = "";
  };
  const Case cases[] = {
      {"no input at all", "", "Press any key."},
      {"in the menu", " ", "Play the Game, 1 of 3"},
      {"in a field, a line's end the Enter key", " \r1\nAnn", "Name of player 1: Ann"},
      {"an Esc at the very end clears the field", " \r1\nAnn\x1b", "Name of player 1: "},
      {"F2 is the listener's: the title waits on", F2, "Press any key.", "Zifferon! v1.5\nPress any key.\n"},
      {"F2 says an empty field", std::string(" \r1") + F2, "Name of player 1: ", "Name of player 1, empty\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlainRun run = RunWithScript(ZIFFERON_BINARY, {"--lines", "--mute"}, FixedClock, c.script);
    EXPECT_TRUE(EndedWith(run, 0)) << "wait status " << run.waitStatus;
    const std::string& said = run.standardOutput;
    EXPECT_NE(said.find(c.alsoSaid), std::string::npos) << said;
    ASSERT_FALSE(said.empty());
    ASSERT_EQ(said.back(), '\n');
    const std::size_t lastStart = said.rfind('\n', said.size() - 2);
    EXPECT_EQ(said.substr(lastStart == std::string::npos ? 0 : lastStart + 1), std::string(c.lastLine) + "\n");
  }
}

TEST(LinesGame, ARefusedKeyIsToldWhyAndTheQuestionAskedAgain) {
  const std::string toTheGuess = " \r1Ann\rn";
  struct Case {
    const char* name;
    std::string script;
    const char* said;  // the end of what was said
  };
  const Case cases[] = {
      {"a key the menu does not take", " x", "Up, Down, Enter\nPlay the Game, 1 of 3\n"},
      {"7 players", " \r7", "1 to 4\nHow many players? \n"},
      {"a letter for the players", " \ra", "1 to 4\nHow many players? \n"},
      {"an empty name", " \r1\r", "a name is needed\nName of player 1: \n"},
      {"neither y nor n", " \r1Ann\rx", "y or n\nCan I play, too? \n"},
      {"an empty guess", toTheGuess + "\r", "3 digits, no digit twice\nGuess 1: \n"},
      {"a guess too short", toTheGuess + "12\r", "3 digits, no digit twice\nGuess 1: \n"},
      {"a guess of letters", toTheGuess + "abc\r", "3 digits, no digit twice\nGuess 1: \n"},
      {"a guess too small", toTheGuess + "011\r", "3 digits, no digit twice\nGuess 1: \n"},
      {"a guess taken: no refusal", toTheGuess + "012\r", "in place\nGuess 2: \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlainRun run = RunWithScript(ZIFFERON_BINARY, {"--lines", "--mute"}, FixedClock, c.script);
    const std::string& said = run.standardOutput;
    const std::string wanted = c.said;
    ASSERT_GE(said.size(), wanted.size()) << said;
    EXPECT_EQ(said.substr(said.size() - wanted.size()), wanted) << said;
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
    ASSERT_TRUE(Said(session, "Press any key."));
    const termios modes = session.LineModes();
    EXPECT_FALSE(modes.c_lflag & ICANON) << "keys wait for a line's end";
    EXPECT_FALSE(modes.c_lflag & ECHO) << "keys are echoed";
    EXPECT_TRUE(modes.c_lflag & ISIG) << "Ctrl+C is no interrupt";
    session.WriteInput(" ");
    ASSERT_TRUE(Said(session, "Play the Game, 1 of 3"));
    // F2 reads the whole screen again, the header with it.
    session.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
    ASSERT_TRUE(session.WaitUntil([&] { return Occurrences(session.Output(), "Zifferon! v1.5") == 2; },
                                  TimeoutSeconds))
        << session.Output();
    // The cursor key as the terminal sends it in the modes the program
    // left alone.
    session.PressKey(VTERM_KEY_UP);
    ASSERT_TRUE(Said(session, "Quit the Program, 3 of 3"));
    session.WriteInput("\r");
    ASSERT_TRUE(Said(session, "Quit: are you sure? "));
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

// What the program wrote last, after its last line end.
std::string LastLine(const std::string& output) {
  const std::size_t end = output.rfind('\n');
  return end == std::string::npos ? output : output.substr(end + 1);
}

TEST(LinesTerminal, AtEveryWaitTheCursorStandsAfterTheQuestionAndTheListenersKeysStayTheirs) {
  PtySession::Options options = Terminal(25, 80, FixedClock);
  options.arguments = {"--lines", "--mute"};
  PtySession session(ZIFFERON_BINARY, options);
  // The cursor stands behind the question, on its line, as a braille
  // display and a reader that follows the cursor show it.
  const auto cursorAfter = [&](const std::string& question) {
    SCOPED_TRACE(question);
    ASSERT_TRUE(session.WaitUntil([&] { return LastLine(session.Output()) == question; }, TimeoutSeconds))
        << session.Output();
    const auto [row, column] = session.CursorRowAndColumn();
    EXPECT_EQ(column, static_cast<int>(question.size()) + 1);
    EXPECT_EQ(session.TextAt(row, 1, static_cast<int>(question.size())), question);
  };
  cursorAfter("Press any key.");
  // F2 and F1 at the title: the title goes on waiting, so nothing of the
  // menu comes before the help.
  session.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(2)));
  ASSERT_TRUE(session.WaitUntil([&] { return Occurrences(session.Output(), "Zifferon! v1.5") == 2; },
                                TimeoutSeconds));
  cursorAfter("Press any key.");
  session.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));
  ASSERT_TRUE(Said(session, "Any key goes on."));
  EXPECT_EQ(session.Output().find("Menu:"), std::string::npos) << session.Output();
  cursorAfter("Press any key.");
  session.WriteInput(" ");
  cursorAfter("Play the Game, 1 of 3");
  session.WriteInput("\r");
  cursorAfter("How many players? ");
  session.WriteInput("1");
  cursorAfter("Name of player 1: ");
  session.WriteInput("A");
  cursorAfter("Name of player 1: A");
  session.WriteInput("\x7f");
  cursorAfter("Name of player 1: ");
  EXPECT_NE(session.Output().find("deleted A"), std::string::npos) << session.Output();
  session.WriteInput("Bo\r");
  cursorAfter("Can I play, too? ");
  session.WriteInput("n");
  cursorAfter("Guess 1: ");
  session.WriteInput("\x03");
  ASSERT_TRUE(session.WaitForExit(TimeoutSeconds).has_value());
}

}  // namespace
}  // namespace PtyTest
