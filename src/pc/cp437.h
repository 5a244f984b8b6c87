// Code page 437, the PC's character set: the Unicode character each code
// looks like.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Pc {

// The Unicode character that looks like a code page 437 code. Code 0 is a
// blank, as the PC shows it.
char32_t Cp437ToUnicode(std::uint8_t code);
// The same character in UTF-8, for hosts that write text.
std::string Cp437ToUtf8(std::uint8_t code);
// A character of the Basic Multilingual Plane in UTF-8.
std::string Utf8Of(char32_t character);

// The code page 437 code of a typed character, for codes 128-255 only:
// the glyphs of 1-31 and 127 would come back as control keys.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

}  // namespace Pc
