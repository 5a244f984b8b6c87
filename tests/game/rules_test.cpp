// The hidden number, the scoring of a guess and the acceptance of a typed one.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/game.h"
#include "screen/console.h"
#include "support/game_test.h"

namespace {

using namespace Zifferon;

// ScoreGuess compares the guess with Game.HiddenNumber and leaves both counts in Game.GuessScore,
// so each case sets the hidden number first.
TEST(ScoreGuessTest, CountsDigitsPresentAndInPosition) {
  struct Case {
    const char* hidden;
    const char* guess;
    int digitsPresent;
    int inPosition;
  };
  // Against "123", the guess "112" has three digits present (1, 1 and 2), but only the first 1 is
  // in position. A blank or letter still takes up a position: " 12" moves both digits one place
  // right and scores 2 and 0.
  const Case cases[] = {
      {"123", "321", 3, 1}, {"123", "132", 3, 1}, {"123", "123", 3, 3}, {"123", "456", 0, 0},
      {"123", "111", 3, 1},  // each 1 counts once per occurrence in the guess
      {"123", "12x", 2, 2},  {"123", "112", 3, 1}, {"123", " 12", 2, 0}, {"123", "2e1", 2, 0},
      {"012", "120", 3, 0},  {"012", "000", 3, 1}, {"987", "789", 3, 1}, {"502", "205", 3, 1},
  };
  for (const Case& c : cases) {
    Game.HiddenNumber = c.hidden;
    Game.GuessText = c.guess;
    ScoreGuess(Game.GuessText);
    EXPECT_EQ(Game.GuessScore, (GuessCounts{c.digitsPresent, c.inPosition}))
        << c.guess << " against " << c.hidden;
    // The guess is passed from the game state itself, so scoring must leave that text as typed.
    EXPECT_EQ(Game.GuessText, c.guess);
  }
}

TEST(GuessAcceptableTest, ThreeCharactersWorthMoreThanEleven) {
  struct Case {
    const char* text;
    double value;
    bool accepted;
  };
  // Length and value must both fit. "2e1" reads as 20 and passes, "1d1" reads as 10 and is too
  // small, and "1.5e1" is worth 15 but has five characters. Reading stops at the first character
  // that cannot continue the number, so "1 2" is worth 1.
  const Case cases[] = {
      {"", 0, false},      {"011", 11, false},   {"000", 0, false},    {"7", 7, false},
      {"12", 12, false},   {"012", 12, true},    {"112", 112, true},   {"999", 999, true},
      {" 12", 12, true},   {"\t12", 12, true},   {"\n12", 12, true},   {"12x", 12, true},
      {"2e1", 20, true},   {"2E1", 20, true},    {"1d1", 10, false},   {"2D1", 20, true},
      {"-99", -99, false}, {"+13", 13, true},    {"1.5e1", 15, false}, {"e12", 0, false},
      {".5e2", 50, false}, {"12.", 12, true},    {"1.2", 1.2, false},  {"x12", 0, false},
      {"1 2", 1, false},   {"2e", 2, false},     {"5e+", 5, false},    {"3e-1", 0.3, false},
      {"-", 0, false},     {".", 0, false},      {"+.5", 0.5, false},  {"  ", 0, false},
      {"&H1", 0, false},   {"inf", 0, false},    {"0x1", 0, false},    {"99e99", 99e99, false},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(NumericValue(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(GuessAcceptable(c.text), c.accepted) << '"' << c.text << '"';
  }
  // Far out of range: still a number, with its sign.
  EXPECT_GT(NumericValue("1e999"), 1e300);
  EXPECT_LT(NumericValue("-1e999"), -1e300);
  // An exponent too small for a double gives zero.
  EXPECT_EQ(NumericValue("1e-999"), 0);
}

class RandomTest : public Testing::GameTest {};

TEST_F(RandomTest, RandomIntReachesBothEndsAndNothingBeyond) {
  // A fixed seed repeats the same draws on every run, so the coverage checks below cannot fail now
  // and then.
  Randomize(7);
  std::set<int> digits;
  std::set<int> indices;
  // That is about 28 draws for each of the 720 indices, enough to expect every one.
  for (int i = 0; i < 20000; ++i) {
    const int digit = RandomInt(48, 57);
    ASSERT_GE(digit, 48);
    ASSERT_LE(digit, 57);
    digits.insert(digit);
    const int index = RandomInt(1, 720);
    ASSERT_GE(index, 1);
    ASSERT_LE(index, 720);
    indices.insert(index);
  }
  // The bounds were checked on each draw, so ten distinct values mean all of 48 to 57 came up.
  EXPECT_EQ(digits.size(), 10u);
  EXPECT_EQ(indices.size(), 720u);
}

TEST_F(RandomTest, HiddenNumbersHaveThreeDifferentDigitsAndTakeEveryValue) {
  Randomize(11);
  std::set<std::string> seen;
  bool sameTwiceInARow = false;
  std::string previous;
  for (int i = 0; i < 30000; ++i) {
    MakeHiddenNumber();
    // The length is checked first because the comparisons below index characters 0 to 2.
    ASSERT_EQ(Game.HiddenNumber.size(), 3u);
    for (const char c : Game.HiddenNumber) ASSERT_TRUE(c >= '0' && c <= '9') << Game.HiddenNumber;
    ASSERT_NE(Game.HiddenNumber[0], Game.HiddenNumber[1]) << Game.HiddenNumber;
    ASSERT_NE(Game.HiddenNumber[0], Game.HiddenNumber[2]) << Game.HiddenNumber;
    ASSERT_NE(Game.HiddenNumber[1], Game.HiddenNumber[2]) << Game.HiddenNumber;
    sameTwiceInARow = sameTwiceInARow || Game.HiddenNumber == previous;
    previous = Game.HiddenNumber;
    seen.insert(Game.HiddenNumber);
  }
  // Three different digits in order allow 10 * 9 * 8 = 720 numbers.
  EXPECT_EQ(seen.size(), 720u);  // 012 and the other leading zeros included
  // A repeat has a chance of 1 in 720, so 30000 draws should give about 41.
  EXPECT_TRUE(sameTwiceInARow);   // each draw is independent of the last
}

}  // namespace
