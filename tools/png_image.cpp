/*
 * Turns 32-bit pixels into packed RGB rows, reshapes them and stores them as a PNG file. FromArgb
 * builds the picture, Crop and ScaleUp each return a new one and leave their source alone, and
 * WritePng hands the result to EncodePng and writes the bytes it gets back. EncodePng compresses
 * all the rows as a single zlib stream and frames it with AppendChunk. Failures are reported as
 * exceptions, and no state is kept between calls.
 */
#include "png_image.h"

#include <zlib.h>

#include <algorithm>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace Tools {

namespace {

// Highest byte first, as PNG wants: 800 (0x320) is appended as 00 00 03 20.
void AppendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& bytes, std::string_view type, const std::vector<std::uint8_t>& data) {
  // The length counts the data alone, without the type or the CRC, so an empty chunk has length 0
  // and takes 12 bytes.
  AppendBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
  // An index, not a pointer, because the inserts below may move the buffer.
  const std::size_t typeAt = bytes.size();
  bytes.insert(bytes.end(), type.begin(), type.end());
  bytes.insert(bytes.end(), data.begin(), data.end());
  // The CRC covers the type and the data.
  const uLong crc = crc32(0L, &bytes[typeAt], static_cast<uInt>(bytes.size() - typeAt));
  AppendBigEndian(bytes, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  // The signs are tested first, since a negative width would turn into a huge std::size_t in the
  // product.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
    throw std::invalid_argument("a picture without pixels, or of the wrong size");
  }
  // Each row starts with its filter type, 0 (none).
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const std::uint8_t* row = image.At(0, y);
    raw.insert(raw.end(), row, row + rowBytes);
  }
  // The worst-case size goes in; compress2 replaces it with the size really used, to which packed
  // is then cut.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib could not compress the picture");
  }
  packed.resize(packedSize);

  std::vector<std::uint8_t> header;
  AppendBigEndian(header, static_cast<std::uint32_t>(image.width));
  AppendBigEndian(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace

  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  AppendChunk(bytes, "IHDR", header);
  AppendChunk(bytes, "IDAT", packed);
  AppendChunk(bytes, "IEND", {});
  return bytes;
}

void WritePng(const RgbImage& image, const std::string& path) {
  // Encoding comes before opening, so a picture that EncodePng refuses leaves an existing file
  // untouched.
  const std::vector<std::uint8_t> bytes = EncodePng(image);
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) throw std::runtime_error("cannot write " + path);
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    throw std::runtime_error("cannot write " + path);
  }
}

RgbImage FromArgb(std::span<const std::uint32_t> pixels, int width, int height) {
  if (pixels.size() != static_cast<std::size_t>(width) * height) throw std::invalid_argument("pixels of another size");
  RgbImage image(width, height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The top byte, alpha, is dropped: 0xFF123456 becomes 12 34 56.
    image.rgb[i * 3] = static_cast<std::uint8_t>(pixels[i] >> 16);
    image.rgb[i * 3 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
    image.rgb[i * 3 + 2] = static_cast<std::uint8_t>(pixels[i]);
  }
  return image;
}

RgbImage Crop(const RgbImage& image, int left, int top, int width, int height) {
  if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > image.width || top + height > image.height) {
    throw std::invalid_argument("the crop lies outside the picture");
  }
  RgbImage part(width, height);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = image.At(left, top + y);
    std::copy(from, from + static_cast<std::size_t>(width) * 3, part.At(0, y));
  }
  return part;
}

RgbImage ScaleUp(const RgbImage& image, int factor) {
  RgbImage larger(image.width * factor, image.height * factor);
  for (int y = 0; y < larger.height; ++y) {
    for (int x = 0; x < larger.width; ++x) {
      // Integer division repeats pixels: with factor 2, columns 6 and 7 both read source column 3.
      const std::uint8_t* from = image.At(x / factor, y / factor);
      std::copy(from, from + 3, larger.At(x, y));
    }
  }
  return larger;
}

}  // namespace Tools
