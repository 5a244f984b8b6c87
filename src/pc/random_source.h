// The generator behind Random() and Randomize(seed).
#pragma once

#include <cstdint>

namespace Pc {

class RandomSource {
 public:
  // Restarts the sequence; equal seeds give equal sequences.
  void Seed(double seed);
  // Uniform in [0, 1); never 1.0.
  double Next();

 private:
  std::uint64_t state = 0x853C49E6748FEA9BULL;
};

}  // namespace Pc
