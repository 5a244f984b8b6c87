#include "hosts/vga/font_file.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace Hosts::Vga {

namespace {

// No console font comes near this; a larger file is no font.
constexpr std::size_t MaximumFontBytes = 1 << 20;

}  // namespace

std::optional<Font> LoadFont(const std::string& path, std::string& error) {
  // gzread reads a file that is not compressed as it is.
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path;
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[4096];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0 && bytes.size() <= MaximumFontBytes) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  const bool failed = got < 0;
  gzclose(file);
  if (failed) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  if (bytes.size() > MaximumFontBytes) {
    error = path + " is too large for a console font";
    return std::nullopt;
  }
  std::optional<Font> font = ParsePsf(bytes, error);
  if (!font) error = path + ": " + error;
  return font;
}

}  // namespace Hosts::Vga
