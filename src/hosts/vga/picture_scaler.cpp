#include "hosts/vga/picture_scaler.h"

#include <algorithm>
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
  // In the picture enlarged by the next whole factor, a shown pixel's
  // centre falls between two enlarged pixels' centres; only where those two
  // come from different picture pixels is there anything to blend, and the
  // enlarged pixels being no larger than the shown ones, that is one shown
  // pixel at most.
  const int factor = std::max(1, (shownSize + pictureSize - 1) / pictureSize);
  const int enlarged = pictureSize * factor;
  std::vector<Tap> taps(static_cast<std::size_t>(shownSize));
  for (int shown = 0; shown < shownSize; ++shown) {
    const double at = (shown + 0.5) * enlarged / shownSize - 0.5;
    const int low = std::clamp(static_cast<int>(std::floor(at)), 0, enlarged - 1);
    const int high = std::min(low + 1, enlarged - 1);
    const double fraction = std::clamp(at - low, 0.0, 1.0);
    Tap& tap = taps[static_cast<std::size_t>(shown)];
    tap.first = low / factor;
    tap.second = high / factor;
    tap.weight = tap.first == tap.second ? 0 : static_cast<int>(std::lround(fraction * 256));
    if (tap.weight == 256) {
      tap.first = tap.second;
      tap.weight = 0;
    }
  }
  return taps;
}

void PictureScaler::SetShownSize(int width, int height) {
  columns = TapsFor(Vga::PictureWidth, std::max(1, width));
  rows = TapsFor(Vga::PictureHeight, std::max(1, height));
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
  const auto pixel = [&](int x, int y) { return picture[static_cast<std::size_t>(y * Vga::PictureWidth + x)]; };
  for (int y = 0; y < part.height; ++y) {
    const Tap& row = rows[static_cast<std::size_t>(part.y + y)];
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(y) * pitchPixels;
    for (int x = 0; x < part.width; ++x) {
      const Tap& column = columns[static_cast<std::size_t>(part.x + x)];
      const std::uint32_t upper = Blend(pixel(column.first, row.first), pixel(column.second, row.first), column.weight);
      if (row.weight == 0) {
        line[x] = upper;
        continue;
      }
      const std::uint32_t lower =
          Blend(pixel(column.first, row.second), pixel(column.second, row.second), column.weight);
      line[x] = Blend(upper, lower, row.weight);
    }
  }
}

}  // namespace Hosts
