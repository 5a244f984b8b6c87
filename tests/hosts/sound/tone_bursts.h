// Reading rendered speaker sound back as tones: where each one lies, how
// long it is and at what frequency its square wave swings.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace Testing {

struct Burst {
  std::size_t firstSample = 0;
  std::size_t samples = 0;
  double frequencyHz = 0;
  // How closely the sign changes pin the frequency down: each lies on the
  // sample grid, so the span they measure is good to a sample.
  double frequencyToleranceHz = 0;
  float peak = 0;
  float firstValue = 0;
  float lastValue = 0;

  std::size_t EndSample() const { return firstSample + samples; }
};

// The tones in the samples, in order. Tones are told apart by the silence
// between them or, where one follows another at once, by the dip of their
// fades: there the split is good to a sample or so.
std::vector<Burst> FindBursts(std::span<const float> samples, double sampleRateHz);

// A file of raw native-endian 16-bit samples, scaled to [-1, 1].
std::vector<float> ReadInt16File(const std::string& path);

}  // namespace Testing
