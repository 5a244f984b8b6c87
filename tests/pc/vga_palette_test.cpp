// The VGA's sixteen text colours.
#include <gtest/gtest.h>

#include "pc/vga_palette.h"

namespace {

// Each colour is made of its red, green and blue bits at two thirds and the
// intensity bit at one third of full strength; brown alone has its green
// halved.
TEST(VgaPaletteTest, TwoThirdsForEachColourBitAndAThirdForIntensity) {
  for (int pc = 0; pc < 16; ++pc) {
    const int third = (pc & 8) ? 0x55 : 0;
    const Pc::Rgb expected{(pc & 4 ? 0xAA : 0) + third,
                           pc == 6 ? 0x55 : (pc & 2 ? 0xAA : 0) + third,
                           (pc & 1 ? 0xAA : 0) + third};
    EXPECT_EQ(Pc::VgaColor(pc), expected) << "PC colour " << pc;
    EXPECT_EQ(Pc::NearestVgaColor(expected), pc) << "PC colour " << pc;
  }
  EXPECT_EQ(Pc::VgaColor(16 + 14), Pc::VgaColor(14));
  EXPECT_EQ(Pc::NearestVgaColor(Pc::Rgb{0xB0, 0x50, 0x08}), 6);
}

}  // namespace
