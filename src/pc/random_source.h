// The generator behind Random() and Randomize(seed).
#pragma once

#include <cstdint>

#include "pc/processor.h"

namespace Pc {

class RandomSource {
 public:
  // Each draw is work for the processor, when one is given.
  explicit RandomSource(Processor* drawsFor = nullptr) : processor(drawsFor) {}

  // Restarts the sequence; equal seeds give equal sequences.
  void Seed(double seed);
  // Uniform in [0, 1); never 1.0.
  double Next();

 private:
  Processor* processor;
  std::uint64_t state = 0x853C49E6748FEA9BULL;
};

}  // namespace Pc
