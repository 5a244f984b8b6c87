// Reading the console font from a file, compressed with gzip or not.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "hosts/vga/psf_font.h"

namespace Hosts::Vga {

// Debian's console-data font in code page 437 order, the VGA's own glyphs.
inline constexpr const char* ConsoleFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

// Returns nothing, and says why in error, when the file cannot be read or
// holds no font ReadFontFile takes.
std::optional<Font> LoadFont(const std::string& path, std::string& error);

// The font in a file's bytes, unpacked first when they are gzip's. Neither
// the file nor what it unpacks to may be larger than MaximumFontBytes.
std::optional<Font> ReadFontFile(std::span<const std::uint8_t> fileBytes, std::string& error);

}  // namespace Hosts::Vga
