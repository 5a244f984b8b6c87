// The computer's turn in its "Me!" column.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "game/game.h"
#include "support/play_helpers.h"
#include "screen/console.h"
#include "support/game_test.h"

namespace {

using GamePlay::TonesOf;
using Hosts::MouseSetup;
using Testing::Ended;
using namespace Zifferon;

class ComputerTurnTest : public Testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Prepare();
  }
  // A round whose human player has finished: the label the computer erases
  // is on the screen.
  void Prepare() {
    GamePlay::StartGame({"", "Ann"}, true);
    Game.ComputerTotal = 5;
    Locate(25, 2);
    PrintText("Game 1      Round 1        Player 1 of 1");
  }
};

TEST_F(ComputerTurnTest, EveryGuessIsConsistentWithTheCountsBeforeIt) {
  for (int seed = 1; seed <= 40; ++seed) {
    Restart(MouseSetup::None);
    Prepare();
    Randomize(seed);
    Game.SameNumber = true;
    BuildCandidates();
    Game.HiddenNumber = Computer.CandidateList[static_cast<std::size_t>(seed * 53 % 720 + 1)];
    const std::string hidden = Game.HiddenNumber;
    ASSERT_EQ(Run(PlayComputerTurn), Ended::Returned) << seed;
    EXPECT_EQ(Game.HiddenNumber, hidden) << seed;  // the same number is not drawn anew

    const int attempts = Game.AttemptNumber;
    ASSERT_GE(attempts, 1) << seed;
    ASSERT_LE(attempts, 15) << seed;
    std::vector<std::string> guesses;
    std::vector<GuessCounts> scores;
    for (int n = 1; n <= attempts; ++n) {
      const int row = 4 + n;
      const std::string guess = Text(row, 68, 3);
      const GuessCounts counts = CompareNumbers(guess, hidden);
      EXPECT_EQ(Text(row, 72, 3), FormatUsing("# #", {double(counts.digitsPresent), double(counts.inPosition)}))
          << seed << " attempt " << n;
      EXPECT_EQ(Fg(row, 68), 2) << seed;
      EXPECT_EQ(Bg(row, 70), 0) << seed;
      EXPECT_EQ(Fg(row, 72), 12) << seed;
      // A live candidate: it would have scored every earlier guess as it was.
      for (std::size_t e = 0; e < guesses.size(); ++e)
        EXPECT_EQ(CompareNumbers(guesses[e], guess), scores[e]) << seed << " attempt " << n << " " << guess;
      guesses.push_back(guess);
      scores.push_back(counts);
    }
    EXPECT_EQ(guesses.back(), hidden) << seed;
    EXPECT_EQ(Text(4 + attempts + 1, 68, 7), attempts < 15 ? "       " : std::string(7, '\xCD')) << seed;

    EXPECT_EQ(Game.ComputerTotal, 5 + attempts) << seed;
    EXPECT_EQ(Game.TurnColumn, 68) << seed;
    EXPECT_EQ(Game.AttemptRow, 4 + attempts) << seed;
    const std::string label = "Attempt" + FormatNumber(attempts);
    EXPECT_EQ(Text(21, 67, static_cast<int>(label.size())), label) << seed;
    EXPECT_EQ(Fg(21, 67), 3) << seed;
    EXPECT_EQ(Text(22, 67, 3), hidden) << seed;
    EXPECT_EQ(Fg(22, 67), 14) << seed;
    EXPECT_EQ(Text(23, 67, 10), std::string(10, ' ')) << seed;  // no result message
    // A fanfare first, a click for every attempt, the beep at the end.
    ASSERT_GE(Host().Tones().size(), 3u);
    EXPECT_EQ(Host().Tones()[0].frequencyHz, 800);
    EXPECT_EQ(Host().Tones()[2].frequencyHz, 800);
    EXPECT_EQ(TonesOf(Host(), 400), attempts) << seed;
    EXPECT_EQ(Host().Bells(), 1) << seed;
    EXPECT_EQ(TonesOf(Host(), 150), 0) << seed;
  }
}

// The search is seen at a period PC's pace: every draw of an index takes the
// PC's processor a millisecond, and the turn lasts as long as its draws.
TEST_F(ComputerTurnTest, ATurnTakesThePcTheTimeItsDrawsCost) {
  constexpr int Turns = 30;
  double turnsSeconds = 0;
  for (int seed = 1; seed <= Turns; ++seed) {
    Restart(MouseSetup::None);
    Prepare();
    Randomize(seed);
    Game.SameNumber = true;
    Game.HiddenNumber = "503";
    const double startSeconds = Host().MonotonicSeconds();
    const double workedBefore = Machine().processor.WorkedSeconds();
    ASSERT_EQ(Run(PlayComputerTurn), Ended::Returned) << seed;
    const double seconds = Host().MonotonicSeconds() - startSeconds;
    const double worked = Machine().processor.WorkedSeconds() - workedBefore;
    // A millisecond a draw; the last picks of a turn draw hundreds.
    const double draws = worked / Pc::Processor::PeriodDrawSeconds;
    EXPECT_NEAR(draws, std::round(draws), 1e-6) << seed;
    EXPECT_GE(draws, Game.AttemptNumber) << seed;
    // What is left of the last frame is not waited for.
    EXPECT_NEAR(seconds, worked, Machine().processor.PaidFrameSeconds()) << seed;
    turnsSeconds += seconds;
  }
  // Some turns end early, some draw thousands: on average well under a
  // second to a few.
  const double averageSeconds = turnsSeconds / Turns;
  EXPECT_GT(averageSeconds, 0.3);
  EXPECT_LT(averageSeconds, 3.0);

  // With --fast the same turn takes no time at all.
  Restart(MouseSetup::None);
  Prepare();
  Machine().processor.drawSeconds = 0;
  Randomize(1);
  Game.SameNumber = true;
  Game.HiddenNumber = "503";
  const double startSeconds = Host().MonotonicSeconds();
  ASSERT_EQ(Run(PlayComputerTurn), Ended::Returned);
  EXPECT_EQ(Host().MonotonicSeconds(), startSeconds);
}

TEST_F(ComputerTurnTest, ColumnStandsRightOfTheHumanPlayers) {
  Game.SameNumber = true;
  Game.HiddenNumber = "503";
  ASSERT_EQ(Run(PlayComputerTurn), Ended::Returned);
  EXPECT_EQ(Text(3, 68, 3), "Me!");
  EXPECT_EQ(Fg(3, 68), 11);
  EXPECT_EQ(Char(4, 66), 201);
  EXPECT_EQ(Char(4, 76), 187);
  EXPECT_EQ(Char(20, 66), 200);
  EXPECT_EQ(Char(20, 76), 188);
  EXPECT_EQ(Char(12, 76), 186);
  EXPECT_EQ(Fg(4, 66), 5);
  EXPECT_EQ(Text(25, 30, 13), std::string(13, ' '));  // "Player 1 of 1" is gone
  EXPECT_EQ(Text(25, 2, 4), "Game");
  EXPECT_EQ(Text(25, 14, 5), "Round");
}

TEST_F(ComputerTurnTest, DrawsItsOwnNumberUnlessItPlaysTheSameOne) {
  Game.SameNumber = false;
  Game.HiddenNumber = "503";
  const std::string own = GamePlay::SeedAndForesee(9, 1)[0];
  ASSERT_NE(own, "503");
  ASSERT_EQ(Run(PlayComputerTurn), Ended::Returned);
  EXPECT_EQ(Game.HiddenNumber, own);
  EXPECT_EQ(Text(22, 67, 3), own);
}

TEST_F(ComputerTurnTest, FirstGuessSolvedEndsWithoutAStrikePass) {
  // The first index a seed draws, made the number to find.
  Randomize(21);
  const int first = RandomInt(1, CandidateCount);
  BuildCandidates();
  Game.HiddenNumber = Computer.CandidateList[static_cast<std::size_t>(first)];
  Game.SameNumber = true;
  Randomize(21);
  ASSERT_EQ(Run(PlayComputerTurn), Ended::Returned);
  EXPECT_EQ(Game.AttemptNumber, 1);
  EXPECT_EQ(Game.ComputerTotal, 6);
  EXPECT_EQ(Host().Bells(), 1);
  EXPECT_EQ(Text(5, 68, 7), Game.HiddenNumber + " 3 3");
  EXPECT_EQ(Text(21, 67, 10), "Attempt 1 ");
  int live = 0;
  for (int i = 1; i <= CandidateCount; ++i)
    live += Computer.CandidateList[static_cast<std::size_t>(i)] != StrikeMark ? 1 : 0;
  EXPECT_EQ(live, CandidateCount);
}

}  // namespace
