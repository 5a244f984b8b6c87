// What stands in for code page 437 on a terminal without Unicode.
#include <gtest/gtest.h>

#include "hosts/terminal/narrow_glyphs.h"

namespace {

using Hosts::AcsGlyph;
using Hosts::Cp437ToNarrow;

TEST(NarrowGlyphsTest, WithoutUnicodeFramesUseLineDrawingAndTheRestAscii) {
  struct Case {
    int code;
    AcsGlyph acs;
    char ascii;
  };
  const Case cases[] = {
      {201, AcsGlyph::UpperLeftCorner, '+'},  {187, AcsGlyph::UpperRightCorner, '+'},
      {200, AcsGlyph::LowerLeftCorner, '+'},  {188, AcsGlyph::LowerRightCorner, '+'},
      {205, AcsGlyph::HorizontalLine, '-'},   {186, AcsGlyph::VerticalLine, '|'},
      {185, AcsGlyph::RightTee, '+'},         {204, AcsGlyph::LeftTee, '+'},
      {203, AcsGlyph::TopTee, '+'},           {202, AcsGlyph::BottomTee, '+'},
      {206, AcsGlyph::Cross, '+'},            {223, AcsGlyph::Block, '#'},
      {177, AcsGlyph::Checkerboard, '#'},     {248, AcsGlyph::Degree, 'o'},
      {'A', AcsGlyph::None, 'A'},             {130, AcsGlyph::None, 'e'},
      {0, AcsGlyph::None, ' '},               {255, AcsGlyph::None, ' '},
  };
  for (const Case& c : cases) {
    const Hosts::NarrowGlyph glyph = Cp437ToNarrow(static_cast<std::uint8_t>(c.code));
    EXPECT_EQ(glyph.acs, c.acs) << "code " << c.code;
    EXPECT_EQ(glyph.ascii, c.ascii) << "code " << c.code;
  }
  // The counter is an int because a byte would wrap to 0 after 255 and the loop would not end.
  for (int code = 0; code < 256; ++code) {
    const char ascii = Cp437ToNarrow(static_cast<std::uint8_t>(code)).ascii;
    // Control codes and 127 are refused; codes 0 and 255 pass because they become spaces.
    EXPECT_TRUE(ascii >= 32 && ascii < 127) << "code " << code << " has no printable stand-in";
  }
}

}  // namespace
