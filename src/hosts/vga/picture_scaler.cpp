#include "hosts/vga/picture_scaler.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Hosts {

namespace {

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  if (weight == 0 || a == b) return a;
  std::uint32_t result = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int from = static_cast<int>(a >> shift & 0xFF);
    const int to = static_cast<int>(b >> shift & 0xFF);
    result |= static_cast<std::uint32_t>(from + ((to - from) * weight + 128) / 256) << shift;
  }
  return result;
}

}  // namespace

std::vector<PictureScaler::Tap> PictureScaler::TapsFor(int pictureSize, int shownSize) {
  std::vector<Tap> taps(static_cast<std::size_t>(shownSize));
  if (shownSize >= pictureSize) {
    // Each shown pixel takes the picture's pixels it covers, in the share it
    // covers of them: a shown pixel, no larger than a picture's, covers one
    // or, at a seam, two, so every picture pixel comes out exactly as wide
    // as every other, its share at a seam blended. Counted in 1/shownSize
    // of a picture pixel, shown pixel i covers i * pictureSize up to
    // (i + 1) * pictureSize.
    for (int shown = 0; shown < shownSize; ++shown) {
      const long from = static_cast<long>(shown) * pictureSize;
      const long to = from + pictureSize;
      Tap& tap = taps[static_cast<std::size_t>(shown)];
      tap.first = static_cast<int>(from / shownSize);
      const long seam = static_cast<long>(tap.first + 1) * shownSize;
      tap.second = std::min(tap.first + 1, pictureSize - 1);
      tap.weight = to <= seam ? 0 : static_cast<int>(((to - seam) * 256 + pictureSize / 2) / pictureSize);
      if (tap.weight == 256) {
        tap.first = tap.second;
        tap.weight = 0;
      }
      if (tap.weight == 0) tap.second = tap.first;
    }
    return taps;
  }
  // Smaller than the picture: a shown pixel's centre falls between two
  // picture pixels' centres, and blends them.
  for (int shown = 0; shown < shownSize; ++shown) {
    const double at = (shown + 0.5) * pictureSize / shownSize - 0.5;
    const int low = std::clamp(static_cast<int>(std::floor(at)), 0, pictureSize - 1);
    Tap& tap = taps[static_cast<std::size_t>(shown)];
    tap.first = low;
    tap.second = std::min(low + 1, pictureSize - 1);
    tap.weight = tap.first == tap.second ? 0 : static_cast<int>(std::lround(std::clamp(at - low, 0.0, 1.0) * 256));
    if (tap.weight == 256) {
      tap.first = tap.second;
      tap.weight = 0;
    }
  }
  return taps;
}

std::vector<bool> PictureScaler::RepeatsFor(const std::vector<Tap>& taps) {
  std::vector<bool> repeats(taps.size(), false);
  for (std::size_t i = 1; i < taps.size(); ++i) {
    const Tap& tap = taps[i];
    const Tap& before = taps[i - 1];
    repeats[i] = tap.first == before.first && tap.second == before.second && tap.weight == before.weight;
  }
  return repeats;
}

void PictureScaler::SetShownSize(int width, int height) {
  columns = TapsFor(Vga::PictureWidth, std::max(1, width));
  rows = TapsFor(Vga::PictureHeight, std::max(1, height));
  columnRepeats = RepeatsFor(columns);
  rowRepeats = RepeatsFor(rows);
}

Vga::Rect PictureScaler::ShownPart(Vga::Rect picturePart) const {
  if (picturePart.Empty() || columns.empty()) return Vga::Rect{};
  const auto span = [](const std::vector<Tap>& taps, int from, int to, int& first, int& last) {
    first = static_cast<int>(taps.size());
    last = -1;
    for (int shown = 0; shown < static_cast<int>(taps.size()); ++shown) {
      const Tap& tap = taps[static_cast<std::size_t>(shown)];
      const bool touches = (tap.first >= from && tap.first < to) || (tap.weight != 0 && tap.second >= from && tap.second < to);
      if (!touches) continue;
      first = std::min(first, shown);
      last = shown;
    }
  };
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  span(columns, picturePart.x, picturePart.x + picturePart.width, left, right);
  span(rows, picturePart.y, picturePart.y + picturePart.height, top, bottom);
  if (right < left || bottom < top) return Vga::Rect{};
  return Vga::Rect{left, top, right - left + 1, bottom - top + 1};
}

void PictureScaler::Scale(std::span<const std::uint32_t> picture, Vga::Rect part, std::uint32_t* out,
                          int pitchPixels) const {
  ScaleFrom([&](int x, int y) { return picture[static_cast<std::size_t>(y * Vga::PictureWidth + x)]; }, part, out,
            pitchPixels);
}

void PictureScaler::Scale(std::span<const std::uint8_t> colors, Vga::Rect part, std::uint32_t* out,
                          int pitchPixels) const {
  static const std::array<std::uint32_t, 16> palette = [] {
    std::array<std::uint32_t, 16> pixels{};
    for (int color = 0; color < 16; ++color) pixels[static_cast<std::size_t>(color)] = Vga::PixelOf(color);
    return pixels;
  }();
  ScaleFrom(
      [&](int x, int y) { return palette[colors[static_cast<std::size_t>(y * Vga::PictureWidth + x)] & 0x0F]; },
      part, out, pitchPixels);
}

template <typename PixelAt>
void PictureScaler::ScaleFrom(const PixelAt& pixel, Vga::Rect part, std::uint32_t* out, int pitchPixels) const {
  // Of a pair of picture pixels along a row, as a column blends them.
  const auto across = [&](const Tap& column, int y) {
    const std::uint32_t first = pixel(column.first, y);
    return column.weight == 0 ? first : Blend(first, pixel(column.second, y), column.weight);
  };
  for (int y = 0; y < part.height; ++y) {
    const Tap& row = rows[static_cast<std::size_t>(part.y + y)];
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    // Enlarged, most shown rows repeat the one above, and most shown pixels
    // the one before: copied, not worked out again.
    if (y > 0 && rowRepeats[static_cast<std::size_t>(part.y + y)]) {
      std::copy(line - pitchPixels, line - pitchPixels + part.width, line);
      continue;
    }
    for (int x = 0; x < part.width; ++x) {
      if (x > 0 && columnRepeats[static_cast<std::size_t>(part.x + x)]) {
        line[x] = line[x - 1];
        continue;
      }
      const Tap& column = columns[static_cast<std::size_t>(part.x + x)];
      const std::uint32_t upper = across(column, row.first);
      line[x] = row.weight == 0 ? upper : Blend(upper, across(column, row.second), row.weight);
    }
  }
}

}  // namespace Hosts
