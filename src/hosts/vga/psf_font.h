// The glyphs of a Linux console font (PSF, versions 1 and 2): 8 pixels wide
// and 16 lines high, as the VGA's character generator holds them in its
// 80x25 text mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Hosts::Vga {

struct Font {
  static constexpr int Width = 8;
  static constexpr int Height = 16;
  // The glyph of each code page 437 code: one byte a line, top first, the
  // leftmost pixel in the high bit.
  std::array<std::array<std::uint8_t, Height>, 256> glyphs{};

  bool PixelSet(std::uint8_t code, int x, int line) const {
    return (glyphs[code][line] >> (Width - 1 - x) & 1) != 0;
  }
};

// A font of 256 or 512 glyphs of 8x16 with its Unicode table is under 10 KB;
// a file larger than this, unpacked or packed, is no console font and is
// refused before its bytes are copied.
inline constexpr std::size_t MaximumFontBytes = 64 * 1024;
inline constexpr const char* FontTooLarge = "the font file is too large";

// Reads a font from the bytes of a PSF file (not compressed). A font with a
// Unicode table gives each code the glyph of the character that code stands
// for in code page 437, so that a font in another order still draws the PC's
// characters; without one, glyph n is code n. Returns nothing, and says why
// in error, for anything else than an 8x16 font of at least 256 glyphs, or
// for more than MaximumFontBytes.
std::optional<Font> ParsePsf(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace Hosts::Vga
