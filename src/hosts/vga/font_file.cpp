#include "hosts/vga/font_file.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace Hosts::Vga {

namespace {

constexpr std::uint8_t GzipMagic[] = {0x1F, 0x8B};

// Unpacks a gzip file into unpacked, stopping a byte beyond the largest
// font. Returns why not, or "".
std::string Gunzip(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& unpacked) {
  z_stream stream{};
  // 16 more than the window's bits: a gzip header and trailer around it.
  if (inflateInit2(&stream, MAX_WBITS + 16) != Z_OK) return "the font file cannot be unpacked";
  unpacked.resize(MaximumFontBytes + 1);
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = unpacked.data();
  stream.avail_out = static_cast<uInt>(unpacked.size());
  const int result = inflate(&stream, Z_FINISH);
  unpacked.resize(unpacked.size() - stream.avail_out);
  inflateEnd(&stream);
  if (result == Z_STREAM_END) return "";
  if (unpacked.size() > MaximumFontBytes) return FontTooLarge;
  return "the font file is damaged";
}

}  // namespace

std::optional<Font> LoadFont(const std::string& path, std::string& error) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  // A byte beyond the largest font tells a file that is too large.
  std::vector<std::uint8_t> bytes(MaximumFontBytes + 1);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
  if (std::ferror(file.get())) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::optional<Font> font = ReadFontFile(bytes, error);
  if (!font) error = path + ": " + error;
  return font;
}

std::optional<Font> ReadFontFile(std::span<const std::uint8_t> fileBytes, std::string& error) {
  if (fileBytes.size() > MaximumFontBytes) {
    error = FontTooLarge;
    return std::nullopt;
  }
  if (fileBytes.size() < sizeof GzipMagic || fileBytes[0] != GzipMagic[0] || fileBytes[1] != GzipMagic[1]) {
    return ParsePsf(fileBytes, error);
  }
  std::vector<std::uint8_t> unpacked;
  if (const std::string whyNot = Gunzip(fileBytes, unpacked); !whyNot.empty()) {
    error = whyNot;
    return std::nullopt;
  }
  return ParsePsf(unpacked, error);
}

}  // namespace Hosts::Vga
