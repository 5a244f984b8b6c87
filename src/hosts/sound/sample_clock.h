// Where a sound device's samples lie on the clock of the speaker's notes.
//
// The device asks for a buffer at a moment of its own choosing; the buffer is
// rendered lagSeconds behind that moment (at least one buffer's length), so
// that every tone due in it has already been queued. While tones are due, the
// buffers follow one another sample by sample: a tone keeps its exact length
// and phase however the callbacks jitter. Whenever nothing is due, the clock
// is set afresh from the callback's moment, so the device's clock, which
// drifts from the system's, never takes the sound away from the game's time.
//
// A device that has just opened asks for its first buffer some time after
// the tone that had it opened was queued. The clock may then start behind
// the callback's moment, at that tone, so that it plays whole, a little late;
// the tones that follow it keep their places behind it.
#pragma once

#include <cstdint>
#include <span>

#include "pc/speaker.h"

namespace Hosts {

class SampleClock {
 public:
  // Further apart than this, the device has stalled or raced ahead; the
  // clock is set afresh even in the middle of a tone.
  static constexpr double MaxDriftSeconds = 0.1;

  // The first buffer starts at most startLimitSeconds earlier than the lag
  // alone would put it.
  SampleClock(double rateHz, double lagBehindSeconds, double startLimitSeconds = 0)
      : sampleRateHz(rateHz), lagSeconds(lagBehindSeconds), lateStartLimitSeconds(startLimitSeconds) {}

  // The time of the first sample of the buffer of bufferSamples the device
  // asks for at nowSeconds; notes are the tones known to be due.
  double NextBuffer(double nowSeconds, int bufferSamples, std::span<const Pc::Note> notes);

 private:
  double sampleRateHz;
  double lagSeconds;
  double lateStartLimitSeconds;
  bool started = false;
  // Counting samples from a fixed moment keeps long runs of buffers exact.
  double anchorSeconds = 0;
  std::int64_t samplesSinceAnchor = 0;
};

}  // namespace Hosts
