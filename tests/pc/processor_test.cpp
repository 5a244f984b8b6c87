// The processor's pace: the time its draws take, paid to the host in frames.
#include "pc/processor.h"

#include <gtest/gtest.h>

#include <vector>

#include "pc/machine.h"
#include "pc/fake_host.h"

namespace {

using ClockHost = Testing::FakeHost;

constexpr double Frame = Pc::Processor::FrameSeconds;

TEST(ProcessorTest, DrawsTakeTheirTimeInWaitsOfAFrame) {
  struct Case {
    const char* name;
    double lateSeconds;  // how late each wait of the host ends
    double hostFrameSeconds;
    double waitSeconds;  // how long each wait is at least
  };
  const Case cases[] = {
      {"a punctual host", 0, 1.0 / 60, 1.0 / 60},
      {"a host whose waits end 3 ms late", 0.003, 1.0 / 60, 1.0 / 60},
      {"a host of a slower frame", 0, 1.0 / 30, 1.0 / 30},
      {"a host of a faster frame than the VGA's", 0, 1.0 / 200, Frame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pc::Machine machine;
    ClockHost host(machine);
    host.lateSeconds = c.lateSeconds;
    host.frameSeconds = c.hostFrameSeconds;
    const double start = host.nowSeconds;
    for (int i = 0; i < 720; ++i) machine.random.Next();
    EXPECT_NEAR(machine.processor.WorkedSeconds(), 0.72, 1e-9);
    // A late wait is made up for by the next: the whole takes the PC's time.
    EXPECT_NEAR(host.nowSeconds - start, 0.72, c.waitSeconds + c.lateSeconds);
    ASSERT_FALSE(host.waits.empty());
    for (const double wait : host.waits) {
      EXPECT_GE(wait, c.waitSeconds - 1e-9);
      EXPECT_LT(wait, 2 * c.waitSeconds);
    }
  }
}

TEST(ProcessorTest, TimeSpentIdleIsNotWorkAlreadyDone) {
  Pc::Machine machine;
  ClockHost host(machine);
  for (int i = 0; i < 100; ++i) machine.random.Next();
  host.nowSeconds += 30;  // the game waited for a key
  const double start = host.nowSeconds;
  for (int i = 0; i < 720; ++i) machine.random.Next();
  EXPECT_NEAR(host.nowSeconds - start, 0.72, machine.processor.PaidFrameSeconds());
}

TEST(ProcessorTest, WithoutAPaceOrAHostNothingWaits) {
  Pc::Machine machine;
  ClockHost host(machine);
  machine.processor.drawSeconds = 0;  // --fast
  for (int i = 0; i < 5000; ++i) machine.random.Next();
  EXPECT_TRUE(host.waits.empty());
  EXPECT_EQ(host.nowSeconds, 50);

  Pc::Machine hostless;  // before a host takes it over
  for (int i = 0; i < 5000; ++i) hostless.random.Next();
  EXPECT_EQ(hostless.processor.WorkedSeconds(), 0);
}

}  // namespace
