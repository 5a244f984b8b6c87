// Code page 437: the Unicode characters, and typed characters back to codes.
#include <gtest/gtest.h>

#include <set>

#include "pc/cp437.h"

namespace {

using Pc::Cp437ToUnicode;
using Pc::UnicodeToCp437;

// Pins the way from a code to its Unicode glyph, the way back, and the glyph's UTF-8. The way back
// is partial: codes 128 to 255 return to themselves, while a glyph from the lower half gives
// nullopt. Code 255 has the no-break space, so it stays apart from the plain blank of codes 0 and
// 32.
TEST(Cp437Test, CharactersTheGameDrawsWith) {
  struct Case {
    int code;
    char32_t unicode;
  };
  const Case cases[] = {
      {0, U' '},         {1, U'\u263A'},   {24, U'\u2191'},  {32, U' '},       {65, U'A'},
      {126, U'~'},       {127, U'\u2302'}, {130, U'\u00E9'}, {156, U'\u00A3'}, {176, U'\u2591'},
      {179, U'\u2502'},  {185, U'\u2563'}, {186, U'\u2551'}, {187, U'\u2557'}, {188, U'\u255D'},
      {196, U'\u2500'},  {200, U'\u255A'}, {201, U'\u2554'}, {202, U'\u2569'}, {203, U'\u2566'},
      {204, U'\u2560'},  {205, U'\u2550'}, {206, U'\u256C'}, {219, U'\u2588'}, {220, U'\u2584'},
      {223, U'\u2580'},  {224, U'\u03B1'}, {225, U'\u00DF'}, {227, U'\u03C0'}, {248, U'\u00B0'},
      {254, U'\u25A0'},  {255, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.unicode) << "code " << c.code;
  }
}

TEST(Cp437Test, UpperHalfTurnsTypedCharactersBackIntoCodes) {
  std::set<char32_t> seen;
  for (int code = 128; code < 256; ++code) {
    const char32_t unicode = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    // The insert's second is false for a character met before; two codes with one glyph would
    // leave the way back no single answer.
    EXPECT_TRUE(seen.insert(unicode).second) << "two codes look alike: " << code;
    EXPECT_EQ(UnicodeToCp437(unicode), code) << "code " << code;
  }
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), std::nullopt);  // code 1's glyph: a control code
  // Code 65 does draw 'A', yet the way back refuses it.
  EXPECT_EQ(UnicodeToCp437(U'A'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), std::nullopt);
}

TEST(Cp437Test, Utf8OfOneTwoAndThreeBytes) {
  EXPECT_EQ(Pc::Cp437ToUtf8('A'), "A");
  EXPECT_EQ(Pc::Cp437ToUtf8(0), " ");
  EXPECT_EQ(Pc::Cp437ToUtf8(132), "\xC3\xA4");  // a with diaeresis
  // U+2550 splits into bits 0010, 010101 and 010000, which gives E2, 95 and 90.
  EXPECT_EQ(Pc::Cp437ToUtf8(205), "\xE2\x95\x90");  // double horizontal line
  EXPECT_EQ(Pc::Cp437ToUtf8(1), "\xE2\x98\xBA");  // the smiling face
}
}  // namespace
