// Code page 437, the PC's character set, and the characters a terminal
// draws for it.
#pragma once

#include <cstdint>
#include <optional>

namespace Hosts {

// The Unicode character that looks like a code page 437 code. Code 0 is a
// blank, as the PC shows it.
char32_t Cp437ToUnicode(std::uint8_t code);

// The code page 437 code of a character typed on the terminal, for codes
// 128-255 only: the glyphs of 1-31 and 127 would come back as control keys.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// Where a terminal cannot show Unicode: the line-drawing or symbol character
// of the terminal's alternate set nearest to a code, or failing that ASCII.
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
