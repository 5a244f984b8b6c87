// PC colours on terminals of 256, 16, 8 and no colours.
#include <gtest/gtest.h>

#include "hosts/terminal/terminal_colors.h"
#include "pc/text_screen.h"

namespace {

using Hosts::CellLook;
using Hosts::ColorMode;
using Hosts::FixedColor;
using Hosts::NearestFixedColor;
using Pc::NearestVgaColor;
using Pc::VgaColor;

TEST(TerminalColorsTest, FixedColorsNearestTheVgaPalette) {
  struct Case {
    int pc;
    int index;
  };
  const Case cases[] = {
      {0, 16},    // black: the cube's corner, not the user's colour 0
      {6, 130},   // brown AF5F00, not a yellow
      {7, 248},   // light grey from the grey ramp
      {8, 240},
      {9, 63},
      {14, 227},  // yellow FFFF5F
      {15, 231},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NearestFixedColor(VgaColor(c.pc)), c.index) << "PC colour " << c.pc;
  }
  for (int pc = 0; pc < 16; ++pc) {
    const int index = NearestFixedColor(VgaColor(pc));
    EXPECT_GE(index, 16);
    EXPECT_EQ(NearestVgaColor(FixedColor(index)), pc) << "PC colour " << pc << " shows as another";
  }
}

TEST(TerminalColorsTest, SixteenColoursInAnsiOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(Hosts::TerminalColor(pc, ColorMode::Sixteen), expected[pc]) << "PC colour " << pc;
  }
  EXPECT_EQ(Hosts::TerminalColor(14, ColorMode::Eight), 3);
}

// Whatever the mode, the pair an attribute is drawn with holds its colours,
// and only a bright foreground on eight colours needs bold.
TEST(TerminalColorsTest, EveryAttributeGetsAPairWithItsColours) {
  for (const ColorMode mode : {ColorMode::Fixed256, ColorMode::Sixteen, ColorMode::Eight}) {
    for (int attribute = 0; attribute < 128; ++attribute) {
      const int foreground = attribute & 15;
      const int background = attribute >> 4;
      const CellLook look = Hosts::LookOf(static_cast<std::uint8_t>(attribute), mode);
      ASSERT_GE(look.pair, 0);
      ASSERT_LT(look.pair, Hosts::PairsNeeded(mode));
      const Hosts::PairColors colors = Hosts::ColorsOfPair(look.pair, mode);
      EXPECT_EQ(colors.foreground, Hosts::TerminalColor(foreground, mode)) << "attribute " << attribute;
      EXPECT_EQ(colors.background, Hosts::TerminalColor(background, mode)) << "attribute " << attribute;
      EXPECT_EQ(look.bold, mode == ColorMode::Eight && foreground >= 8) << "attribute " << attribute;
      EXPECT_FALSE(look.reverse);
    }
    EXPECT_EQ(Hosts::LookOf(0x00, mode).pair, 0) << "black on black is pair 0";
    for (int border = 0; border < 16; ++border) {
      const int pair = Hosts::BorderPair(border, mode);
      ASSERT_LT(pair, Hosts::PairsNeeded(mode));
      const int shown = mode == ColorMode::Eight ? (border & 7) : border;
      EXPECT_EQ(Hosts::ColorsOfPair(pair, mode).background, Hosts::TerminalColor(shown, mode))
          << "border " << border;
    }
  }
}

TEST(TerminalColorsTest, WithoutColourAnyBackgroundIsReverseVideo) {
  EXPECT_EQ(Hosts::LookOf(0x70, ColorMode::None), (CellLook{0, false, true}));
  EXPECT_EQ(Hosts::LookOf(0x1E, ColorMode::None), (CellLook{0, false, true}));
  EXPECT_EQ(Hosts::LookOf(0x0F, ColorMode::None), (CellLook{0, false, false}));
  // A character in the colour of its background does not show.
  EXPECT_EQ(Hosts::LookOf(0x00, ColorMode::None), (CellLook{0, false, false, true}));
  EXPECT_EQ(Hosts::LookOf(0x77, ColorMode::None), (CellLook{0, false, true, true}));
  EXPECT_EQ(Hosts::LookOf(0x08, ColorMode::None), (CellLook{0, false, false, false}));
}

TEST(TerminalColorsTest, ModeFollowsWhatTheTerminalOffers) {
  struct Case {
    bool hasColors;
    int colors;
    int pairs;
    bool noColor;
    ColorMode expected;
  };
  const Case cases[] = {
      {true, 256, 65536, false, ColorMode::Fixed256}, {true, 256, 65536, true, ColorMode::None},
      {true, 16, 256, false, ColorMode::Sixteen},     {true, 88, 7744, false, ColorMode::Sixteen},
      {true, 8, 64, false, ColorMode::Eight},         {true, 256, 64, false, ColorMode::Eight},
      {true, 8, 63, false, ColorMode::None},
      {false, 0, 0, false, ColorMode::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hosts::ChooseColorMode(c.hasColors, c.colors, c.pairs, c.noColor), c.expected)
        << c.colors << " colours, " << c.pairs << " pairs" << (c.noColor ? ", NO_COLOR" : "");
  }
}

// A terminal's report of the SGR in force after the probe colour was set:
// the probe's colour back, in any terminal's form, is 24-bit colour; a
// palette's nearest colour, or another colour, is not.
TEST(TerminalColorsTest, TheReportOfTheProbeColourTellsOf24BitColour) {
  struct Case {
    const char* setting;
    bool direct;
  };
  const Case cases[] = {
      {"0;48:2::1:2:3m", true},   // xterm, with ITU's empty colour space
      {"48:2:1:2:3m", true},      // kitty, libvterm
      {"48;2;1;2;3m", true},
      {"0;1;48;2;1;2;3m", true},  // other settings before it
      {"48:5:16m", false},         // the nearest of 256 colours
      {"0m", false},               // the colour not kept
      {"48;2;1;2;4m", false},      // another colour
      {"38;2;1;2;3m", false},      // as foreground: not what was set
      {"48;2;1;2;3", false},       // not an SGR report
      {"48;2;1;2m", false},
      {"48;2;;1;2m", false},
      {"m", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hosts::ReportShowsDirectColor(c.setting), c.direct) << "\"" << c.setting << "\"";
  }
}

// With 24-bit colour the cell writer's pens are the sixteen colours'
// whatever the description's mode: no bright colour is drawn bold.
TEST(TerminalColorsTest, With24BitColourNoBrightColourIsBold) {
  for (const ColorMode mode : {ColorMode::Eight, ColorMode::Sixteen, ColorMode::Fixed256}) {
    const ColorMode penMode = Hosts::PenMode(mode, true);
    const Hosts::Pen lightRed = Hosts::PenOf(Pc::MakeAttribute(12, 0), penMode);
    EXPECT_EQ(lightRed, (Hosts::Pen{12, 0, false})) << static_cast<int>(mode);
    EXPECT_EQ(Hosts::BorderPen(13, penMode).background, 13) << static_cast<int>(mode);
  }
  EXPECT_EQ(Hosts::PenMode(ColorMode::Eight, false), ColorMode::Eight);
  EXPECT_EQ(Hosts::PenMode(ColorMode::None, true), ColorMode::None);
}

}  // namespace
