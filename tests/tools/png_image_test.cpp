/*
 * Checks the PNG encoder by taking its bytes apart with zlib, then checks cropping and enlarging
 * on an image small enough to follow by hand. ReadChunks walks the file behind the signature and
 * hands the chunks to the first test, which unpacks the pixel data and compares it byte by byte.
 * The second test feeds the cropped part into the enlargement, so a wrong crop shows in both
 * halves.
 */
#include "png_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// PNG stores its numbers high byte first: 0, 0, 0, 2 is 2. Four bytes must be there from at on.
std::uint32_t BigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

// Reads the chunks back, checking each one's length and CRC on the way.
std::vector<Chunk> ReadChunks(const std::vector<std::uint8_t>& png) {
  std::vector<Chunk> chunks;
  std::size_t at = 8;
  // The signature takes 8 bytes, and even a chunk without data takes 12: length, type and CRC of 4
  // bytes each.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = BigEndianAt(png, at);
    EXPECT_LE(at + 12 + length, png.size()) << "chunk " << chunks.size() << " runs past the end";
    // EXPECT_LE records a failure but goes on, so the loop has to leave here before the slices
    // below reach past the end.
    if (at + 12 + length > png.size()) break;
    // The CRC covers the type and the data but not the length, hence the start 4 bytes in and the
    // 4 bytes more.
    const uLong crc = crc32(0L, &png[at + 4], static_cast<uInt>(length + 4));
    Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                std::vector<std::uint8_t>(png.begin() + at + 8, png.begin() + at + 8 + length)};
    EXPECT_EQ(BigEndianAt(png, at + 8 + length), crc) << "CRC of " << chunk.type;
    chunks.push_back(chunk);
    at += 12 + length;
  }
  EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
  return chunks;
}

TEST(PngImage, FileHoldsTheHeaderAndEveryRowBehindItsFilterByte) {
  Tools::RgbImage image(2, 2);
  const std::vector<std::uint8_t> pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
  image.rgb = pixels;
  const std::vector<std::uint8_t> png = Tools::EncodePng(image);

  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  const std::vector<Chunk> chunks = ReadChunks(png);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  // Width 2 and height 2 in four bytes each, then 8 bits a sample and colour type 2, which is RGB.
  EXPECT_EQ(chunks[0].data, (std::vector<std::uint8_t>{0, 0, 0, 2, 0, 0, 0, 2, 8, 2, 0, 0, 0}));
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  EXPECT_TRUE(chunks[2].data.empty());

  // Two rows of one filter byte and six colour bytes make 14, so 64 is ample. uncompress takes the
  // room from rawSize and leaves the true size in it.
  std::vector<std::uint8_t> raw(64);
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawSize, chunks[1].data.data(), static_cast<uLong>(chunks[1].data.size())), Z_OK);
  raw.resize(rawSize);
  EXPECT_EQ(raw, (std::vector<std::uint8_t>{0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255, 10, 20, 30}));
}

TEST(PngImage, CropAndScaleKeepThePixelsInPlace) {
  Tools::RgbImage image(3, 2);
  // Each byte holds its own index, so the pixel at x, y starts with (y * 3 + x) * 3: the one at 1,
  // 1 with 12.
  for (std::size_t i = 0; i < image.rgb.size(); ++i) image.rgb[i] = static_cast<std::uint8_t>(i);
  const Tools::RgbImage part = Tools::Crop(image, 1, 1, 2, 1);
  EXPECT_EQ(part.rgb, (std::vector<std::uint8_t>{12, 13, 14, 15, 16, 17}));
  // Columns 2 and 3 are asked for, and the image ends at column 2.
  EXPECT_THROW(Tools::Crop(image, 2, 0, 2, 1), std::invalid_argument);

  const Tools::RgbImage larger = Tools::ScaleUp(part, 2);
  ASSERT_EQ(larger.width, 4);
  ASSERT_EQ(larger.height, 2);
  for (int y = 0; y < 2; ++y) {
    // Doubled, the first pixel fills columns 0 and 1 and the second columns 2 and 3; columns 1 and
    // 2 are the two sides of their border.
    EXPECT_EQ(larger.At(1, y)[0], 12) << "row " << y;
    EXPECT_EQ(larger.At(2, y)[0], 15) << "row " << y;
  }
}

}  // namespace
