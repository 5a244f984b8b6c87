// The round end, the scoreboard and two whole screens: the round screen at
// its end and the scoreboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/computer.h"
#include "game/game.h"
#include "support/play_helpers.h"
#include "input/input.h"
#include "screen/console.h"
#include "support/game_test.h"

namespace {

using GamePlay::ColourRow;
using GamePlay::PictureRow;
using GamePlay::SolveAtAttempt;
using Hosts::MouseSetup;
using Testing::Ended;
using namespace Zifferon;

// Tests what follows the turns of a round: the average score, the question for another round, and
// the two full screens. Input is scripted on the host before Run starts the code under test. Run
// reports Returned when that code finishes and ScriptSpent when it still waits after the last
// scripted input, which leaves the screen standing for inspection. Whole screens are compared as
// two pictures, one of characters and one of colours, so a layout change has to be made in both.
class RoundsTest : public Testing::GameTest {
 protected:
  // Compares the whole screen with a picture and a colour picture of its
  // 25 rows; every background is black.
  void ExpectScreen(const std::vector<std::string>& picture, const std::vector<std::string>& colours) {
    // Both sizes are asserted because the loop indexes the vectors without a check. A failed
    // ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(picture.size(), 25u);
    ASSERT_EQ(colours.size(), 25u);
    for (int row = 1; row <= 25; ++row) {
      // Screen rows count from 1 and the vectors from 0, hence row - 1. The row checks are
      // EXPECTs, so one run reports every row that differs.
      EXPECT_EQ(PictureRow(Host(), row), picture[static_cast<std::size_t>(row - 1)]) << "row " << row;
      EXPECT_EQ(ColourRow(Host(), row), colours[static_cast<std::size_t>(row - 1)]) << "colours of row " << row;
      // An ASSERT here stops at the first cell with a wrong background instead of reporting up to
      // 2000 of them.
      for (int column = 1; column <= 80; ++column) ASSERT_EQ(Bg(row, column), 0) << row << "," << column;
    }
  }
};

// The score is 100 - 10 * (attempts / rounds - 1). Ten attempts in 3 rounds average 3.33, which
// gives 100 - 23.33 = 76.67; three in 2 rounds average 1.5 and give 95. With 1 to 15 attempts a
// round the result runs from 100 down to -40, so the field must have room for both "100.00" and a
// minus sign.
TEST(AverageScoreTest, HundredLessTenForEveryFurtherAttemptInTheAverageRound) {
  struct Case {
    int totalAttempts;
    int rounds;
    const char* shown;
  };
  const Case cases[] = {
      {4, 1, " 70.00"},  {1, 1, "100.00"}, {10, 3, " 76.67"}, {15, 1, "-40.00"},
      {30, 2, "-40.00"}, {5, 1, " 60.00"}, {11, 3, " 73.33"}, {3, 2, " 95.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatUsing("###.##", {AverageScore(c.totalAttempts, c.rounds)}), c.shown)
        << c.totalAttempts << " in " << c.rounds;
}

TEST_F(RoundsTest, AnotherRoundTakesYOrNInEitherCaseAndNothingElse) {
  struct Case {
    const char* keys;
    bool another;
  };
  // In the last case everything before the y, control characters included, must be passed over;
  // the y then answers and the z is never needed.
  const Case cases[] = {{"y", true}, {"Y", true}, {"n", false}, {"N", false}, {"x1\r\x1b \t\x08yz", true}};
  for (const Case& c : cases) {
    Restart(MouseSetup::None);
    Host().Keys(c.keys);
    // Starts as the opposite of the expected answer, so the check below can pass only if
    // AskAnotherRound supplied the value.
    bool another = !c.another;
    ASSERT_EQ(Run([&another] { another = AskAnotherRound(); }), Ended::Returned) << c.keys;
    EXPECT_EQ(another, c.another) << c.keys;
    EXPECT_EQ(Host().Tones()[0].frequencyHz, 800) << c.keys;  // the fanfare first
  }
  // Extended keys are no answer, nor is a key whose text is no y or n.
  Restart(MouseSetup::None);
  // The codes 121 and 110, equal to the characters y and n, are left out, so the script holds the
  // other 253.
  for (int scanCode = 1; scanCode <= 255; ++scanCode)
    if (scanCode != 'y' && scanCode != 'n') Host().ExtendedKey(static_cast<std::uint8_t>(scanCode));
  // ScriptSpent is the proof here: had any of the keys counted as an answer, the run would have
  // ended as Returned.
  ASSERT_EQ(Run([] { AskAnotherRound(); }), Ended::ScriptSpent);
  EXPECT_EQ(Text(25, 61, 19), "Another Round?  y/n");
  EXPECT_EQ(Fg(25, 61), 14);
  // The prompt starts at column 61 and its 14 letters and signs are followed by two blanks, which
  // puts the y at 77, the slash at 78 and the n at 79. The click test depends on the same columns.
  EXPECT_EQ(Fg(25, 77), 12);
}

TEST_F(RoundsTest, AnotherRoundByClickOnTheLetters) {
  struct Case {
    int row;  // of the click, before the pointer window keeps it in
    int column;
    bool another;
  };
  // The last two clicks land far from the prompt and are pulled to the nearest cell of the pointer
  // window: 1,1 ends on the y at its left edge, 12,80 on the n at its right edge.
  const Case cases[] = {{25, 77, true}, {25, 79, false}, {1, 1, true}, {12, 80, false}};
  for (const Case& c : cases) {
    Restart(MouseSetup::Mouse);
    MouseDetect();
    Host().Click(25, 78).Click(c.row, c.column);  // the slash is no answer
    bool another = !c.another;
    // If the click on the slash were taken as an answer, one of the two expected results would
    // come out wrong, since the cases ask for both yes and no.
    ASSERT_EQ(Run([&another] { another = AskAnotherRound(); }), Ended::Returned) << c.row << "," << c.column;
    EXPECT_EQ(another, c.another) << c.row << "," << c.column;
    // Holds for the clicks on rows 1 and 12 too, which shows that the window and not the click
    // sets the row.
    EXPECT_EQ(Input.MouseRow, 25);
  }
}

TEST_F(RoundsTest, RoundScreenAtTheRoundsEnd) {
  GamePlay::StartGame({"", "Ann", "Bob"}, false);
  // The numbers must be known before the run, because the scripted keys are built from them.
  const std::vector<std::string> hidden = GamePlay::SeedAndForesee(8, 2);
  // The blank between the two solutions answers the pause after the first player. Nothing is left
  // for the question at the round's end, so the run stops there with the prompt still shown.
  Host().Keys(SolveAtAttempt(hidden[0], 1) + " " + SolveAtAttempt(hidden[1], 1));
  ASSERT_EQ(Run(PlayRounds), Ended::ScriptSpent);
  // HHH and KKK hold the places of the two hidden numbers, each three characters wide like the
  // number that replaces it, so the columns after them do not shift.
  std::vector<std::string> picture = {
      " Zifferon!                           v1.5                              06-15-91",
      "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^",
      "      Ann            Bob",
      "    +=========+    +=========+",
      "    | HHH 3 3 |    | KKK 3 3 |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    |         |    |         |",
      "    +=========+    +=========+",
      "     Attempt 1      Attempt 1",
      "     HHH            KKK",
      "     Very good!     Very good!",
      " ==============================================================================",
      " Game 1       Round 1        Player 2 of 2                  Another Round?  y/n",
  };
  // Each replacement removes one marker and puts digits in its place, so the search runs out and
  // the loops end.
  for (std::string& row : picture) {
    for (std::size_t at; (at = row.find("HHH")) != std::string::npos;) row.replace(at, 3, hidden[0]);
    for (std::size_t at; (at = row.find("KKK")) != std::string::npos;) row.replace(at, 3, hidden[1]);
  }
  // One hexadecimal digit gives the foreground of each cell, and blank cells stay blank: the E
  // under a hidden number is colour 14, the C under a score is 12.
  ExpectScreen(picture, {
      " DDDDDDDDD                           5555                              33333333",
      "55555555555555555555555555555555555555555555555555555555555555555555555555555555",
      "      BBB            BBB",
      "    44444444444    44444444444",
      "    4 222 C C 4    4 222 C C 4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    4         4    4         4",
      "    44444444444    44444444444",
      "     3333333 3      3333333 3",
      "     EEE            EEE",
      "     6666 66666     6666 66666",
      " 555555555555555555555555555555555555555555555555555555555555555555555555555555",
      " CCCC C       44444 4        555555 5 55 5                  EEEEEEE EEEEEE  CCC",
  });
}

TEST_F(RoundsTest, Scoreboard) {
  GamePlay::StartGame({"", "Ann", "Dorothea"}, true, 3);
  Game.RoundNumber = 3;
  // Index 0 is a filler, so that player k's total stands at index k, as the names do. Over 3
  // rounds, 10 attempts give 76.67, 45 give -40.00, and the computer's 3 give 100.00.
  Game.PlayerTotals = {0, 10, 45};
  Game.ComputerTotal = 3;
  // Set to true only so that its reset at the end of the game can be seen below.
  Game.SameNumber = true;
  // With no key in the script the run stops at the key prompt, before the game's arrays are
  // released; the second run below still needs them.
  ASSERT_EQ(Run(ShowScoreboard), Ended::ScriptSpent);
  ExpectScreen({
      " Zifferon!                           v1.5                              06-15-91",
      "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^",
      "",
      "",
      "",
      " +============================================================================+",
      " |                            S c o r e b o a r d                             |",
      " *============================================================================*",
      " |    Ann            Dorothea                                      Me!        |",
      " |  +=========+    +=========+                                   +=========+  |",
      " |  |         |    |         |                                   |         |  |",
      " |  | Average |    | Average |                                   | Average |  |",
      " |  |  Score: |    |  Score: |                                   |  Score: |  |",
      " |  | ======= |    | ======= |                                   | ======= |  |",
      " |  |  76.67  |    | -40.00  |                                   | 100.00  |  |",
      " |  |         |    |         |                                   |         |  |",
      " |  +=========+    +=========+                                   +=========+  |",
      " *=====================================*======================================*",
      " |  Total Games Played:  3             |          Total Rounds This Game:  3  |",
      " +=====================================*======================================+",
      "",
      "",
      "",
      " ==============================================================================",
      "                                 Press any key...",
  }, {
      " DDDDDDDDD                           5555                              33333333",
      "55555555555555555555555555555555555555555555555555555555555555555555555555555555",
      "",
      "",
      "",
      " 555555555555555555555555555555555555555555555555555555555555555555555555555555",
      " 5                            E E E E E E E E E E                             5",
      " 555555555555555555555555555555555555555555555555555555555555555555555555555555",
      " 5    BBB            BBBBBBBB                                      BBB        5",
      " 5  44444444444    44444444444                                   33333333333  5",
      " 5  4         4    4         4                                   3         3  5",
      " 5  4 6666666 4    4 6666666 4                                   3 6666666 3  5",
      " 5  4  666666 4    4  666666 4                                   3  666666 3  5",
      " 5  4 4444444 4    4 4444444 4                                   3 3333333 3  5",
      " 5  4  EEEEE  4    4 EEEEEE  4                                   3 EEEEEE  3  5",
      " 5  4         4    4         4                                   3         3  5",
      " 5  44444444444    44444444444                                   33333333333  5",
      " 555555555555555555555555555555555555555555555555555555555555555555555555555555",
      " 5  66666 66666 6666666  E             5          66666 666666 6666 66666  E  5",
      " 555555555555555555555555555555555555555555555555555555555555555555555555555555",
      "",
      "",
      "",
      " 555555555555555555555555555555555555555555555555555555555555555555555555555555",
      "                                 CCCCC CCC CCCCCC",
  });
  // The picture shows every joint as the same "*", so the character codes are checked here to tell
  // them apart: 204 opens to the right, 185 to the left, 203 downwards and 202 upwards.
  EXPECT_EQ(Char(8, 2), 204);  // the joints of the dividers and the post
  EXPECT_EQ(Char(8, 79), 185);
  EXPECT_EQ(Char(18, 40), 203);
  EXPECT_EQ(Char(20, 40), 202);

  // Any key ends the game: its arrays are released.
  Host().Key('q');
  ASSERT_EQ(Run(ShowScoreboard), Ended::Returned);
  EXPECT_TRUE(Game.PlayerNames.empty());
  EXPECT_TRUE(Game.PlayerTotals.empty());
  EXPECT_FALSE(Game.SameNumber);
  // The computer's total and its taking part outlive the game, unlike the arrays and SameNumber,
  // so code that starts another game cannot count on finding them cleared.
  EXPECT_EQ(Game.ComputerTotal, 3);
  EXPECT_TRUE(Game.ComputerPlays);
}

}  // namespace
