// zifferon_page_icons FONT FOLDER: the web page's icons, the game's icon
// drawn from its own screen in the font FONT (an unpacked PSF), as
// FOLDER/icon-192.png (each pixel doubled) and FOLDER/icon-512.png (each
// pixel five times, on a black margin, which also keeps it whole where a
// system rounds an icon's corners). Built for node, whose zlib packs the
// pictures.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "hosts/vga/psf_font.h"
#include "icon_picture.h"

// Writes a PNG of width x height 0xFFRRGGBB pixels.
EM_JS(int, WritePng, (const char* path, const std::uint32_t* pixels, int width, int height), {
  const fs = require('fs');
  const zlib = require('zlib');
  const words = HEAPU32.subarray(pixels >> 2, (pixels >> 2) + width * height);
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const p = words[y * width + x];
      raw.writeUIntBE(p & 0xffffff, y * (width * 3 + 1) + 1 + x * 3, 3);
    }
  }
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    for (let k = 0; k < 8; ++k) n = n & 1 ? 0xedb88320 ^ (n >>> 1) : n >>> 1;
    return n >>> 0;
  });
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    let crc = 0xffffffff;
    for (const byte of body) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE((crc ^ 0xffffffff) >>> 0, body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8 bits, RGB, deflate, filters, no interlace
  try {
    fs.writeFileSync(UTF8ToString(path), Buffer.concat([
      Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
      chunk('IDAT', zlib.deflateSync(raw, { level: 9 })), chunk('IEND', Buffer.alloc(0))]));
    return 1;
  } catch (error) {
    return 0;
  }
});

namespace {

// The icon each pixel scale times larger, in a black margin to size.
std::vector<std::uint32_t> Enlarged(const std::vector<std::uint32_t>& icon, int scale, int size) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * size, 0xFF000000u);
  const int margin = (size - Tools::IconSize * scale) / 2;
  for (int y = 0; y < Tools::IconSize * scale; ++y) {
    for (int x = 0; x < Tools::IconSize * scale; ++x) {
      out[static_cast<std::size_t>(y + margin) * size + x + margin] =
          icon[static_cast<std::size_t>(y / scale) * Tools::IconSize + x / scale];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zifferon_page_icons FONT FOLDER\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string error = "cannot read it";
  const std::optional<Hosts::Vga::Font> font = bytes.empty() ? std::nullopt : Hosts::Vga::ParsePsf(bytes, error);
  if (!font) {
    std::fprintf(stderr, "zifferon_page_icons: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::vector<std::uint32_t> icon = Tools::IconPixels(*font);
  const std::string folder = argv[2];
  struct Size {
    const char* name;
    int scale;
    int size;
  };
  for (const Size& size : {Size{"icon-192.png", 2, 192}, Size{"icon-512.png", 5, 512}}) {
    const std::vector<std::uint32_t> pixels = Enlarged(icon, size.scale, size.size);
    const std::string path = folder + "/" + size.name;
    if (!WritePng(path.c_str(), pixels.data(), size.size, size.size)) {
      std::fprintf(stderr, "zifferon_page_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
