// The PC speaker's tone queue: durations kept to its resolution, tones one
// after another, sixteen pending at most, in real time.
#include <gtest/gtest.h>

#include "pc/speaker.h"

namespace {

TEST(SpeakerTest, DurationsAreKeptToThirtySecondsOfATick) {
  struct Case {
    double ticks;
    double expected;
  };
  const Case cases[] = {
      {0.2, 6.0 / 32}, {0.1, 3.0 / 32}, {0.05, 2.0 / 32}, {0.3, 10.0 / 32}, {0.01, 1.0 / 32}, {0, 1.0 / 32}, {1, 1}, {4, 4}, {2.0 / 64, 1.0 / 32},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Pc::Speaker::RoundTicks(c.ticks), c.expected) << c.ticks;
}

TEST(SpeakerTest, TonesPlayOneAfterAnotherAndTheQueueHoldsSixteen) {
  Pc::Speaker speaker;
  const double now = 10;
  for (int i = 0; i < 16; ++i) {
    ASSERT_EQ(speaker.RoomAt(now), now);
    speaker.Queue(400, 1, now);
  }
  EXPECT_EQ(speaker.Pending(now), 16);
  const double tick = 1 / Pc::Speaker::TicksPerSecond;
  // Full: the next call waits until the first tone is over.
  EXPECT_DOUBLE_EQ(speaker.RoomAt(now), now + tick);
  const auto schedule = speaker.Schedule(now);
  EXPECT_DOUBLE_EQ(schedule[1].startSeconds, now + tick);
  // The queue drains in real time.
  EXPECT_EQ(speaker.Pending(now + 2.5 * tick), 14);
  EXPECT_EQ(speaker.Pending(now + 16 * tick), 0);
}

TEST(SpeakerTest, AToneIsOverAtItsEndTime) {
  Pc::Speaker speaker;
  speaker.Queue(400, 1, 10);
  const double end = speaker.Schedule(10)[0].EndSeconds();
  EXPECT_EQ(speaker.Pending(end - 1e-9), 1);
  EXPECT_EQ(speaker.Pending(end), 0);
  EXPECT_TRUE(speaker.Schedule(end).empty());
  EXPECT_EQ(speaker.RoomAt(end), end);
}

}  // namespace
