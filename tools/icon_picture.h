// The game's icon as the VGA renderer draws it: the first player's column
// of a round screen, a short game closing in on the hidden number.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/vga/psf_font.h"

namespace Tools {

constexpr int IconSize = 96;

// IconSize x IconSize pixels, 0xFFRRGGBB, row by row.
std::vector<std::uint32_t> IconPixels(const Hosts::Vga::Font& font);

}  // namespace Tools
