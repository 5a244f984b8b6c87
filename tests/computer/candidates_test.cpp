// The computer's candidate list: its fill order, the strike pass and the pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "computer/computer.h"
#include "game/game.h"
#include "screen/console.h"
#include "support/game_test.h"

namespace {

using namespace Zifferon;

// Checks the computer's candidate list through the shared Computer and Game state: SetUp allocates
// and builds it, Strike narrows it by one scored guess, and Live reads back what survived. Entries
// are numbered from 1, and a struck one keeps its place but holds StrikeMark. Strikes persist, so
// a test that wants a full list again calls BuildCandidates first.
class CandidatesTest : public Testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    AllocateCandidates();
    BuildCandidates();
  }

  // Returns a reference into the list, so a test can strike an entry by assigning StrikeMark to
  // it.
  static std::string& Entry(int index) { return Computer.CandidateList[static_cast<std::size_t>(index)]; }

  static std::vector<std::string> Live() {
    std::vector<std::string> live;
    for (int i = 1; i <= CandidateCount; ++i)
      if (Entry(i) != StrikeMark) live.push_back(Entry(i));
    return live;
  }

  // One scored guess and its strike pass.
  static void Strike(const std::string& guess, const std::string& hidden) {
    // The order matters: the hidden number must be set before ScoreGuess, and the score must exist
    // before EliminateCandidates, which takes no arguments and works from the shared state.
    Game.HiddenNumber = hidden;
    Game.GuessText = guess;
    ScoreGuess(Game.GuessText);
    EliminateCandidates();
  }
};

// The score classes every guess splits the 720 numbers into.
const std::map<std::pair<int, int>, int> ScoreClasses = {
    {{0, 0}, 210}, {{1, 0}, 252}, {{1, 1}, 126}, {{2, 0}, 63}, {{2, 1}, 42},
    {{2, 2}, 21},  {{3, 0}, 2},   {{3, 1}, 3},   {{3, 3}, 1},
};

TEST_F(CandidatesTest, FilledInAscendingOrderWithoutRepeatedDigits) {
  ASSERT_EQ(Computer.CandidateList.size(), 721u);
  struct Case {
    int index;
    const char* entry;
  };
  // Each first digit owns 9 * 8 = 72 entries, so "102" opens the second block at 73. The eight
  // numbers from "102" to "109" fill 73 to 80, "120" is 81 and "123" is 82.
  const Case cases[] = {
      {1, "012"},   {2, "013"},   {8, "019"},   {9, "021"},   {10, "023"}, {72, "098"},
      {73, "102"},  {82, "123"},  {144, "198"}, {145, "201"}, {244, "345"}, {325, "456"},
      {360, "498"}, {361, "501"}, {568, "789"}, {720, "987"},
  };
  for (const Case& c : cases) EXPECT_EQ(Entry(c.index), c.entry) << c.index;
  for (int i = 1; i <= CandidateCount; ++i) {
    const std::string& entry = Entry(i);
    ASSERT_EQ(entry.size(), 3u) << i;
    EXPECT_TRUE(entry[0] != entry[1] && entry[0] != entry[2] && entry[1] != entry[2]) << entry;
    // Strictly rising entries also rule out duplicates; 720 different numbers without a repeated
    // digit are the whole set of 10 * 9 * 8.
    if (i > 1) {
      EXPECT_LT(Entry(i - 1), entry) << i;
    }
  }
}

TEST_F(CandidatesTest, EveryGuessSplitsTheNumbersIntoTheSameClasses) {
  const std::vector<std::string> numbers = Live();
  for (const std::string& guess : numbers) {
    std::map<std::pair<int, int>, int> classes;
    for (const std::string& number : numbers) {
      const GuessCounts counts = CompareNumbers(guess, number);
      ++classes[{counts.digitsPresent, counts.inPosition}];
    }
    // Comparing whole maps also catches a class that should not exist, such as 3 2. The 0 0 class,
    // for example, holds the 7 * 6 * 5 = 210 numbers made of the seven digits not guessed.
    ASSERT_EQ(classes, ScoreClasses) << guess;
  }
}

TEST_F(CandidatesTest, FirstPassLeavesTheGuesssClassAndNeverTheGuessOrStrikesTheHiddenNumber) {
  const std::vector<std::string> numbers = Live();
  for (const char* guess : {"012", "123", "456", "987", "501"}) {
    for (const std::string& hidden : numbers) {
      if (hidden == guess) continue;  // a solved guess has no pass
      BuildCandidates();
      Strike(guess, hidden);
      const std::vector<std::string> live = Live();
      const GuessCounts& score = Game.GuessScore;
      ASSERT_EQ(static_cast<int>(live.size()), ScoreClasses.at({score.digitsPresent, score.inPosition}))
          << guess << " against " << hidden;
      ASSERT_TRUE(std::count(live.begin(), live.end(), hidden) == 1) << guess << " against " << hidden;
      // Against itself a guess scores 3 3, so any other score must strike it.
      ASSERT_TRUE(std::count(live.begin(), live.end(), guess) == 0) << guess << " against " << hidden;
    }
  }
}

TEST_F(CandidatesTest, PassesKeepExactlyTheConsistentNumbers) {
  // All three digits are right and one stands in place, so the other two swap: 132 keeps the 1,
  // 213 the 3 and 321 the 2.
  Strike("123", "321");  // 3 1
  EXPECT_EQ(Live(), (std::vector<std::string>{"132", "213", "321"}));

  BuildCandidates();
  Strike("012", "201");  // 3 0
  EXPECT_EQ(Live(), (std::vector<std::string>{"120", "201"}));

  BuildCandidates();
  Strike("456", "123");  // 0 0: only 0, 1, 2, 3, 7, 8 and 9 remain
  const std::vector<std::string> live = Live();
  EXPECT_EQ(live.size(), 210u);
  for (const std::string& entry : live) EXPECT_EQ(entry.find_first_of("456"), std::string::npos) << entry;

  // A second pass only shrinks the set; a new build makes every entry live.
  Strike("789", "123");
  // The second guess also scores 0 0, which leaves the digits 0 to 3 and 4 * 3 * 2 = 24 numbers.
  EXPECT_LT(Live().size(), live.size());
  for (const std::string& entry : Live()) EXPECT_NE(std::find(live.begin(), live.end(), entry), live.end());
  BuildCandidates();
  EXPECT_EQ(Live().size(), 720u);
}

TEST_F(CandidatesTest, PickDrawsUntilALiveEntryAndShowsIt) {
  for (int i = 1; i <= CandidateCount; ++i)
    if (i != 82) Entry(i) = StrikeMark;
  // The draws a seed gives up to index 82, and the one after.
  Randomize(3);
  int draws = 1;
  while (RandomInt(1, CandidateCount) != 82) ++draws;
  // The same seed replays these draws for PickCandidate, so the next draw afterwards matches this
  // one only if the pick used exactly as many.
  const int drawAfter = RandomInt(1, CandidateCount);
  // More than one draw means the pick has to pass over at least one struck entry.
  ASSERT_GT(draws, 1);

  Game.AttemptRow = 7;
  Game.TurnColumn = 68;
  Randomize(3);
  PickCandidate();
  EXPECT_EQ(Game.GuessText, "123");
  EXPECT_EQ(RandomInt(1, CandidateCount), drawAfter) << "the pick stopped after other than " << draws << " draws";
  EXPECT_EQ(Text(7, 68, 3), "123");
  EXPECT_EQ(Fg(7, 68), 2);
  EXPECT_EQ(Bg(7, 70), 0);

  // Every live entry can be picked, and only live ones.
  BuildCandidates();
  std::set<std::string> live;
  for (int i = 1; i <= CandidateCount; ++i) {
    std::string& entry = Entry(i);
    // Leaves seven live entries, at 100, 200 and so on to 700; 500 picks make missing one of them
    // very unlikely.
    if (i % 100 == 0) {
      live.insert(entry);
    } else {
      entry = StrikeMark;
    }
  }
  std::set<std::string> picked;
  for (int n = 0; n < 500; ++n) {
    PickCandidate();
    picked.insert(Game.GuessText);
  }
  EXPECT_EQ(picked, live);
}

}  // namespace
