// The set-up dialogs of a game and the entry of the players' names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game.h"
#include "input/input.h"
#include "support/game_test.h"

namespace {

using Hosts::MouseSetup;
using Testing::Ended;
using namespace Zifferon;

class SetUpTest : public Testing::GameTest {
 protected:
  void UseMouse() {
    Restart(MouseSetup::Mouse);
    MouseDetect();
    ASSERT_TRUE(Input.MouseEnabled);
  }
  Ended PlaySetUp(const std::string& keys) {
    Host().Keys(keys);
    return Run(SetUpGame);
  }
  // The names of players 1 to N, each ended with Enter.
  static std::string Names(int count) {
    std::string keys;
    for (int i = 1; i <= count; ++i) keys += "P" + std::to_string(i) + "\r";
    return keys;
  }
};

TEST_F(SetUpTest, AnswersByKeysSetTheGameState) {
  struct Case {
    const char* keys;
    int players;
    bool computerPlays;
    bool sameNumber;
    bool sameNumberAsked;
  };
  const Case cases[] = {
      {"1" "P1\r" "n", 1, false, false, false},
      {"1" "P1\r" "y" "y", 1, true, true, true},
      {"1" "P1\r" "Y" "N", 1, true, false, true},
      {"2" "P1\rP2\r" "y", 2, true, false, false},
      {"3" "P1\rP2\rP3\r" "N", 3, false, false, false},
      {"4" "P1\rP2\rP3\rP4\r" "y", 4, true, false, false},
      // Keys that are no answer first.
      {"05a\x1b.+-\t 9" "2" "P1\rP2\r" "x1 \r" "n", 2, false, false, false},
      {"1" "P1\r" "y" "q2\x1b" "Y", 1, true, true, true},
  };
  for (const Case& c : cases) {
    Restart(MouseSetup::None);
    Game.ComputerTotal = 99;
    Game.PlayerTotals = {0, 5, 6, 7, 8, 9};
    Game.RoundNumber = 4;
    ASSERT_EQ(PlaySetUp(c.keys), Ended::Returned) << c.keys;
    EXPECT_FALSE(Host().ScriptLeft()) << c.keys;
    EXPECT_EQ(Game.NumPlayers, c.players) << c.keys;
    EXPECT_EQ(Game.ComputerPlays, c.computerPlays) << c.keys;
    EXPECT_EQ(Game.SameNumber, c.sameNumber) << c.keys;
    EXPECT_EQ(Game.ComputerTotal, c.computerPlays ? 0 : 99) << c.keys;
    EXPECT_EQ(Game.PlayerTotals, std::vector<int>(static_cast<std::size_t>(c.players) + 1, 0)) << c.keys;
    EXPECT_EQ(Game.RoundNumber, 1) << c.keys;
    EXPECT_EQ(Text(21, 42, 32) == "Same hidden number for you & me?", c.sameNumberAsked) << c.keys;
  }
}

TEST_F(SetUpTest, DialogsWithoutTheMouse) {
  ASSERT_EQ(PlaySetUp(""), Ended::ScriptSpent);
  EXPECT_EQ(Char(12, 32), 201);
  EXPECT_EQ(Fg(12, 32), 2);
  EXPECT_EQ(Char(16, 54), 188);
  EXPECT_EQ(Text(14, 34, 17), "How many players?");
  EXPECT_EQ(Fg(14, 34), 11);
  EXPECT_EQ(Text(15, 34, 8), "(1 to 4)");
  EXPECT_EQ(Fg(15, 34), 12);
  Host().Key('3');
  ASSERT_EQ(Run(SetUpGame), Ended::ScriptSpent);
  EXPECT_EQ(Text(14, 51, 3), " 3 ");
  EXPECT_EQ(Fg(14, 52), 13);

  Restart(MouseSetup::None);
  ASSERT_EQ(PlaySetUp("2" "Al\rBo\r"), Ended::ScriptSpent);
  EXPECT_EQ(Char(20, 42), 201);  // rows N + 18 to N + 20
  EXPECT_EQ(Char(22, 66), 188);
  EXPECT_EQ(Fg(20, 42), 2);
  EXPECT_EQ(Text(21, 44, 21), "Can I play, too?  y/n");
  EXPECT_EQ(Fg(21, 44), 10);
  EXPECT_EQ(Fg(21, 62), 12);

  Restart(MouseSetup::None);
  ASSERT_EQ(PlaySetUp("1" "Al\r" "y"), Ended::ScriptSpent);
  EXPECT_EQ(Char(20, 40), 201);
  EXPECT_EQ(Char(22, 79), 188);
  EXPECT_EQ(Fg(20, 40), 3);
  EXPECT_EQ(Text(21, 42, 36), "Same hidden number for you & me? y/n");
  EXPECT_EQ(Fg(21, 42), 6);
  EXPECT_EQ(Fg(21, 75), 12);
  EXPECT_EQ(Char(19, 42), 201);  // of the earlier box only the top edge stays
  EXPECT_EQ(Text(20, 44, 16), std::string(16, static_cast<char>(205)));  // the question is covered
}

TEST_F(SetUpTest, ClicksOnTheChoicesCountLikeKeys) {
  // Each digit of "1 2 3 4" and the blank behind it.
  const int expected[] = {1, 1, 2, 2, 3, 3, 4, 4};
  for (int column = 34; column <= 41; ++column) {
    UseMouse();
    Host().Click(15, column);
    ASSERT_EQ(Run(SetUpGame), Ended::ScriptSpent) << column;
    EXPECT_EQ(Game.NumPlayers, expected[column - 34]) << column;
  }
  // The pointer cannot leave the choices.
  UseMouse();
  ASSERT_EQ(Run(SetUpGame), Ended::ScriptSpent);
  EXPECT_EQ(Text(15, 34, 8), "1 2 3 4 ");
  EXPECT_EQ(Input.MouseRow, 15);  // placed on the last choice
  EXPECT_EQ(Input.MouseColumn, 41);
  UseMouse();
  Host().Click(1, 1);
  ASSERT_EQ(Run(SetUpGame), Ended::ScriptSpent);
  EXPECT_EQ(Game.NumPlayers, 1);
  UseMouse();
  Host().Click(25, 80);
  ASSERT_EQ(Run(SetUpGame), Ended::ScriptSpent);
  EXPECT_EQ(Game.NumPlayers, 4);
}

TEST_F(SetUpTest, ClicksOnTheLettersAnswerYesOrNo) {
  struct Case {
    int row;  // of the click, before the pointer window keeps it in
    int column;
    bool computerPlays;
  };
  // With two players the question stands on row 21, y at 62, n at 64.
  const Case cases[] = {{21, 62, true}, {21, 64, false}, {1, 1, true}, {25, 80, false}};
  for (const Case& c : cases) {
    UseMouse();
    Host().Keys("2" "Al\rBo\r").Click(21, 63).Key('x').Click(c.row, c.column);
    ASSERT_EQ(Run(SetUpGame), Ended::Returned) << c.row << "," << c.column;
    EXPECT_EQ(Game.ComputerPlays, c.computerPlays) << c.row << "," << c.column;
  }

  UseMouse();
  Host().Keys("1" "Al\r").Click(20, 63);
  ASSERT_EQ(Run(SetUpGame), Ended::ScriptSpent);  // the slash is no answer
  EXPECT_EQ(Text(20, 44, 16), "Can I play, too?");
  EXPECT_EQ(Input.MouseRow, 20);

  UseMouse();
  Host().Keys("1" "Al\r").Click(20, 62).Click(21, 76).Click(21, 75);
  ASSERT_EQ(Run(SetUpGame), Ended::Returned);
  EXPECT_TRUE(Game.SameNumber);
  UseMouse();
  Host().Keys("1" "Al\r").Click(20, 62).Click(21, 76).Click(25, 80);
  ASSERT_EQ(Run(SetUpGame), Ended::Returned);
  EXPECT_FALSE(Game.SameNumber);
}

TEST_F(SetUpTest, EveryPlayerNamesInTurnAndAnEmptyNameIsAskedAgain) {
  ASSERT_EQ(PlaySetUp("4" "Ann\r" "\r" "\x1b\r" "        \r" "Carl\r"), Ended::ScriptSpent);
  EXPECT_EQ(Char(15, 34), 201);
  EXPECT_EQ(Fg(15, 34), 5);
  EXPECT_EQ(Char(23, 57), 188);  // bottom edge on row N + 19
  EXPECT_EQ(Text(16, 36, 20), "Enter the name(s)...");
  EXPECT_EQ(Fg(16, 36), 6);
  for (int row = 18; row <= 20; ++row) {
    EXPECT_EQ(Fg(row, 42), 11) << row;
    EXPECT_EQ(Bg(row, 49), 0) << row;
  }
  EXPECT_EQ(Text(18, 42, 8), "Ann     ");
  EXPECT_EQ(Bg(21, 42), 7);  // the last player's field waits
  EXPECT_EQ(Bg(21, 49), 7);

  // Every call starts with a fresh set of names.
  Host().Keys("Dorothea1\r");
  ASSERT_EQ(Run(EnterNames), Ended::ScriptSpent);
  EXPECT_EQ(Game.PlayerNames, (std::vector<std::string>{"", "Dorothe1", "", "", ""}));
  Host().Keys("Ann\r" "        \r" "Carl\r" "Dorothea1\r");
  ASSERT_EQ(Run(EnterNames), Ended::Returned);
  EXPECT_EQ(Game.PlayerNames, (std::vector<std::string>{"", "Ann", "        ", "Carl", "Dorothe1"}));
  EXPECT_EQ(Text(21, 42, 8), "Dorothe1");

  // An empty name keeps the same field waiting; the next does not appear.
  Restart(MouseSetup::None);
  ASSERT_EQ(PlaySetUp("2" "Ann\r" "\r"), Ended::ScriptSpent);
  EXPECT_EQ(Bg(19, 42), 7);
  EXPECT_EQ(Text(19, 42, 8), "        ");
  EXPECT_EQ(Bg(20, 42), 0);
  EXPECT_EQ(Game.PlayerNames[2], "");

  // A second game asks for every name again.
  Restart(MouseSetup::None);
  ASSERT_EQ(PlaySetUp("2" "Ann\rBob\r" "n"), Ended::Returned);
  ASSERT_EQ(PlaySetUp("1"), Ended::ScriptSpent);
  EXPECT_EQ(Game.PlayerNames, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Text(18, 42, 8), "        ");
}

TEST_F(SetUpTest, EveryKeyThatIsNoAnswerLeavesTheQuestionWaiting) {
  struct Case {
    const char* name;
    const char* before;          // keys that lead to the question
    std::string answers;         // characters that answer it, and scan codes that read as them
    int row;                     // where the question stands
    int column;
    const char* text;
  };
  const Case cases[] = {
      {"number of players", "", "1234", 14, 34, "How many players?"},
      {"computer joins", "2" "Al\rBo\r", "yYnN", 21, 44, "Can I play, too?"},
      {"same number", "1" "Al\r" "y", "yYnN", 21, 42, "Same hidden number for you & me?"},
  };
  for (const Case& c : cases) {
    Restart(MouseSetup::None);
    Host().Keys(c.before);
    for (int code = 0; code <= 255; ++code) {
      const bool answer = c.answers.find(static_cast<char>(code)) != std::string::npos;
      if (!answer) Host().Key(static_cast<char>(code));
      // An extended key's text is its scan code, not lower-cased.
      if (!answer || (code >= 'A' && code <= 'Z')) Host().ExtendedKey(static_cast<std::uint8_t>(code));
    }
    ASSERT_EQ(Run(SetUpGame), Ended::ScriptSpent) << c.name;
    EXPECT_EQ(Text(c.row, c.column, static_cast<int>(std::string(c.text).size())), c.text) << c.name;
    EXPECT_EQ(Game.RoundNumber, 0) << c.name;  // the set-up has not finished
  }
}

}  // namespace
