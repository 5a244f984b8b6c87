// What the sound host's tests share, whichever library plays: tones queued
// on the speaker as the console queues them, in real time, and the tones a
// file device wrote, checked against those wanted.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/sound/speaker_synth.h"
#include "hosts/sound/tone_bursts.h"
#include "pc/clock.h"
#include "pc/speaker.h"

namespace Testing {

inline void SleepUntil(double clockSeconds) {
  const double wait = clockSeconds - Pc::MonotonicSeconds();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// The threads of this process, as the kernel counts them.
inline long ThreadCount() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Threads:", 0) == 0) return std::stol(line.substr(8));
  }
  return -1;
}

struct Tone {
  double frequencyHz = 0;
  double ticks = 0;
};

// Queues tones as the console's Tone does; returns when the last ends.
inline double Play(Pc::Speaker& speaker, std::initializer_list<Tone> tones) {
  double endSeconds = 0;
  for (const Tone& tone : tones) {
    SleepUntil(speaker.RoomAt(Pc::MonotonicSeconds()));
    endSeconds = speaker.Queue(tone.frequencyHz, tone.ticks, Pc::MonotonicSeconds()).EndSeconds();
  }
  return endSeconds;
}

struct Heard {
  double frequencyHz;
  std::size_t samples;
  std::optional<std::size_t> gapSamples;  // after the tone before, where the queue fixes it
};

// The tones in a file a file device wrote at 48 kHz. On the device's clock
// a tone may take a sample more or less than the synthesiser gives it from
// time 0, and a split between two tones that touch is good to a sample or so.
inline void ExpectTones(const std::string& path, std::initializer_list<Heard> expected) {
  const std::vector<float> samples = ReadInt16File(path);
  const std::vector<Burst> bursts = FindBursts(samples, 48000);
  ASSERT_EQ(bursts.size(), expected.size());
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    SCOPED_TRACE("tone " + std::to_string(i + 1));
    const Burst& burst = bursts[i];
    const Heard& wanted = expected.begin()[i];
    EXPECT_NEAR(burst.frequencyHz, Hosts::SpeakerPitchHz(wanted.frequencyHz), burst.frequencyToleranceHz);
    EXPECT_NEAR(static_cast<double>(burst.samples), static_cast<double>(wanted.samples), 2);
    if (wanted.gapSamples) {
      const double gap = static_cast<double>(burst.firstSample) - static_cast<double>(bursts[i - 1].EndSample());
      EXPECT_NEAR(gap, static_cast<double>(*wanted.gapSamples), 2);
    }
  }
}

}  // namespace Testing
