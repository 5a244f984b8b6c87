// The picture enlarged sharply: pixels repeated at whole scales, only the
// seams between them smoothed at others, and only what a change touches
// worked out again.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "hosts/vga/picture_scaler.h"

namespace {

using Hosts::PictureScaler;
using Hosts::Vga::PictureHeight;
using Hosts::Vga::PictureWidth;
using Hosts::Vga::Rect;

std::vector<std::uint32_t> NoisePicture(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(PictureWidth * PictureHeight));
  for (std::uint32_t& pixel : picture) pixel = 0xFF000000u | (random() & 0xFFFFFFu);
  return picture;
}

std::vector<std::uint32_t> ScaleWhole(const PictureScaler& scaler, const std::vector<std::uint32_t>& picture) {
  std::vector<std::uint32_t> shown(static_cast<std::size_t>(scaler.ShownWidth() * scaler.ShownHeight()));
  scaler.Scale(picture, Rect{0, 0, scaler.ShownWidth(), scaler.ShownHeight()}, shown.data(), scaler.ShownWidth());
  return shown;
}

std::uint32_t At(const std::vector<std::uint32_t>& picture, int width, int x, int y) {
  return picture[static_cast<std::size_t>(y * width + x)];
}

TEST(PictureScalerTest, AtWholeScalesEveryPixelIsRepeatedUnsmoothed) {
  const std::vector<std::uint32_t> picture = NoisePicture(1);
  struct Case {
    int scaleX;
    int scaleY;
  };
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{2, 3}, Case{3, 4}}) {
    PictureScaler scaler;
    scaler.SetShownSize(PictureWidth * c.scaleX, PictureHeight * c.scaleY);
    const std::vector<std::uint32_t> shown = ScaleWhole(scaler, picture);
    int wrong = 0;
    for (int y = 0; y < scaler.ShownHeight(); ++y) {
      for (int x = 0; x < scaler.ShownWidth(); ++x) {
        wrong += At(shown, scaler.ShownWidth(), x, y) != At(picture, PictureWidth, x / c.scaleX, y / c.scaleY);
      }
    }
    EXPECT_EQ(wrong, 0) << c.scaleX << "x" << c.scaleY;
  }
}

TEST(PictureScalerTest, AtOtherSizesOnlyTheSeamsAreSmoothed) {
  // Two colours in stripes one pixel high: every shown pixel is one of them,
  // or, at a seam, a blend of the two.
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(PictureWidth * PictureHeight));
  for (int y = 0; y < PictureHeight; ++y) {
    for (int x = 0; x < PictureWidth; ++x) {
      picture[static_cast<std::size_t>(y * PictureWidth + x)] = y % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  PictureScaler scaler;
  scaler.SetShownSize(1476, 1118);  // twice as wide, 2.7 times as high: the 4:3 window
  const std::vector<std::uint32_t> shown = ScaleWhole(scaler, picture);
  int blended = 0;
  for (int y = 0; y < scaler.ShownHeight(); ++y) {
    const std::uint32_t first = At(shown, scaler.ShownWidth(), 0, y);
    for (int x = 0; x < scaler.ShownWidth(); ++x) ASSERT_EQ(At(shown, scaler.ShownWidth(), x, y), first) << x << "," << y;
    blended += first != 0xFF000000u && first != 0xFFFFFFFFu;
  }
  // At most one shown row per seam between picture rows is a blend.
  EXPECT_LE(blended, PictureHeight - 1);
  // The middle of every picture row shows its own colour.
  for (int row = 0; row < PictureHeight; ++row) {
    const int y = static_cast<int>((row + 0.5) * 1118 / PictureHeight);
    EXPECT_EQ(At(shown, scaler.ShownWidth(), 0, y), row % 2 ? 0xFFFFFFFFu : 0xFF000000u) << "row " << row;
  }
}

TEST(PictureScalerTest, EveryPixelComesOutAsWideAsEveryOther) {
  // Lines one pixel wide, at every phase against the shown pixels: each
  // covers pictureWidth / shownWidth of the shown row, seams counted by
  // their share, whatever the scale. (Sampled after a whole enlargement
  // instead, they came out from 1.06 to 1.53 pixels wide at 1.21.)
  std::vector<std::uint32_t> picture(static_cast<std::size_t>(PictureWidth * PictureHeight), 0xFF000000u);
  std::vector<int> lines;
  for (int x = 3; x < PictureWidth - 3; x += 7) lines.push_back(x);
  for (int y = 0; y < PictureHeight; ++y) {
    for (const int x : lines) picture[static_cast<std::size_t>(y * PictureWidth + x)] = 0xFFFFFFFFu;
  }
  for (const int shownWidth : {738, 892, 1001, 1111, 1476, 2039, 3333}) {
    PictureScaler scaler;
    scaler.SetShownSize(shownWidth, PictureHeight);
    const std::vector<std::uint32_t> shown = ScaleWhole(scaler, picture);
    const double wide = static_cast<double>(shownWidth) / PictureWidth;
    for (const int line : lines) {
      // The shown pixels that cover any of the line's pixel.
      double covered = 0;
      for (int x = line * shownWidth / PictureWidth; x <= (line + 1) * shownWidth / PictureWidth && x < shownWidth; ++x) {
        covered += (At(shown, shownWidth, x, 0) & 0xFF) / 255.0;
      }
      ASSERT_NEAR(covered, wide, 0.01) << "line at " << line << ", shown " << shownWidth << " wide";
    }
  }
}

TEST(PictureScalerTest, AChangeIsWorkedOutAgainOverAllTheShownPixelsItTouches) {
  PictureScaler scaler;
  scaler.SetShownSize(1000, 777);
  std::vector<std::uint32_t> picture = NoisePicture(2);
  const std::vector<std::uint32_t> before = ScaleWhole(scaler, picture);
  const Rect changed{100, 50, 9, 16};  // one cell
  for (int y = changed.y; y < changed.y + changed.height; ++y) {
    for (int x = changed.x; x < changed.x + changed.width; ++x) picture[static_cast<std::size_t>(y * PictureWidth + x)] ^= 0x00FFFFFFu;
  }
  const std::vector<std::uint32_t> after = ScaleWhole(scaler, picture);
  const Rect part = scaler.ShownPart(changed);
  ASSERT_FALSE(part.Empty());
  EXPECT_LT(part.width * part.height, 30 * 30);
  for (int y = 0; y < scaler.ShownHeight(); ++y) {
    for (int x = 0; x < scaler.ShownWidth(); ++x) {
      const bool inPart = x >= part.x && x < part.x + part.width && y >= part.y && y < part.y + part.height;
      if (!inPart) {
        ASSERT_EQ(At(before, 1000, x, y), At(after, 1000, x, y)) << "changed outside the part at " << x << "," << y;
      }
    }
  }
  // Worked out alone, the part is what the whole gives there.
  std::vector<std::uint32_t> alone(static_cast<std::size_t>(part.width * part.height));
  scaler.Scale(picture, part, alone.data(), part.width);
  for (int y = 0; y < part.height; ++y) {
    for (int x = 0; x < part.width; ++x) ASSERT_EQ(At(alone, part.width, x, y), At(after, 1000, part.x + x, part.y + y));
  }
  EXPECT_TRUE(scaler.ShownPart(Rect{}).Empty());
}

}  // namespace
