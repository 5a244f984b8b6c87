// Where a terminal cannot show Unicode: the line-drawing or symbol character
// of the terminal's alternate set nearest to a code page 437 code, or failing
// that ASCII.
#pragma once

#include <cstdint>

namespace Hosts {

enum class AcsGlyph : std::uint8_t {
  None,
  VerticalLine,
  HorizontalLine,
  UpperLeftCorner,
  UpperRightCorner,
  LowerLeftCorner,
  LowerRightCorner,
  LeftTee,  // ├
  RightTee,  // ┤
  TopTee,  // ┬
  BottomTee,  // ┴
  Cross,
  Checkerboard,
  Block,
  Diamond,
  Bullet,
  Degree,
  PlusMinus,
  LessEqual,
  GreaterEqual,
  Pi,
  Sterling,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
};

struct NarrowGlyph {
  AcsGlyph acs = AcsGlyph::None;
  char ascii = ' ';  // when acs is None, and where the terminal has no such character
};

NarrowGlyph Cp437ToNarrow(std::uint8_t code);

}  // namespace Hosts
