#include "hosts/vga/psf_font.h"

#include <unordered_map>
#include <vector>

#include "pc/cp437.h"

namespace Hosts::Vga {

namespace {

constexpr std::uint8_t Psf1Magic[] = {0x36, 0x04};
constexpr std::uint8_t Psf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint8_t Psf1Has512Glyphs = 0x01;
constexpr std::uint8_t Psf1HasTable = 0x02;
constexpr std::uint8_t Psf1HasSequences = 0x04;
constexpr std::uint32_t Psf2HasTable = 0x01;
constexpr std::uint32_t Psf2HeaderBytes = 32;

std::uint32_t ReadLittle32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Where a font's glyphs lie and which characters each shows.
struct Layout {
  std::size_t glyphsAt = 0;
  std::size_t glyphCount = 0;
  std::size_t glyphBytes = 0;
  int height = 0;
  int width = 0;
  std::vector<std::vector<char32_t>> characters;  // per glyph, from the table
};

// PSF1's table: for each glyph, 16-bit characters up to FFFF; FFFE starts
// a sequence of combining characters, which no PC code is.
void ReadPsf1Table(std::span<const std::uint8_t> bytes, std::size_t at, Layout& layout) {
  layout.characters.assign(layout.glyphCount, {});
  for (std::size_t glyph = 0; glyph < layout.glyphCount; ++glyph) {
    bool inSequence = false;
    while (at + 1 < bytes.size()) {
      const auto value = static_cast<char32_t>(bytes[at] | bytes[at + 1] << 8);
      at += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) inSequence = true;
      if (!inSequence) layout.characters[glyph].push_back(value);
    }
  }
}

// One UTF-8 character at a place in the table; a malformed one reads as
// nothing and takes one byte.
char32_t ReadUtf8(std::span<const std::uint8_t> bytes, std::size_t& at) {
  const std::uint8_t lead = bytes[at++];
  int more = 0;
  char32_t value = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    value = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int i = 0; i < more; ++i) {
    if (at >= bytes.size() || (bytes[at] & 0xC0) != 0x80) return 0xFFFD;
    value = value << 6 | (bytes[at++] & 0x3F);
  }
  return value;
}

// PSF2's table: for each glyph, UTF-8 characters up to FF; FE starts a
// sequence.
void ReadPsf2Table(std::span<const std::uint8_t> bytes, std::size_t at, Layout& layout) {
  layout.characters.assign(layout.glyphCount, {});
  for (std::size_t glyph = 0; glyph < layout.glyphCount; ++glyph) {
    bool inSequence = false;
    while (at < bytes.size()) {
      if (bytes[at] == 0xFF) {
        ++at;
        break;
      }
      if (bytes[at] == 0xFE) {
        ++at;
        inSequence = true;
        continue;
      }
      const char32_t value = ReadUtf8(bytes, at);
      if (!inSequence) layout.characters[glyph].push_back(value);
    }
  }
}

std::optional<Layout> ReadLayout(std::span<const std::uint8_t> bytes, std::string& error) {
  Layout layout;
  if (bytes.size() >= 4 && bytes[0] == Psf1Magic[0] && bytes[1] == Psf1Magic[1]) {
    const std::uint8_t mode = bytes[2];
    layout.glyphsAt = 4;
    layout.glyphCount = (mode & Psf1Has512Glyphs) ? 512 : 256;
    layout.glyphBytes = bytes[3];
    layout.height = bytes[3];
    layout.width = 8;
    const std::size_t tableAt = layout.glyphsAt + layout.glyphCount * layout.glyphBytes;
    if (tableAt > bytes.size()) {
      error = "the font file is cut short";
      return std::nullopt;
    }
    if (mode & (Psf1HasTable | Psf1HasSequences)) ReadPsf1Table(bytes, tableAt, layout);
    return layout;
  }
  if (bytes.size() >= 32 && ReadLittle32(bytes, 0) == ReadLittle32(Psf2Magic, 0)) {
    const std::uint32_t headerSize = ReadLittle32(bytes, 8);
    const std::uint32_t flags = ReadLittle32(bytes, 12);
    layout.glyphsAt = headerSize;
    layout.glyphCount = ReadLittle32(bytes, 16);
    layout.glyphBytes = ReadLittle32(bytes, 20);
    layout.height = static_cast<int>(ReadLittle32(bytes, 24) & 0xFFFF);
    layout.width = static_cast<int>(ReadLittle32(bytes, 28) & 0xFFFF);
    // The glyphs follow the header, which is never shorter than its fields.
    if (headerSize < Psf2HeaderBytes) {
      error = "the font's header says it is " + std::to_string(headerSize) + " bytes long, less than its " +
              std::to_string(Psf2HeaderBytes) + " bytes of fields";
      return std::nullopt;
    }
    if (headerSize > bytes.size()) {
      error = "the font's header says it is longer than the file";
      return std::nullopt;
    }
    // Sizes beyond any console font are refused before they are multiplied.
    if (layout.glyphCount > 65536 || layout.glyphBytes > 4096 ||
        layout.glyphCount * layout.glyphBytes > bytes.size() - headerSize) {
      error = "the font file is cut short";
      return std::nullopt;
    }
    if (flags & Psf2HasTable) ReadPsf2Table(bytes, layout.glyphsAt + layout.glyphCount * layout.glyphBytes, layout);
    return layout;
  }
  error = "not a PSF font";
  return std::nullopt;
}

// The first glyph that shows each character of the table.
std::unordered_map<char32_t, std::size_t> FirstGlyphs(const Layout& layout) {
  std::unordered_map<char32_t, std::size_t> first;
  for (std::size_t glyph = 0; glyph < layout.characters.size(); ++glyph) {
    for (const char32_t character : layout.characters[glyph]) first.try_emplace(character, glyph);
  }
  return first;
}

// The glyph that draws a code: the one the code's own place holds, if the
// table gives it the code's character (or there is no table), else the
// first that shows that character, else the code's own place.
std::size_t GlyphOf(std::uint8_t code, const Layout& layout,
                    const std::unordered_map<char32_t, std::size_t>& firstGlyphs) {
  if (layout.characters.empty()) return code;
  const char32_t wanted = Pc::Cp437ToUnicode(code);
  for (const char32_t character : layout.characters[code]) {
    if (character == wanted) return code;
  }
  const auto first = firstGlyphs.find(wanted);
  return first != firstGlyphs.end() ? first->second : code;
}

}  // namespace

std::optional<Font> ParsePsf(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() > MaximumFontBytes) {
    error = FontTooLarge;
    return std::nullopt;
  }
  const std::optional<Layout> layout = ReadLayout(bytes, error);
  if (!layout) return std::nullopt;
  if (layout->width != Font::Width || layout->height != Font::Height) {
    error = "the font is " + std::to_string(layout->width) + "x" + std::to_string(layout->height) +
            ", not 8x16";
    return std::nullopt;
  }
  // An 8x16 glyph is 16 bytes, a line a byte.
  if (layout->glyphBytes != static_cast<std::size_t>(Font::Height)) {
    error = "the font's glyphs are " + std::to_string(layout->glyphBytes) + " bytes each, not the 16 of 8x16";
    return std::nullopt;
  }
  if (layout->glyphCount < 256) {
    error = "the font has fewer than 256 glyphs";
    return std::nullopt;
  }
  const std::unordered_map<char32_t, std::size_t> firstGlyphs = FirstGlyphs(*layout);
  Font font;
  for (int code = 0; code < 256; ++code) {
    const std::size_t glyph = GlyphOf(static_cast<std::uint8_t>(code), *layout, firstGlyphs);
    const std::size_t at = layout->glyphsAt + glyph * layout->glyphBytes;
    for (int line = 0; line < Font::Height; ++line) font.glyphs[code][line] = bytes[at + line];
  }
  return font;
}

}  // namespace Hosts::Vga
