// Whole games, from the program's start through the scoreboard and back to
// the main menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "computer/computer.h"
#include "game/game.h"
#include "support/play_helpers.h"
#include "screen/console.h"
#include "support/game_test.h"

namespace {

using GamePlay::SolveAtAttempt;
using Hosts::MouseSetup;
using Testing::Ended;
using namespace Zifferon;

// The script of a whole run, from the program's start. Every Replay plays it
// on a fresh machine; as the clock is the host's, the seed and so every draw
// are the same each time, and a test can read a hidden number at one replay
// and type it at the next.
class WholeGameTest : public Testing::GameTest {
 protected:
  MouseSetup mouse = MouseSetup::None;

  void Then(const std::string& keys) {
    script.push_back([keys](Hosts::HeadlessHost& to) { to.Keys(keys); });
  }
  void ThenClick(int row, int column) {
    script.push_back([row, column](Hosts::HeadlessHost& to) { to.Click(row, column); });
  }
  void Forget() { script.clear(); }
  Ended Replay() {
    Restart(mouse);
    for (const auto& step : script) step(Host());
    return RunProgram();
  }
  // Replays up to the current player's first guess, then solves at the
  // given attempt, or misses fifteen times for 0.
  std::string Play(int attempt) {
    EXPECT_EQ(Replay(), Ended::ScriptSpent);
    EXPECT_EQ(Game.AttemptNumber, 1) << "not at a player's first guess";
    const std::string hidden = Game.HiddenNumber;
    Then(attempt > 0 ? SolveAtAttempt(hidden, attempt) : GamePlay::MissFifteenTimes(hidden));
    return hidden;
  }
  void ExpectMainMenu() {
    EXPECT_EQ(Text(10, 32, 13), "Play the Game");
    EXPECT_EQ(Bg(10, 32), 7);
    EXPECT_TRUE(Game.PlayerNames.empty());
    EXPECT_TRUE(Game.PlayerTotals.empty());
    EXPECT_FALSE(Game.SameNumber);
  }

 private:
  std::vector<std::function<void(Hosts::HeadlessHost&)>> script;
};

TEST_F(WholeGameTest, OnePlayerAgainstTheComputerOnTheSameNumber) {
  Then(" \r" "1" "Ann\r" "y" "y");
  const std::string hidden = Play(4);
  Then(" ");  // "Press any key..." before the computer's turn
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  EXPECT_EQ(Text(25, 61, 19), "Another Round?  y/n");
  EXPECT_EQ(Text(22, 6, 3), hidden);
  EXPECT_EQ(Text(22, 67, 3), hidden);
  EXPECT_EQ(Text(3, 68, 3), "Me!");
  EXPECT_EQ(Text(25, 30, 13), std::string(13, ' '));
  EXPECT_EQ(Game.PlayerTotals[1], 4);
  const int computerTotal = Game.ComputerTotal;
  EXPECT_EQ(computerTotal, Game.AttemptNumber);
  EXPECT_EQ(Text(4 + computerTotal, 68, 7), hidden + " 3 3");

  Then("N");
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  EXPECT_EQ(Text(9, 7, 3), "Ann");
  EXPECT_EQ(Text(15, 7, 6), " 70.00");
  EXPECT_EQ(Text(9, 68, 3), "Me!");
  EXPECT_EQ(Text(15, 68, 6), FormatUsing("###.##", {110.0 - 10 * computerTotal}));
  EXPECT_EQ(Text(19, 5, 23), "Total Games Played:  1 ");
  EXPECT_EQ(Text(19, 51, 27), "Total Rounds This Game:  1 ");

  Then(" ");
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  ExpectMainMenu();
  EXPECT_EQ(Game.GameNumber, 1);
}

TEST_F(WholeGameTest, FourPlayersWithoutTheComputerThenAFreshGame) {
  Then(" \r" "4" "Ann\rBob\rCy\rDee\r" "n");
  for (int k = 1; k <= 4; ++k) {
    Play(k);
    if (k < 4) Then(" ");
  }
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  // No pause after the last player: the round ends at once.
  EXPECT_EQ(Text(25, 61, 19), "Another Round?  y/n");
  EXPECT_EQ(Text(25, 30, 13), "Player 4 of 4");
  EXPECT_EQ(Game.PlayerTotals, (std::vector<int>{0, 1, 2, 3, 4}));

  Then("y");
  for (int k = 1; k <= 4; ++k) {
    Play(1);
    if (k < 4) Then(" ");
  }
  Then("n");
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  const char* const names[] = {"Ann", "Bob", "Cy", "Dee"};
  const char* const scores[] = {"100.00", " 95.00", " 90.00", " 85.00"};
  for (int k = 1; k <= 4; ++k) {
    const int c = 7 + 15 * (k - 1);
    EXPECT_EQ(Text(9, c, 3), std::string(names[k - 1]).append(3 - std::string(names[k - 1]).size(), ' ')) << k;
    EXPECT_EQ(Text(15, c, 6), scores[k - 1]) << k;
    EXPECT_EQ(Char(10, c - 2), 201) << k;
  }
  EXPECT_EQ(Text(9, 68, 3), "   ");  // no "Me!" box
  EXPECT_EQ(Char(10, 66), ' ');
  EXPECT_EQ(Text(19, 51, 27), "Total Rounds This Game:  2 ");

  // The second game: one player, none of the first game's names or totals.
  Then(" " "\r" "1" "Eve\r" "n");
  Play(1);
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  EXPECT_EQ(Text(25, 2, 7), "Game 2 ");
  EXPECT_EQ(Text(25, 15, 8), "Round 1 ");
  Then("n");
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  EXPECT_EQ(Text(19, 5, 23), "Total Games Played:  2 ");
  EXPECT_EQ(Text(19, 51, 27), "Total Rounds This Game:  1 ");
  EXPECT_EQ(Text(9, 7, 3), "Eve");
  EXPECT_EQ(Text(15, 7, 6), "100.00");
  EXPECT_EQ(Text(9, 22, 3), "   ");
  EXPECT_EQ(Char(10, 20), ' ');
  Then(" ");
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  ExpectMainMenu();
}

TEST_F(WholeGameTest, ScoreboardAveragesTheRoundsOfTheGame) {
  struct Case {
    std::vector<int> attempts;  // per round; 0 for a turn not solved
    const char* score;
  };
  const Case cases[] = {
      {{4}, " 70.00"},
      {{1}, "100.00"},
      {{3, 4, 3}, " 76.67"},
      {{0, 0}, "-40.00"},
  };
  for (const Case& c : cases) {
    Forget();
    Then(" \r" "1" "Ann\r" "n");
    int total = 0;
    for (std::size_t round = 0; round < c.attempts.size(); ++round) {
      Play(c.attempts[round]);
      total += c.attempts[round] > 0 ? c.attempts[round] : 15;
      Then(round + 1 < c.attempts.size() ? "Y" : "n");
    }
    ASSERT_EQ(Replay(), Ended::ScriptSpent) << c.score;
    EXPECT_EQ(Text(15, 7, 6), c.score);
    EXPECT_EQ(Game.PlayerTotals[1], total) << c.score;
    EXPECT_EQ(Game.RoundNumber, static_cast<int>(c.attempts.size())) << c.score;
    EXPECT_EQ(Text(25, 34, 16), "Press any key...") << c.score;
  }
}

TEST_F(WholeGameTest, PlayedWithTheMouse) {
  mouse = MouseSetup::Mouse;
  Then("y");            // use the mouse
  ThenClick(25, 10);    // "Press any key to continue... "
  ThenClick(10, 40);    // "Play the Game"
  ThenClick(15, 35);    // one player
  Then("Ann\r");
  ThenClick(20, 64);    // "Can I play, too?" n
  Play(1);
  ThenClick(25, 77);    // another round
  Play(2);
  ThenClick(25, 78);    // the slash: no answer
  ThenClick(25, 79);    // n
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  EXPECT_EQ(Text(15, 7, 6), " 95.00");
  EXPECT_EQ(Text(9, 68, 3), "   ");
  ThenClick(25, 40);
  ASSERT_EQ(Replay(), Ended::ScriptSpent);
  ExpectMainMenu();
}

}  // namespace
