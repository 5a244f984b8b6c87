// A picture in 8-bit RGB and the one way the tools store it: a PNG file,
// written with zlib alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Tools {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top to bottom, 3 bytes a pixel

  RgbImage() = default;
  RgbImage(int widthPixels, int heightPixels)
      : width(widthPixels), height(heightPixels), rgb(static_cast<std::size_t>(widthPixels) * heightPixels * 3) {}
  std::uint8_t* At(int x, int y) { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
  const std::uint8_t* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// The bytes of a PNG file holding the picture (colour type 2, no
// interlacing, no ancillary chunks, so that the same picture always gives
// the same bytes).
std::vector<std::uint8_t> EncodePng(const RgbImage& image);
// Writes the file; throws std::runtime_error when it cannot.
void WritePng(const RgbImage& image, const std::string& path);

// A picture of 0xAARRGGBB words, row by row, as the VGA renderer draws.
RgbImage FromArgb(std::span<const std::uint32_t> pixels, int width, int height);

// Part of a picture, and a picture made larger by repeating each pixel.
RgbImage Crop(const RgbImage& image, int left, int top, int width, int height);
RgbImage ScaleUp(const RgbImage& image, int factor);

}  // namespace Tools
