// The console services: number formats, the screen's teletype output, the
// clock, the tones and the beep.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "screen/console.h"
#include "support/game_test.h"

namespace {

using Testing::GameTest;
using Zifferon::FormatNumber;
using Zifferon::FormatUsing;

TEST(FormatTest, PrintUsingFields) {
  struct Case {
    const char* format;
    std::initializer_list<double> values;
    const char* expected;
  };
  const Case cases[] = {
      {"###.##", {70}, " 70.00"},
      {"###.##", {76.666666}, " 76.67"},
      {"###.##", {-40}, "-40.00"},
      {"###.##", {100}, "100.00"},
      {"###.##", {0.005}, "  0.01"},    // halves round away from zero
      {"###.##", {-0.001}, "  0.00"},   // no negative zero
      {"###.##", {1234.5}, "%1234.50"}, // too wide: marked, not cut
      {"###", {82}, " 82"},
      {"###", {720}, "720"},
      {"###", {2.5}, "  3"},
      {"# #", {2, 1}, "2 1"},
      {"Player # of #", {3, 4}, "Player 3 of 4"},
      {"# #", {2}, "2 "},  // output stops at a field without a value
      {"###", {-0.4}, "  0"},
      {"###", {-2.5}, " -3"},
      {"###", {-99}, "-99"},
      {"###", {-100}, "%-100"},
      {"##.#", {3}, " 3.0"},
      {"###", {1e15}, "%1000000000000000"},
      {"###", {1e19}, "%10000000000000000000"},
      {"###########", {-2147483648.0}, "-2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatUsing(c.format, c.values), c.expected) << "format " << c.format;
    // Whole numbers print the same when they come as integers.
    std::vector<int> whole;
    for (const double value : c.values) {
      // Adding 2147483648 as an int would overflow, so the last test drops it, while -2147483648
      // fits and stays.
      if (std::fabs(value) <= 2147483648.0 && value == std::trunc(value) && value != 2147483648.0) {
        whole.push_back(static_cast<int>(value));
      }
    }
    // A row with a fraction or a value beyond int ends up with fewer entries in whole and is not
    // tried as integers: {2.5} and {1e15} both leave it empty.
    if (whole.size() != c.values.size()) continue;
    // The braces need their number of values at compile time, so one and two values are spelled
    // out. A row with three whole numbers would need a branch of its own.
    const std::string asIntegers = whole.size() == 1 ? FormatUsing(c.format, {whole[0]})
                                                     : FormatUsing(c.format, {whole[0], whole[1]});
    EXPECT_EQ(asIntegers, c.expected) << "format " << c.format << " with integers";
  }
}

TEST(FormatTest, PrintNumberHasSignPlaceAndTrailingBlank) {
  EXPECT_EQ(FormatNumber(3), " 3 ");
  EXPECT_EQ(FormatNumber(15), " 15 ");
  EXPECT_EQ(FormatNumber(0), " 0 ");
  EXPECT_EQ(FormatNumber(-7), "-7 ");
  EXPECT_EQ(FormatNumber(-40), "-40 ");
}

class ConsoleTest : public GameTest {};

// From column 79 the a and b fill columns 79 and 80, and the c goes to column 1 of the next row,
// which leaves the cursor at column 2.
TEST_F(ConsoleTest, TextWrapsAtTheRightEdgeAndKeepsItsColours) {
  Zifferon::SetColor(14, 1);
  Zifferon::Locate(3, 79);
  Zifferon::PrintText("abc");
  EXPECT_EQ(Text(3, 79, 2), "ab");
  EXPECT_EQ(Text(4, 1, 1), "c");
  EXPECT_EQ(Fg(4, 1), 14);
  EXPECT_EQ(Bg(4, 1), 1);
  EXPECT_EQ(Host().Cursor().row, 4);
  EXPECT_EQ(Host().Cursor().column, 2);
}

// The three calls add up before anything is printed: 12 on 3 with border 5, then 12 on 0, then 9
// on 0. The border of the first call is still there at the end.
TEST_F(ConsoleTest, SetColorKeepsWhatIsLeftOut) {
  Zifferon::SetColor(12, 3, 5);
  Zifferon::SetColor(Zifferon::KeepColor, 0);
  Zifferon::SetColor(9);
  Zifferon::Locate(1, 1);
  Zifferon::PrintText("x");
  EXPECT_EQ(Fg(1, 1), 9);
  EXPECT_EQ(Bg(1, 1), 0);
  EXPECT_EQ(Machine().screen.BorderColor(), 5);
}

TEST_F(ConsoleTest, ClockTextsComeFromTheLocalTime) {
  // The half second is there to tell the two apart: the time text drops it, while the timer counts
  // 25200 + 300 + 3.5 = 25503.5 seconds since midnight.
  Host().wallClock = Pc::WallClockTime{2026, 3, 9, 7, 5, 3.5};
  EXPECT_EQ(Zifferon::TimeString(), "07:05:03");
  EXPECT_EQ(Zifferon::DateString(), "03-09-2026");
  EXPECT_DOUBLE_EQ(Zifferon::Timer(), 7 * 3600 + 5 * 60 + 3.5);
}

TEST_F(ConsoleTest, RandomStaysBelowOneAndRepeatsForASeed) {
  Zifferon::Randomize(42);
  double first[5];
  for (double& r : first) r = Zifferon::Random();
  Zifferon::Randomize(42);
  // Compared exactly, without a tolerance: the same seed has to give the very same doubles again.
  for (const double r : first) EXPECT_EQ(Zifferon::Random(), r);
  for (int i = 0; i < 100000; ++i) {
    const double r = Zifferon::Random();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
}

// The speaker's audible flag picks the way out: a tone when it is set, the host's bell when it is
// not, and never both.
TEST_F(ConsoleTest, BeepIsAQuarterSecondAt800HzOrTheBell) {
  Machine().speaker.audible = true;
  Zifferon::Beep();
  ASSERT_EQ(Host().Tones().size(), 1u);
  EXPECT_EQ(Host().Tones()[0].frequencyHz, 800);
  // A quarter second, to the speaker's 1/32 tick.
  EXPECT_NEAR(Host().Tones()[0].durationSeconds, 0.25, 1 / (64 * Pc::Speaker::TicksPerSecond));
  EXPECT_EQ(Host().Bells(), 0);

  Machine().speaker.audible = false;
  Zifferon::Beep();
  // Still the one tone of the first beep, so the second added none.
  EXPECT_EQ(Host().Tones().size(), 1u);
  EXPECT_EQ(Host().Bells(), 1);
}

TEST_F(ConsoleTest, ToneWaitsOnlyWhileTheQueueIsFull) {
  const double start = Host().MonotonicSeconds();
  // Sixteen tones go in without the clock moving. The seventeenth finds the queue full and waits
  // one tick, the length of the first tone.
  for (int i = 0; i < 16; ++i) Zifferon::Tone(150, 1);
  EXPECT_EQ(Host().MonotonicSeconds(), start);
  Zifferon::Tone(150, 1);
  EXPECT_DOUBLE_EQ(Host().MonotonicSeconds(), start + 1 / Pc::Speaker::TicksPerSecond);
  // The host's list keeps tones that are over, so it counts all seventeen.
  EXPECT_EQ(Host().Tones().size(), 17u);
}

}  // namespace
