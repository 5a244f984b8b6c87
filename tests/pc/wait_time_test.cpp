// How long a host's wait may block: to its deadline, and while the cursor
// shows to its next blink; in the whole milliseconds poll and SDL take.
#include <gtest/gtest.h>

#include <climits>

#include "pc/wait_time.h"

namespace {

TEST(WaitTimeTest, AWaitEndsAtItsDeadlineOrSoonerAtTheShownCursorsBlink) {
  const double blinkSeconds = 8.0 / 70;  // the first change after 0
  struct Case {
    const char* name;
    bool cursorShown;
    double nowSeconds;
    double deadlineSeconds;
    double expected;
  };
  const Case cases[] = {
      {"no deadline, no cursor: no limit", false, 0.01, -1, -1},
      {"no deadline, the cursor shows: its blink", true, 0.01, -1, blinkSeconds - 0.01},
      {"a deadline before the blink", true, 0.01, 0.05, 0.04},
      {"the blink before the deadline", true, 0.01, 5, blinkSeconds - 0.01},
      {"a hidden cursor does not blink", false, 0.01, 5, 4.99},
      {"a deadline passed is no time at all", false, 3, 2, 0},
  };
  for (const Case& c : cases) {
    Pc::TextScreen screen;
    screen.SetCursorVisible(c.cursorShown);
    EXPECT_NEAR(Pc::WaitLimitSeconds(screen, c.nowSeconds, c.deadlineSeconds), c.expected, 1e-12) << c.name;
  }
}

TEST(WaitTimeTest, MillisecondsAreRoundedUpSoThatTheTimeHasPassed) {
  struct Case {
    double seconds;
    int expected;
  };
  const Case cases[] = {{-1, -1},   {-0.0001, -1}, {0, 0},      {0.0001, 1},
                        {0.001, 1}, {0.0011, 2},   {2.5, 2500}, {1e12, INT_MAX}};
  for (const Case& c : cases) EXPECT_EQ(Pc::TimeoutMs(c.seconds), c.expected) << c.seconds << " s";
}

}  // namespace
