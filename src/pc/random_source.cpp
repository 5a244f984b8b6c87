#include "pc/random_source.h"

#include <cstring>

namespace Pc {

void RandomSource::Seed(double seed) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  state = bits ^ 0x9E3779B97F4A7C15ULL;
}

// splitmix64: small, fast and good enough for a game's draws.
double RandomSource::Next() {
  if (processor != nullptr) processor->Draw();
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-53;
}

}  // namespace Pc
