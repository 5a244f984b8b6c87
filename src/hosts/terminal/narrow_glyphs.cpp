/*
 * Picks a fallback for a code page 437 character in two independent steps: an ASCII character for
 * each of the 256 codes, then an alternate-set symbol if AcsTable lists the code. The result
 * carries both, so the caller can prefer the symbol and fall back on the ASCII.
 */
#include "hosts/terminal/narrow_glyphs.h"

#include <string_view>

namespace Hosts {

namespace {

// ASCII stand-ins, one per code, for what has no alternate-set character.
constexpr std::string_view LowAscii = " oo*****#o#*****><|!PS-|^v><L-^v";
// Indexed by code - 128, 16 codes to a line: 156 is index 28, the 'L' at place 12, counted from 0,
// of the second line.
constexpr std::string_view HighAscii =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--24!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";

// A code missing from the table keeps AcsGlyph::None, and several codes may share a symbol.
struct AcsEntry {
  std::uint8_t code;
  AcsGlyph glyph;
};

// Double lines have no alternate-set form: they become single lines.
constexpr AcsEntry AcsTable[] = {
    {4, AcsGlyph::Diamond},           {7, AcsGlyph::Bullet},
    {16, AcsGlyph::RightArrow},       {17, AcsGlyph::LeftArrow},
    {24, AcsGlyph::UpArrow},          {25, AcsGlyph::DownArrow},
    {26, AcsGlyph::RightArrow},       {27, AcsGlyph::LeftArrow},
    {30, AcsGlyph::UpArrow},          {31, AcsGlyph::DownArrow},
    {156, AcsGlyph::Sterling},        {176, AcsGlyph::Checkerboard},
    {177, AcsGlyph::Checkerboard},    {178, AcsGlyph::Checkerboard},
    {179, AcsGlyph::VerticalLine},    {180, AcsGlyph::RightTee},
    {181, AcsGlyph::RightTee},        {182, AcsGlyph::RightTee},
    {183, AcsGlyph::UpperRightCorner}, {184, AcsGlyph::UpperRightCorner},
    {185, AcsGlyph::RightTee},        {186, AcsGlyph::VerticalLine},
    {187, AcsGlyph::UpperRightCorner}, {188, AcsGlyph::LowerRightCorner},
    {189, AcsGlyph::LowerRightCorner}, {190, AcsGlyph::LowerRightCorner},
    {191, AcsGlyph::UpperRightCorner}, {192, AcsGlyph::LowerLeftCorner},
    {193, AcsGlyph::BottomTee},       {194, AcsGlyph::TopTee},
    {195, AcsGlyph::LeftTee},         {196, AcsGlyph::HorizontalLine},
    {197, AcsGlyph::Cross},           {198, AcsGlyph::LeftTee},
    {199, AcsGlyph::LeftTee},         {200, AcsGlyph::LowerLeftCorner},
    {201, AcsGlyph::UpperLeftCorner}, {202, AcsGlyph::BottomTee},
    {203, AcsGlyph::TopTee},          {204, AcsGlyph::LeftTee},
    {205, AcsGlyph::HorizontalLine},  {206, AcsGlyph::Cross},
    {207, AcsGlyph::BottomTee},       {208, AcsGlyph::BottomTee},
    {209, AcsGlyph::TopTee},          {210, AcsGlyph::TopTee},
    {211, AcsGlyph::LowerLeftCorner}, {212, AcsGlyph::LowerLeftCorner},
    {213, AcsGlyph::UpperLeftCorner}, {214, AcsGlyph::UpperLeftCorner},
    {215, AcsGlyph::Cross},           {216, AcsGlyph::Cross},
    {217, AcsGlyph::LowerRightCorner}, {218, AcsGlyph::UpperLeftCorner},
    {219, AcsGlyph::Block},           {220, AcsGlyph::Block},
    {221, AcsGlyph::Block},           {222, AcsGlyph::Block},
    {223, AcsGlyph::Block},           {227, AcsGlyph::Pi},
    {241, AcsGlyph::PlusMinus},       {242, AcsGlyph::GreaterEqual},
    {243, AcsGlyph::LessEqual},       {248, AcsGlyph::Degree},
    {249, AcsGlyph::Bullet},          {250, AcsGlyph::Bullet},
    {254, AcsGlyph::Block},
};

// Cp437ToNarrow indexes both strings without a bounds check, so a character dropped or doubled
// while editing them has to stop the build.
static_assert(LowAscii.size() == 32 && HighAscii.size() == 128);

}  // namespace

NarrowGlyph Cp437ToNarrow(std::uint8_t code) {
  NarrowGlyph glyph;
  // Codes 32 to 126 stand for themselves. 127 is split off because in ASCII it is a control
  // character, not something to print.
  if (code < 32) {
    glyph.ascii = LowAscii[code];
  } else if (code == 127) {
    glyph.ascii = '^';
  } else if (code < 128) {
    glyph.ascii = static_cast<char>(code);
  } else {
    glyph.ascii = HighAscii[code - 128];
  }
  // The ASCII stays filled in even when a symbol is found: 196 gives HorizontalLine together with
  // '-'.
  for (const AcsEntry& entry : AcsTable) {
    if (entry.code == code) glyph.acs = entry.glyph;
  }
  return glyph;
}

}  // namespace Hosts
