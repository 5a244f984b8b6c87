#include "pc/vga_palette.h"

#include <array>

namespace Pc {

namespace {

// The DAC's six-bit levels 0, 21 and 42 (and 63) scaled to eight bits; brown
// is dark yellow with its green halved.
constexpr std::array<Rgb, 16> VgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

}  // namespace

int DistanceSquared(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

Rgb VgaColor(int pcColor) { return VgaPalette[pcColor & 0x0F]; }

int NearestVgaColor(Rgb color) {
  int best = 0;
  for (int pc = 1; pc < 16; ++pc) {
    if (DistanceSquared(color, VgaPalette[pc]) < DistanceSquared(color, VgaPalette[best])) best = pc;
  }
  return best;
}

}  // namespace Pc
