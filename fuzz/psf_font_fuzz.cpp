// Feeds arbitrary font files, PSF1 and PSF2, packed with gzip or not, to
// the reader the window and the page take the console font with. Nothing may
// crash or read outside the file, and a font taken must have come from a
// file of a size a console font can have.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>

#include "hosts/vga/font_file.h"
#include "hosts/vga/psf_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string error;
  const std::optional<Hosts::Vga::Font> font = Hosts::Vga::ReadFontFile(bytes, error);
  if (!font && error.empty()) std::abort();  // a refusal says why
  if (size > Hosts::Vga::MaximumFontBytes && font) std::abort();
  // The page hands the bytes to the reader as they are.
  std::string pageError;
  const std::optional<Hosts::Vga::Font> pageFont = Hosts::Vga::ParsePsf(bytes, pageError);
  if (!pageFont && pageError.empty()) std::abort();
  // Unpacked, the file is the same font either way.
  if (pageFont && (!font || font->glyphs != pageFont->glyphs)) std::abort();
  return 0;
}
