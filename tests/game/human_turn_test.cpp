// The human players' turns on the round screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "support/play_helpers.h"
#include "input/input.h"
#include "screen/console.h"
#include "support/game_test.h"

namespace {

using GamePlay::SolveAtAttempt;
using GamePlay::TonesOf;
using Hosts::MouseSetup;
using Testing::Ended;
using namespace Zifferon;

// Plays the human turns from scripted keys and checks the screen, the sounds and the totals they
// leave. SeedAndForesee seeds the generator and returns the hidden numbers the next run will draw,
// so keys that solve or miss can be prepared beforehand. Because a run uses up those draws, a test
// seeds again before each further run that needs known numbers. A script that ends early stops a
// run at a chosen prompt, where the screen can be examined.
class HumanTurnTest : public Testing::GameTest {
 protected:
  // Formats the expected score just as the column shows it, such as "3 1"; the casts are there
  // because FormatUsing is given its values as doubles.
  std::string Counts(const std::string& guess, const std::string& hidden) {
    const GuessCounts counts = CompareNumbers(guess, hidden);
    return FormatUsing("# #", {static_cast<double>(counts.digitsPresent), static_cast<double>(counts.inPosition)});
  }
};

TEST_F(HumanTurnTest, OnlyThreeCharactersWorthMoreThanElevenMakeAnAttempt) {
  GamePlay::StartGame({"", "Ann"}, false);
  const std::string hidden = GamePlay::SeedAndForesee(1, 1)[0];
  ASSERT_EQ(hidden.find_first_of("x"), std::string::npos);
  // The first accepted guess below must not solve the round. The others cannot, since each repeats
  // a digit or contains a character that is no digit.
  ASSERT_NE(hidden, "012");
  // Each entry breaks one half of the rule or both: "011" has three characters but is worth only
  // 11, "12" is worth enough but is too short, "-99" is negative, and "e12" does not begin with a
  // number.
  Host().Keys("\r" "011\r" "000\r" "7\r" "12\r" "-99\r" "1d1\r" "e12\r");
  ASSERT_EQ(Run(PlayHumanTurns), Ended::ScriptSpent);
  EXPECT_EQ(Game.AttemptNumber, 1);
  EXPECT_EQ(Text(21, 6, 10), "Attempt 1 ");
  EXPECT_EQ(Text(5, 7, 3), "   ");  // the field, offered again empty
  EXPECT_EQ(Bg(5, 7), 7);
  EXPECT_TRUE(Host().Tones().empty());  // no sound for a refused guess

  // Accepted, and scored as the characters typed.
  const std::vector<std::string> accepted = {"012", "112", "999", " 12", "12x", "2e1", "+13"};
  for (const std::string& guess : accepted) Host().Keys(guess + "\r");
  // Seeds again so that the second run draws the same hidden number, on which the expected scores
  // depend.
  GamePlay::SeedAndForesee(1, 1);
  ASSERT_EQ(Run(PlayHumanTurns), Ended::ScriptSpent);
  // Seven guesses were accepted, and the run ended while waiting for the eighth.
  EXPECT_EQ(Game.AttemptNumber, 8);
  EXPECT_EQ(Game.HiddenNumber, hidden);
  for (std::size_t n = 0; n < accepted.size(); ++n) {
    // Attempt 1 stands on row 5, just below the top of the frame, and each further attempt one row
    // lower.
    const int row = 5 + static_cast<int>(n);
    EXPECT_EQ(Text(row, 7, 7), accepted[n] + " " + Counts(accepted[n], hidden)) << accepted[n];
    EXPECT_EQ(Fg(row, 8), 2) << accepted[n];
    EXPECT_EQ(Bg(row, 8), 0) << accepted[n];
    EXPECT_EQ(Fg(row, 11), 12) << accepted[n];
  }
  EXPECT_EQ(Text(21, 6, 10), "Attempt 8 ");
}

TEST_F(HumanTurnTest, TurnEndsSolvedOrAfterFifteenAttempts) {
  struct Case {
    int attempt;  // the attempt that solves, 0 for none
    const char* result;
    int bells;
    int buzzes;
    int total;
  };
  // A solve at attempt 15 and a miss both cost 15, so only the message and the sound tell them
  // apart.
  const Case cases[] = {
      {1, "Very good!", 1, 0, 1},
      {4, "Very good!", 1, 0, 4},
      {15, "Very good!", 1, 0, 15},  // solved at the last attempt
      {0, "Oh, well...", 0, 1, 15},
  };
  for (const Case& c : cases) {
    Restart(MouseSetup::None);
    GamePlay::StartGame({"", "Ann"}, false);
    // A total that is not zero shows that the turn adds to it: solving at attempt 4 must give 11,
    // not 4.
    Game.PlayerTotals[1] = 7;  // from earlier rounds
    const std::string hidden = GamePlay::SeedAndForesee(2, 1)[0];
    Host().Keys(c.attempt > 0 ? SolveAtAttempt(hidden, c.attempt) : GamePlay::MissFifteenTimes(hidden));
    // Alone and without the computer: no pause after the turn.
    ASSERT_EQ(Run(PlayHumanTurns), Ended::Returned) << c.attempt;
    EXPECT_EQ(Game.ResultText, c.result) << c.attempt;
    EXPECT_EQ(Text(23, 6, static_cast<int>(std::string(c.result).size())), c.result) << c.attempt;
    EXPECT_EQ(Fg(23, 6), 6) << c.attempt;
    EXPECT_EQ(Text(22, 6, 3), hidden) << c.attempt;
    EXPECT_EQ(Fg(22, 6), 14) << c.attempt;
    EXPECT_EQ(Game.PlayerTotals[1], 7 + c.total) << c.attempt;
    EXPECT_EQ(Host().Bells(), c.bells) << c.attempt;
    EXPECT_EQ(TonesOf(Host(), 150), c.buzzes) << c.attempt;
    EXPECT_EQ(TonesOf(Host(), 110), c.buzzes) << c.attempt;
    const int attempts = c.attempt > 0 ? c.attempt : 15;
    EXPECT_EQ(Game.AttemptNumber, attempts) << c.attempt;
    const std::string label = "Attempt" + FormatNumber(attempts);
    EXPECT_EQ(Text(21, 6, static_cast<int>(label.size())), label) << c.attempt;
    // The last attempt stands on row 4 + attempts, so the fifteenth is on row 19, directly above
    // the bottom of the frame. Wrong guesses count from 0, which makes 14 the fifteenth.
    EXPECT_EQ(Text(4 + attempts, 7, 3), c.attempt > 0 ? hidden : GamePlay::WrongGuess(hidden, 14)) << c.attempt;
    EXPECT_EQ(Char(20, 5), 200) << c.attempt;  // the frame's bottom stays under the last attempt
    // Num Lock on before every attempt, every toggle off at the end.
    std::vector<std::uint8_t> flags(static_cast<std::size_t>(attempts), 0x20);
    // Four attempts, for example, expect five writes: 0x20 four times, then 0.
    flags.push_back(0);
    EXPECT_EQ(Host().ShiftFlagWrites(), flags) << c.attempt;
  }
}

TEST_F(HumanTurnTest, PressAnyKeyBetweenPlayersAndBeforeTheComputer) {
  GamePlay::StartGame({"", "Ann", "Bob"}, false);
  std::vector<std::string> hidden = GamePlay::SeedAndForesee(3, 2);
  // Only the first player's keys are scripted, so the run stops at the pause before the second.
  Host().Keys(SolveAtAttempt(hidden[0], 2));
  ASSERT_EQ(Run(PlayHumanTurns), Ended::ScriptSpent);
  EXPECT_EQ(Text(25, 64, 16), "Press any key...");
  EXPECT_EQ(Fg(25, 64), 12);
  EXPECT_EQ(Text(25, 30, 13), "Player 1 of 2");
  EXPECT_EQ(Fg(25, 30), 5);

  // No pause after the last player without the computer.
  Game.PlayerTotals = {0, 0, 0};
  hidden = GamePlay::SeedAndForesee(3, 2);
  // The "x" ends the pause between the players. No key follows the last solution, so Returned
  // proves that no second pause came.
  Host().Keys(SolveAtAttempt(hidden[0], 2) + "x" + SolveAtAttempt(hidden[1], 1));
  ASSERT_EQ(Run(PlayHumanTurns), Ended::Returned);
  EXPECT_EQ(Text(25, 64, 16), std::string(16, ' '));
  EXPECT_EQ(Text(25, 30, 13), "Player 2 of 2");  // left for the round end
  EXPECT_EQ(Game.CurrentPlayer, 2);
  // Columns are 15 apart and the first begins at 7, so the second player's is 7 + 15 = 22.
  EXPECT_EQ(Game.TurnColumn, 22);
  EXPECT_EQ(Game.PlayerTotals, (std::vector<int>{0, 2, 1}));

  // With the computer, after the last one too; a click goes on as well.
  Restart(MouseSetup::Mouse);
  MouseDetect();
  GamePlay::StartGame({"", "Ann"}, true);
  hidden = GamePlay::SeedAndForesee(4, 1);
  Host().Keys(SolveAtAttempt(hidden[0], 1));
  ASSERT_EQ(Run(PlayHumanTurns), Ended::ScriptSpent);
  EXPECT_EQ(Text(25, 64, 16), "Press any key...");
  hidden = GamePlay::SeedAndForesee(4, 1);
  // The click is aimed at the opposite corner, so the position read afterwards shows whether the
  // pointer was held at the prompt.
  Host().Keys(SolveAtAttempt(hidden[0], 1)).Click(1, 1);
  ASSERT_EQ(Run(PlayHumanTurns), Ended::Returned);
  EXPECT_EQ(Input.MouseRow, 25);  // the pointer kept on the prompt's row
  EXPECT_GE(Input.MouseColumn, 64);
  EXPECT_EQ(Text(25, 64, 16), std::string(16, ' '));
}

TEST_F(HumanTurnTest, FourPlayersColumnsStandSideBySideAndStay) {
  GamePlay::StartGame({"", "Ann", "Bob", "Cy", "Dorothea"}, false, 3);
  Game.RoundNumber = 2;
  const std::vector<std::string> hidden = GamePlay::SeedAndForesee(5, 4);
  std::string keys;
  // Player k solves at attempt k, so every column ends with a different row, label and total, and
  // a mix-up between players would show. The blanks answer the three pauses between the four
  // turns.
  for (int k = 1; k <= 4; ++k) keys += SolveAtAttempt(hidden[k - 1], k) + (k < 4 ? " " : "");
  Host().Keys(keys);
  ASSERT_EQ(Run(PlayHumanTurns), Ended::Returned);
  EXPECT_EQ(Text(25, 2, 7), "Game 3 ");
  EXPECT_EQ(Fg(25, 2), 12);
  EXPECT_EQ(Text(25, 15, 8), "Round 2 ");
  EXPECT_EQ(Fg(25, 15), 4);
  EXPECT_EQ(Text(25, 30, 13), "Player 4 of 4");
  // All columns are read after the last turn, so this also shows that no later turn erased an
  // earlier one.
  for (int k = 1; k <= 4; ++k) {
    // Gives 7, 22, 37 and 52. A frame reaches from c - 2 to c + 8, so the first ends at 15 and the
    // second begins at 20.
    const int c = 7 + 15 * (k - 1);
    const std::string& name = Game.PlayerNames[static_cast<std::size_t>(k)];
    EXPECT_EQ(Text(3, c, static_cast<int>(name.size())), name) << k;
    EXPECT_EQ(Fg(3, c), 11) << k;
    EXPECT_EQ(Char(4, c - 2), 201) << k;
    EXPECT_EQ(Char(4, c + 8), 187) << k;
    EXPECT_EQ(Char(20, c - 2), 200) << k;
    EXPECT_EQ(Char(20, c + 8), 188) << k;
    EXPECT_EQ(Fg(4, c - 2), 4) << k;
    EXPECT_EQ(Text(4 + k, c, 7), hidden[static_cast<std::size_t>(k - 1)] + " 3 3") << k;
    EXPECT_EQ(Text(21, c - 1, 10), "Attempt " + std::to_string(k) + " ") << k;
    EXPECT_EQ(Text(22, c - 1, 3), hidden[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(Text(23, c - 1, 10), "Very good!") << k;
    EXPECT_EQ(Game.PlayerTotals[static_cast<std::size_t>(k)], k) << k;
  }
  EXPECT_EQ(Host().Bells(), 4);
}

}  // namespace
