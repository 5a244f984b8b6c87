// Where the device's buffers fall on the game's clock, and the record of the
// tones the audio callback renders from.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/sound/note_log.h"
#include "hosts/sound/sample_clock.h"
#include "pc/speaker.h"

namespace {

TEST(SoundClockTest, BuffersFollowEachOtherWhileTonesAreDueAndTheCallbackOtherwise) {
  // 1000 samples a second, so a buffer of 4 is 4 ms; rendered 6 ms behind.
  constexpr double RateHz = 1000;
  constexpr int BufferSamples = 4;
  constexpr double LagSeconds = 0.006;
  struct Callback {
    double nowSeconds;
    double startSeconds;  // of the buffer it renders
  };
  struct Case {
    const char* what;
    std::vector<Pc::Note> notes;
    std::vector<Callback> callbacks;
    double startLimitSeconds = 0;  // how far behind the lag the first buffer may start
  };
  const Case cases[] = {
      {"idle: every buffer lies the lag behind its callback, however they jitter",
       {},
       {{10.000, 9.994}, {10.0035, 9.9975}, {10.009, 10.003}}},
      {"a tone is due: buffers follow one another sample by sample",
       {{400, 9.990, 0.1}},
       {{10.000, 9.994}, {10.0035, 9.998}, {10.009, 10.002}}},
      {"a late callback does not skip a short tone lying in the gap",
       {{4000, 9.9985, 0.0017}},
       {{10.000, 9.994}, {10.010, 9.998}, {10.011, 10.005}}},
      {"a device that runs fast repeats nothing of a tone, and is caught up once it is over",
       {{400, 9.994, 0.010}},
       {{10.000, 9.994}, {10.002, 9.998}, {10.004, 10.002}, {10.006, 10.006}, {10.008, 10.010}, {10.011, 10.005}}},
      {"a stall of more than MaxDriftSeconds sets the clock afresh even in a tone",
       {{110, 9.990, 10}},
       {{10.000, 9.994}, {10.500, 10.494}, {10.5035, 10.498}}},
      {"a device just opened starts at the tones queued while it opened, and goes on behind them",
       {{4000, 9.980, 0.0017}, {400, 9.982, 0.1}},
       {{10.000, 9.980}, {10.0035, 9.984}, {10.009, 9.988}},
       0.05},
      {"a device just opened starts no further back than the limit",
       {{110, 9.900, 1}},
       {{10.000, 9.944}, {10.004, 9.948}},
       0.05},
      {"a device just opened replays no tone that was over before the limit",
       {{400, 9.900, 0.01}},
       {{10.000, 9.994}},
       0.05},
      {"only the first buffer starts late: after a stall the clock is set at the lag",
       {{110, 9.990, 10}},
       {{10.000, 9.990}, {10.500, 10.494}},
       0.05},
  };
  for (const Case& c : cases) {
    Hosts::SampleClock clock(RateHz, LagSeconds, c.startLimitSeconds);
    for (const Callback& callback : c.callbacks) {
      EXPECT_NEAR(clock.NextBuffer(callback.nowSeconds, BufferSamples, c.notes), callback.startSeconds, 1e-9)
          << c.what << ", callback at " << callback.nowSeconds;
    }
  }
}

TEST(SoundNoteLogTest, KeepsEveryToneOnceUntilItIsRendered) {
  Pc::Speaker speaker;
  Hosts::NoteLog log;
  speaker.SetListener([&log](const Pc::Note& note) { log.Add(note); });
  speaker.Queue(4000, 0.01, 10.000);  // the tick after a key, 1.7 ms
  speaker.Queue(400, 0.2, 10.003);    // a click soon after: the speaker has forgotten the tick
  ASSERT_EQ(speaker.Schedule(10.003).size(), 1u);
  log.Add(speaker.Schedule(10.003));  // the click a second time
  ASSERT_EQ(log.Notes().size(), 2u);
  EXPECT_EQ(log.Notes()[0].frequencyHz, 4000);
  EXPECT_EQ(log.Notes()[1].frequencyHz, 400);

  // A tone queued right behind the last one is new, though it starts where
  // that one ends.
  speaker.Queue(800, 0.1, 10.004);
  ASSERT_EQ(log.Notes().size(), 3u);
  EXPECT_EQ(log.Notes()[2].startSeconds, log.Notes()[1].EndSeconds());

  log.ForgetBefore(log.Notes()[1].EndSeconds());
  ASSERT_EQ(log.Notes().size(), 1u);
  EXPECT_EQ(log.Notes()[0].frequencyHz, 800);
}

}  // namespace
