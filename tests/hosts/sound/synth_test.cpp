// The speaker's sound rendered into samples, without a device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "hosts/sound/speaker_synth.h"
#include "pc/speaker.h"
#include "hosts/sound/tone_bursts.h"

namespace {

constexpr double SampleRateHz = 48000;

struct ScheduledTone {
  double frequencyHz = 0;
  double ticks = 0;
};

// The notes the speaker schedules for tones queued one after another at once.
std::vector<Pc::Note> Schedule(std::initializer_list<ScheduledTone> tones, double nowSeconds = 0) {
  Pc::Speaker speaker;
  for (const ScheduledTone& tone : tones) speaker.Queue(tone.frequencyHz, tone.ticks, nowSeconds);
  return speaker.Schedule(nowSeconds);
}

// From the first note's start to a little past the last one's end.
std::vector<float> Render(const std::vector<Pc::Note>& notes, double rateHz) {
  const double seconds = notes.back().EndSeconds() - notes.front().startSeconds;
  std::vector<float> samples(static_cast<std::size_t>(std::ceil(seconds * rateHz)) + 100);
  Hosts::RenderNotes(notes, notes.front().startSeconds, rateHz, std::span<float>(samples));
  return samples;
}

TEST(SynthTest, RendersEachCueAtItsPitchForExactlyItsLength) {
  struct Part {
    double frequencyHz;  // 32000: the silent pause
    std::size_t samples;
  };
  struct Case {
    const char* cue;
    std::initializer_list<ScheduledTone> tones;
    std::vector<Part> parts;
  };
  // Lengths at 48 kHz from time 0: a tone holds the samples whose times lie
  // in [start, end), durations being kept to 1/32 tick.
  const Case cases[] = {
      {"click", {{400, 0.2}}, {{400, 495}}},
      {"fanfare", {{800, 0.1}, {32000, 0.1}, {800, 0.1}}, {{800, 248}, {32000, 247}, {800, 247}}},
      {"buzz", {{150, 1}, {32000, 2}, {110, 4}}, {{150, 2638}, {32000, 5275}, {110, 10549}}},
      // 0.01 tick is held to its least, 1/32 tick.
      {"key tick", {{4000, 0.01}}, {{4000, 83}}},
      {"beep", {{800, 0.25 * Pc::Speaker::TicksPerSecond}}, {{800, 12033}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue);
    const std::vector<float> samples = Render(Schedule(c.tones), SampleRateHz);
    const std::vector<Testing::Burst> bursts = Testing::FindBursts(samples, SampleRateHz);
    std::size_t position = 0;
    std::size_t next = 0;
    for (const Part& part : c.parts) {
      if (part.frequencyHz == Pc::Speaker::SilentFrequencyHz) {
        position += part.samples;  // nothing but zeros: the next tone starts behind it
        continue;
      }
      ASSERT_LT(next, bursts.size()) << "a tone is missing";
      const Testing::Burst& burst = bursts[next++];
      EXPECT_EQ(burst.firstSample, position) << part.frequencyHz;
      EXPECT_EQ(burst.samples, part.samples) << part.frequencyHz;
      EXPECT_NEAR(burst.frequencyHz, Hosts::SpeakerPitchHz(part.frequencyHz), burst.frequencyToleranceHz);
      // Full level even in the shortest tone, well below full scale, and
      // faded in and out rather than switched.
      EXPECT_FLOAT_EQ(burst.peak, Hosts::SpeakerLevel);
      EXPECT_LE(burst.peak, 0.5f);
      EXPECT_LT(std::abs(burst.firstValue), 0.1f * Hosts::SpeakerLevel);
      EXPECT_LT(std::abs(burst.lastValue), 0.1f * Hosts::SpeakerLevel);
      position += part.samples;
    }
    EXPECT_EQ(next, bursts.size()) << "more tones than the cue has";
  }
}

TEST(SynthTest, PitchIsTheTimerClockOverAWholeDivisor) {
  struct Case {
    double frequencyHz;
    double divisor;
  };
  const Case cases[] = {{4000, 298}, {800, 1491}, {400, 2983}, {110, 10847}, {37, 32248}, {5e6, 1}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Hosts::SpeakerPitchHz(c.frequencyHz), Hosts::TimerClockHz / c.divisor) << c.frequencyHz;
  }
  // Finely sampled, the 4000 Hz tick is heard at the timer's 4003.97 Hz.
  const double fineRateHz = 1e6;
  const std::vector<float> samples = Render(Schedule({{4000, 1}}), fineRateHz);
  const std::vector<Testing::Burst> bursts = Testing::FindBursts(samples, fineRateHz);
  ASSERT_EQ(bursts.size(), 1u);
  ASSERT_LT(bursts[0].frequencyToleranceHz, 1.0);
  EXPECT_NEAR(bursts[0].frequencyHz, Hosts::TimerClockHz / 298, bursts[0].frequencyToleranceHz);
}

TEST(SynthTest, DeviceBuffersJoinIntoOneUnbrokenWave) {
  // Device buffers of 256 samples on a monotonic clock far from 0, as the
  // audio callback renders them, against the whole sequence at once.
  const std::vector<Pc::Note> notes = Schedule({{150, 1}, {32000, 2}, {110, 4}, {800, 0.1}}, 86400.123);
  const std::vector<float> whole = Render(notes, SampleRateHz);
  std::vector<std::int16_t> buffered(whole.size());
  const std::size_t bufferSamples = 256;
  for (std::size_t done = 0; done < buffered.size(); done += bufferSamples) {
    const std::size_t length = std::min(bufferSamples, buffered.size() - done);
    const double startSeconds = notes.front().startSeconds + static_cast<double>(done) / SampleRateHz;
    Hosts::RenderNotes(notes, startSeconds, SampleRateHz, std::span<std::int16_t>(buffered).subspan(done, length));
  }
  long worst = 0;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    const long expected = std::lround(whole[i] * 32767.0f);
    worst = std::max(worst, std::labs(buffered[i] - expected));
  }
  EXPECT_LE(worst, 1);
}

}  // namespace
