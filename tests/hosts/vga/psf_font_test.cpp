// Console fonts read from PSF files: the installed one, and small made-up
// ones for the orders, tables and faults the reader must handle.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "hosts/vga/font_file.h"
#include "hosts/vga/psf_font.h"

namespace {

using Hosts::Vga::Font;
using Hosts::Vga::ParsePsf;

using Bytes = std::vector<std::uint8_t>;

// A glyph whose 16 lines all hold the byte n, so that a test can tell which
// glyph a code was given.
void AppendGlyphs(Bytes& bytes, int count) {
  for (int glyph = 0; glyph < count; ++glyph) bytes.insert(bytes.end(), 16, static_cast<std::uint8_t>(glyph));
}

void AppendLittle32(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

Bytes Psf1(std::uint8_t mode, int height = 16) {
  Bytes bytes = {0x36, 0x04, mode, static_cast<std::uint8_t>(height)};
  AppendGlyphs(bytes, (mode & 1) ? 512 : 256);
  return bytes;
}

Bytes Psf2Header(std::uint32_t flags, std::uint32_t count, std::uint32_t height, std::uint32_t width) {
  Bytes bytes = {0x72, 0xB5, 0x4A, 0x86};
  AppendLittle32(bytes, 0);   // version
  AppendLittle32(bytes, 32);  // header size
  AppendLittle32(bytes, flags);
  AppendLittle32(bytes, count);
  AppendLittle32(bytes, height * ((width + 7) / 8));
  AppendLittle32(bytes, height);
  AppendLittle32(bytes, width);
  return bytes;
}

int GlyphGiven(const Font& font, int code) { return font.glyphs[static_cast<std::size_t>(code)][0]; }

TEST(PsfFontTest, TheConsoleFontIsInCodePage437Order) {
  std::string error;
  const std::optional<Font> font = Hosts::Vga::LoadFont(Hosts::Vga::ConsoleFontPath, error);
  ASSERT_TRUE(font) << error;
  const auto lines = [&](int code) { return font->glyphs[static_cast<std::size_t>(code)]; };
  // The full block is set everywhere, the blank and code 0 nowhere.
  for (const std::uint8_t line : lines(0xDB)) EXPECT_EQ(line, 0xFF);
  for (const std::uint8_t line : lines(' ')) EXPECT_EQ(line, 0);
  for (const std::uint8_t line : lines(0)) EXPECT_EQ(line, 0);
  // The lower half block (DCh): empty at the top, full from the middle down.
  for (int line = 0; line < 6; ++line) EXPECT_EQ(lines(0xDC)[line], 0) << "line " << line;
  for (int line = 8; line < 16; ++line) EXPECT_EQ(lines(0xDC)[line], 0xFF) << "line " << line;
  // The double horizontal line (CDh) has two full lines and nothing else.
  int fullLines = 0;
  for (const std::uint8_t line : lines(0xCD)) {
    EXPECT_TRUE(line == 0 || line == 0xFF);
    fullLines += line == 0xFF;
  }
  EXPECT_EQ(fullLines, 2);
  // The double vertical line (BAh) has the same two columns on every line.
  for (const std::uint8_t line : lines(0xBA)) EXPECT_EQ(line, lines(0xBA)[0]);
  EXPECT_NE(lines('A'), lines('B'));
}

TEST(PsfFontTest, ReadsTheSameFontCompressedOrNot) {
  std::string error;
  const std::optional<Font> packed = Hosts::Vga::LoadFont(Hosts::Vga::ConsoleFontPath, error);
  ASSERT_TRUE(packed) << error;
  const std::filesystem::path plain = std::filesystem::temp_directory_path() / "zifferon_font_test.psf";
  {
    gzFile in = gzopen(Hosts::Vga::ConsoleFontPath, "rb");
    ASSERT_NE(in, nullptr);
    std::ofstream out(plain, std::ios::binary);
    char buffer[4096];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0) out.write(buffer, got);
    gzclose(in);
  }
  const std::optional<Font> unpacked = Hosts::Vga::LoadFont(plain.string(), error);
  std::filesystem::remove(plain);
  ASSERT_TRUE(unpacked) << error;
  EXPECT_EQ(unpacked->glyphs, packed->glyphs);

  EXPECT_FALSE(Hosts::Vga::LoadFont("/nonexistent/font.psf.gz", error));
  EXPECT_NE(error.find("/nonexistent/font.psf.gz"), std::string::npos) << error;
}

TEST(PsfFontTest, WithoutATableGlyphNIsCodeN) {
  std::string error;
  for (const int mode : {0x00, 0x01}) {
    const std::optional<Font> font = ParsePsf(Psf1(static_cast<std::uint8_t>(mode)), error);
    ASSERT_TRUE(font) << "mode " << mode << ": " << error;
    for (int code = 0; code < 256; ++code) ASSERT_EQ(GlyphGiven(*font, code), code) << "mode " << mode;
  }
}

TEST(PsfFontTest, ATableGivesEachCodeTheGlyphOfItsCharacter) {
  // PSF1: glyph 5 shows the letter A and glyph 65 a smiley; glyph 201
  // shows the double corner and also the letter B; the rest show nothing.
  Bytes psf1 = Psf1(0x02);
  for (int glyph = 0; glyph < 256; ++glyph) {
    const auto put = [&](std::uint16_t character) {
      psf1.push_back(static_cast<std::uint8_t>(character));
      psf1.push_back(static_cast<std::uint8_t>(character >> 8));
    };
    if (glyph == 5) put('A');
    if (glyph == 65) put(0x263A);
    if (glyph == 201) {
      put(0x2554);
      put('B');
      put(0xFFFE);  // a sequence: the letter C with a combining mark is no code
      put('C');
      put(0x0301);
    }
    put(0xFFFF);
  }
  // PSF2: the same, in UTF-8, with 300 glyphs.
  Bytes psf2 = Psf2Header(1, 300, 16, 8);
  AppendGlyphs(psf2, 300);
  for (int glyph = 0; glyph < 300; ++glyph) {
    if (glyph == 5) psf2.push_back('A');
    if (glyph == 65) psf2.insert(psf2.end(), {0xE2, 0x98, 0xBA});
    if (glyph == 201) psf2.insert(psf2.end(), {0xE2, 0x95, 0x94, 'B', 0xFE, 'C', 0xCC, 0x81});
    psf2.push_back(0xFF);
  }
  for (const Bytes* bytes : {&psf1, &psf2}) {
    const char* name = bytes == &psf1 ? "PSF1" : "PSF2";
    std::string error;
    const std::optional<Font> font = ParsePsf(*bytes, error);
    ASSERT_TRUE(font) << name << ": " << error;
    EXPECT_EQ(GlyphGiven(*font, 'A'), 5) << name;
    EXPECT_EQ(GlyphGiven(*font, 1), 65) << name;  // code 1 is the smiley
    EXPECT_EQ(GlyphGiven(*font, 201), 201) << name;
    EXPECT_EQ(GlyphGiven(*font, 'B'), 201) << name;
    EXPECT_EQ(GlyphGiven(*font, 'C'), 'C') << name;  // only in a sequence: its own place
    EXPECT_EQ(GlyphGiven(*font, 200), 200) << name;  // shown by no glyph: its own place
  }
}

TEST(PsfFontTest, RefusesWhatIsNoUsableFont) {
  Bytes cutPsf1 = Psf1(0x00);
  cutPsf1.resize(cutPsf1.size() - 1);
  Bytes narrow = Psf2Header(0, 256, 16, 9);
  narrow.resize(narrow.size() + 256 * 32);
  Bytes short8 = Psf2Header(0, 256, 8, 8);
  AppendGlyphs(short8, 128);
  Bytes few = Psf2Header(0, 128, 16, 8);
  AppendGlyphs(few, 128);
  Bytes huge = Psf2Header(0, 0xFFFFFFFF, 16, 8);  // a count whose size would overflow
  AppendGlyphs(huge, 1);
  Bytes badHeader = Psf2Header(0, 256, 16, 8);
  badHeader[10] = 0x01;  // a header of 64 KiB, larger than the file
  AppendGlyphs(badHeader, 256);
  Bytes noHeader = Psf2Header(0, 256, 16, 8);
  noHeader[8] = 0;  // a header of no bytes: the glyphs would begin with its own
  AppendGlyphs(noHeader, 256);
  Bytes emptyGlyphs = Psf2Header(0, 256, 16, 8);
  emptyGlyphs[20] = 0;  // glyphs of no bytes
  AppendGlyphs(emptyGlyphs, 256);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* said;  // what the message says
  };
  const Case cases[] = {
      {"empty", {}, "not a PSF font"},
      {"not a font", Bytes(5000, 'x'), "not a PSF font"},
      {"PSF1 cut short", cutPsf1, "the font file is cut short"},
      {"PSF1 8 lines high", Psf1(0x00, 8), "the font is 8x8, not 8x16"},
      {"PSF2 9 wide", narrow, "the font is 9x16, not 8x16"},
      {"PSF2 8 lines high", short8, "the font is 8x8, not 8x16"},
      {"PSF2 of 128 glyphs", few, "the font has fewer than 256 glyphs"},
      {"PSF2 of 4 billion glyphs", huge, "the font file is cut short"},
      {"PSF2 header beyond the file", badHeader, "the font's header says it is longer than the file"},
      {"PSF2 header of no bytes", noHeader,
       "the font's header says it is 0 bytes long, less than its 32 bytes of fields"},
      {"PSF2 glyphs of no bytes", emptyGlyphs, "the font's glyphs are 0 bytes each, not the 16 of 8x16"},
      {"PSF2 header alone", Psf2Header(0, 256, 16, 8), "the font file is cut short"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParsePsf(c.bytes, error)) << c.name;
    EXPECT_EQ(error, c.said) << c.name;
  }
}

// A file far larger than any console font is refused before its bytes are
// copied (the page's memory would not hold them), whether it is large
// itself or unpacks to that much; a font up to the limit is read.
TEST(PsfFontTest, RefusesAFileFarLargerThanAFont) {
  const auto padded = [](std::size_t size) {
    Bytes bytes = Psf1(0x00);
    bytes.resize(size, 0);
    return bytes;
  };
  Bytes noise(100 * 1024);
  std::mt19937 random(21);
  for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
  struct Case {
    const char* name;
    Bytes font;
    bool packed;
    std::string error;  // "" when the font is read
  };
  const Case cases[] = {
      {"a font of 14 MB", padded(14 * 1000 * 1000), false, Hosts::Vga::FontTooLarge},
      {"a font of the largest size", padded(Hosts::Vga::MaximumFontBytes), false, ""},
      {"a font a byte larger", padded(Hosts::Vga::MaximumFontBytes + 1), false, Hosts::Vga::FontTooLarge},
      {"a small packed file that unpacks to 14 MB", padded(14 * 1000 * 1000), true, Hosts::Vga::FontTooLarge},
      {"a packed file that unpacks to the largest size", padded(Hosts::Vga::MaximumFontBytes), true, ""},
      {"a packed file larger than a font", noise, true, Hosts::Vga::FontTooLarge},
  };
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "zifferon_large_font_test.psf";
  for (const Case& c : cases) {
    if (c.packed) {
      gzFile out = gzopen(path.c_str(), "wb9");
      ASSERT_NE(out, nullptr);
      for (std::size_t at = 0; at < c.font.size(); at += 1 << 20) {
        const std::size_t part = std::min<std::size_t>(1 << 20, c.font.size() - at);
        ASSERT_EQ(gzwrite(out, c.font.data() + at, static_cast<unsigned>(part)), static_cast<int>(part));
      }
      gzclose(out);
    } else {
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.font.data()),
                                                  static_cast<std::streamsize>(c.font.size()));
    }
    // What unpacks to too much is small itself.
    if (c.packed && c.font != noise) {
      EXPECT_LT(std::filesystem::file_size(path), 20000u) << c.name;
    }
    std::string error;
    const std::optional<Font> font = Hosts::Vga::LoadFont(path.string(), error);
    if (c.error.empty()) {
      EXPECT_TRUE(font) << c.name << ": " << error;
    } else {
      EXPECT_FALSE(font) << c.name;
      EXPECT_EQ(error, path.string() + ": " + c.error) << c.name;
    }
    // What the page hands over is read alike.
    if (!c.packed) {
      EXPECT_EQ(ParsePsf(c.font, error).has_value(), c.error.empty()) << c.name << ": " << error;
    }
  }
  // Cut short, a packed font is damaged, not a font.
  Bytes packed(Hosts::Vga::MaximumFontBytes);
  const Bytes font = Psf1(0x00);
  {
    z_stream stream{};
    ASSERT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, MAX_WBITS + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    stream.next_in = const_cast<Bytef*>(font.data());
    stream.avail_in = static_cast<uInt>(font.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(packed.size() - stream.avail_out);
    deflateEnd(&stream);
  }
  std::string error;
  EXPECT_TRUE(Hosts::Vga::ReadFontFile(packed, error)) << error;
  packed.resize(packed.size() / 2);
  EXPECT_FALSE(Hosts::Vga::ReadFontFile(packed, error));
  EXPECT_EQ(error, "the font file is damaged");
  std::filesystem::remove(path);
}

}  // namespace
