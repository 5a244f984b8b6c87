// A game ended from outside (killed, hung up, terminated) at a name field,
// in a guess or at the scoreboard comes back at the next start as it
// stood, with the same hidden number; one the player ended (the quit,
// Ctrl+C) does not.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "pty/game_steps.h"
#include "pty/plain_run.h"
#include "pty/pty_session.h"
#include "pty/session_helpers.h"
#include "support/private_state_home.h"

namespace PtyTest {
namespace {

enum class Place { NameField, Guess, Scoreboard };

const char* NameOf(Place place) {
  switch (place) {
    case Place::NameField: return "AtANameField";
    case Place::Guess: return "InAGuess";
    case Place::Scoreboard: return "AtTheScoreboard";
  }
  return "";
}

// The game's journal in a folder of this test's own.
PtySession::Options InFolder(const std::string& name) {
  return Terminal(25, 80, {"XDG_STATE_HOME=" + Testing::privateStateHome.Folder() + "/" + name});
}

// Ann alone, without the computer, to her first guess field.
void ToTheFirstGuess(PtySession& session) {
  GoToMainMenu(session);
  StartGame(session, 1);
  EnterNames(session, {"Ann"});
  WaitForPcText(session, {}, 20, 44, "Can I play, too?  y/n");
  session.WriteInput("n");
  WaitForGuessField(session, PlayerColumn(1), 1);
}

// The counts a guess scores against a hidden number: digits present, in
// position.
std::string Counts(const std::string& guess, const std::string& hidden) {
  int present = 0;
  int inPosition = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (hidden.find(guess[i]) != std::string::npos) ++present;
    if (hidden[i] == guess[i]) ++inPosition;
  }
  return std::to_string(present) + " " + std::to_string(inPosition);
}

class ResumeTest : public testing::TestWithParam<std::tuple<int, Place>> {};

TEST_P(ResumeTest, TheGameComesBackAsItStood) {
  const auto [signalNumber, place] = GetParam();
  const std::string folder = std::string(NameOf(place)) + std::to_string(signalNumber);
  std::vector<std::string> before;
  {
    PtySession session(ZIFFERON_BINARY, InFolder(folder));
    if (place == Place::NameField) {
      GoToMainMenu(session);
      StartGame(session, 2);
      EnterNames(session, {"Ann"});
      ASSERT_TRUE(session.WaitUntil([&] { return FieldOpenAt(session, {}, 19, 42); }, TimeoutSeconds));
      session.WriteInput("Bo");
      WaitForPcText(session, {}, 19, 42, "Bo");
    } else {
      ToTheFirstGuess(session);
      if (HasFatalFailure()) return;
      session.WriteInput("123\r");
      WaitForGuessField(session, PlayerColumn(1), 2);
      if (place == Place::Scoreboard) {
        for (int attempt = 2; attempt <= MaxAttempts; ++attempt) {
          WaitForGuessField(session, PlayerColumn(1), attempt);
          if (HasFatalFailure()) return;
          session.WriteInput("999\r");
        }
        WaitForPcText(session, {}, 25, 61, "Another Round?");
        session.WriteInput("n");
        WaitForPcText(session, {}, 7, 31, "S c o r e b o a r d");
      }
    }
    if (HasFatalFailure()) return;
    session.WaitForQuiet(0.3, TimeoutSeconds);
    before = ScreenTexts(session);
    session.SendSignal(signalNumber);
    EXPECT_TRUE(EndedBySignal(session.WaitForExit(TimeoutSeconds), signalNumber));
  }
  PtySession session(ZIFFERON_BINARY, InFolder(folder));
  ASSERT_TRUE(session.WaitUntil([&] { return ScreenTexts(session) == before; }, TimeoutSeconds))
      << "the screen before:\n" << testing::PrintToString(before) << "\nafter:\n"
      << testing::PrintToString(ScreenTexts(session));
  switch (place) {
    case Place::NameField:
      // The name goes on where it stood.
      EXPECT_TRUE(FieldOpenAt(session, {}, 19, 44));
      session.WriteInput("b\r");
      WaitForPcText(session, {}, 19, 42, "Bob");
      WaitForPcText(session, {}, 21, 44, "Can I play, too?  y/n");
      break;
    case Place::Guess: {
      // The turn played to its end shows the hidden number: the one the
      // first guess was scored against before the end.
      const std::string firstScore = session.TextAt(5, PlayerColumn(1), 7);
      for (int attempt = 2; attempt <= MaxAttempts; ++attempt) {
        WaitForGuessField(session, PlayerColumn(1), attempt);
        if (HasFatalFailure()) return;
        session.WriteInput("999\r");
      }
      WaitForPcText(session, {}, 23, PlayerColumn(1) - 1, "Oh, well...");
      const std::string hidden = session.TextAt(22, PlayerColumn(1) - 1, 3);
      EXPECT_EQ(firstScore, "123 " + Counts("123", hidden)) << "hidden " << hidden;
      break;
    }
    case Place::Scoreboard:
      session.WriteInput(" ");
      WaitForFreshMenu(session);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Ended, ResumeTest,
                         testing::Combine(testing::Values(SIGKILL, SIGHUP, SIGTERM),
                                          testing::Values(Place::NameField, Place::Guess, Place::Scoreboard)),
                         [](const testing::TestParamInfo<std::tuple<int, Place>>& test) {
                           const int signalNumber = std::get<0>(test.param);
                           const char* ending = signalNumber == SIGKILL  ? "Killed"
                                                : signalNumber == SIGHUP ? "HungUp"
                                                                         : "Terminated";
                           return std::string(ending) + NameOf(std::get<1>(test.param));
                         });

// Ctrl+C, like the quit, ends the game as the player chose: the next
// start is a new one, and --new is one whatever the journal holds.
TEST(Resume, CtrlCAndNewStartAfresh) {
  for (const bool interrupt : {true, false}) {
    SCOPED_TRACE(interrupt ? "Ctrl+C" : "--new");
    const std::string folder = interrupt ? "interrupted" : "renewed";
    {
      PtySession session(ZIFFERON_BINARY, InFolder(folder));
      ToTheFirstGuess(session);
      if (HasFatalFailure()) return;
      session.SendSignal(interrupt ? SIGINT : SIGHUP);
      session.WaitForExit(TimeoutSeconds);
    }
    PtySession::Options options = InFolder(folder);
    if (!interrupt) options.arguments.push_back("--new");
    PtySession session(ZIFFERON_BINARY, options);
    GoToMainMenu(session);
  }
}

// A journal recorded in the terminal (tests/fixtures/journal: a round of
// Ann against the computer, its last screen as the terminal showed it)
// plays back to the same screen, at once and as it was played.
TEST(Resume, AJournalOfTheTerminalPlaysBackToItsLastScreen) {
  std::ifstream shown(ZIFFERON_JOURNAL_FIXTURE ".txt");
  const std::string expected{std::istreambuf_iterator<char>(shown), {}};
  ASSERT_FALSE(expected.empty());
  const PlainRun run =
      RunWithScript(ZIFFERON_BINARY, {"--script", "--replay", ZIFFERON_JOURNAL_FIXTURE ".journal", "--fast"}, {}, "");
  std::string printed;
  std::string line;
  for (const char c : run.standardOutput + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    line.erase(line.find_last_not_of(' ') + 1);
    printed += line + "\n";
    line.clear();
  }
  EXPECT_EQ(printed.substr(0, expected.size()), expected) << run.standardError;
  // A file that is no journal: a line that says why, and no game.
  const PlainRun refused =
      RunWithScript(ZIFFERON_BINARY, {"--script", "--replay", ZIFFERON_JOURNAL_FIXTURE ".txt"}, {}, "");
  EXPECT_NE(refused.standardError.find("not a journal"), std::string::npos) << refused.standardError;
  EXPECT_EQ(refused.standardOutput, "");
}

// The lines for a screen reader on a terminal keep a journal too: hung up
// at the name, the next start says the screen as it stood.
TEST(Resume, TheLinesComeBackAsTheyStood) {
  PtySession::Options options = InFolder("lines");
  options.arguments = {"--lines", "--mute"};
  const auto said = [](PtySession& session, const std::string& text) {
    return session.WaitUntil([&] { return session.Output().find(text) != std::string::npos; }, TimeoutSeconds);
  };
  {
    PtySession session(ZIFFERON_BINARY, options);
    ASSERT_TRUE(said(session, "Press any key."));
    session.WriteInput(" ");
    ASSERT_TRUE(said(session, "Play the Game, 1 of 3"));
    session.WriteInput("\r");
    ASSERT_TRUE(said(session, "How many players?"));
    session.WriteInput("1");
    ASSERT_TRUE(said(session, "Name of player 1: "));
    session.WriteInput("Bo");
    ASSERT_TRUE(said(session, "Name of player 1: Bo"));
    session.SendSignal(SIGHUP);
    session.WaitForExit(TimeoutSeconds);
  }
  PtySession session(ZIFFERON_BINARY, options);
  ASSERT_TRUE(said(session, "Name of player 1: Bo")) << session.Output();
  EXPECT_EQ(session.Output().find("Press any key."), std::string::npos);
  session.WriteInput("b\r");
  EXPECT_TRUE(said(session, "Can I play, too?"));
}

}  // namespace
}  // namespace PtyTest
