/*
 * Turns rendered samples back into measured tones. FindBursts cuts the samples at exact zeros,
 * SplitAtDips cuts each stretch again where its level dips below half its peak and recovers, and
 * Measure fills one Burst for each piece. ReadInt16File loads a raw file into the same float form,
 * so that both sources can be searched alike.
 */
#include "hosts/sound/tone_bursts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace Testing {

namespace {

Burst Measure(std::span<const float> samples, std::size_t first, std::size_t end, double sampleRateHz) {
  Burst burst;
  burst.firstSample = first;
  burst.samples = end - first;
  burst.firstValue = samples[first];
  burst.lastValue = samples[end - 1];
  std::size_t firstChange = 0;
  std::size_t lastChange = 0;
  std::size_t changes = 0;
  for (std::size_t i = first; i < end; ++i) {
    burst.peak = std::max(burst.peak, std::abs(samples[i]));
    if (i > first && (samples[i] > 0) != (samples[i - 1] > 0)) {
      if (changes == 0) firstChange = i;
      lastChange = i;
      ++changes;
    }
  }
  // A run of n sign changes spans n - 1 half periods, so two are the least that give a frequency;
  // with fewer it stays 0. Changes at 10, 30 and 50 span 40 samples in two halves: 48000 / (2 *
  // 20) = 1200 Hz, good to 1200 / 40 = 30 Hz.
  if (changes >= 2) {
    const double spanSamples = static_cast<double>(lastChange - firstChange);
    const double halfPeriodSamples = spanSamples / static_cast<double>(changes - 1);
    burst.frequencyHz = sampleRateHz / (2 * halfPeriodSamples);
    burst.frequencyToleranceHz = burst.frequencyHz / spanSamples;
  }
  return burst;
}

// Splits a stretch without silence where one tone's fade-out meets the
// next one's fade-in: below half the level anywhere but at its ends.
void SplitAtDips(std::span<const float> samples, std::size_t first, std::size_t end, double sampleRateHz,
                 std::vector<Burst>& bursts) {
  float peak = 0;
  for (std::size_t i = first; i < end; ++i) peak = std::max(peak, std::abs(samples[i]));
  const auto loud = [&](std::size_t i) { return std::abs(samples[i]) >= peak / 2; };
  std::size_t start = first;
  std::size_t i = first;
  while (i < end && !loud(i)) ++i;
  while (i < end) {
    while (i < end && loud(i)) ++i;
    const std::size_t dipStart = i;
    while (i < end && !loud(i)) ++i;
    // Quiet up to the end is the last tone's own fade-out, not a dip, so it stays with that tone.
    if (i == end) break;
    const std::size_t split = (dipStart + i) / 2;
    bursts.push_back(Measure(samples, start, split, sampleRateHz));
    start = split;
  }
  bursts.push_back(Measure(samples, start, end, sampleRateHz));
}

}  // namespace

std::vector<Burst> FindBursts(std::span<const float> samples, double sampleRateHz) {
  std::vector<Burst> bursts;
  std::size_t i = 0;
  while (i < samples.size()) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    const std::size_t first = i;
    while (i < samples.size() && samples[i] != 0) ++i;
    SplitAtDips(samples, first, i, sampleRateHz, bursts);
  }
  return bursts;
}

std::vector<float> ReadInt16File(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<float> samples;
  std::int16_t sample = 0;
  while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample / 32767.0f);
  return samples;
}

}  // namespace Testing
