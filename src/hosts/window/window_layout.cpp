/*
 * Fits the picture into a window at a fixed shape and maps window points back to picture pixels.
 * The constructor works out one centred rectangle, which the pointer methods then only read, so a
 * resize needs a new WindowLayout.
 */
#include "hosts/window/window_layout.h"

#include <algorithm>
#include <cmath>

namespace Hosts {

namespace {

constexpr double ShownHeightPerWidth = Vga::PictureHeight * PixelAspect / Vga::PictureWidth;
constexpr double WholeScaleShare = 0.85;
constexpr double SmallestScale = 0.25;

}  // namespace

WindowSize ShownSize(double scale) {
  return WindowSize{static_cast<int>(std::lround(Vga::PictureWidth * scale)),
                    static_cast<int>(std::lround(Vga::PictureHeight * PixelAspect * scale))};
}

WindowSize FirstWindowSize(WindowSize desktop) {
  const double fit = std::min(static_cast<double>(desktop.width) / Vga::PictureWidth,
                              desktop.height / (Vga::PictureHeight * PixelAspect));
  // A whole scale keeps every pixel sharp; it is worth a somewhat smaller
  // window, not a much smaller one.
  const double whole = std::floor(fit);
  // For a 720x400 picture, a fit of 2.04 gives whole scale 2 and a 1440x1080 window; at 1.88,
  // scale 1 is below 1.60, so the fit itself is used.
  if (whole >= 1 && whole >= WholeScaleShare * fit) return ShownSize(whole);
  return ShownSize(std::max(fit, SmallestScale));
}

// Tries the full width first, then the full height: 1000x500 would need 750 rows, so the picture
// becomes 667x500 at x 166.
WindowLayout::WindowLayout(WindowSize output) {
  if (output.width <= 0 || output.height <= 0) return;
  int width = output.width;
  int height = static_cast<int>(std::lround(width * ShownHeightPerWidth));
  if (height > output.height) {
    height = output.height;
    width = static_cast<int>(std::lround(height / ShownHeightPerWidth));
  }
  width = std::clamp(width, 1, output.width);
  height = std::clamp(height, 1, output.height);
  picture = Vga::Rect{(output.width - width) / 2, (output.height - height) / 2, width, height};
}

void WindowLayout::PicturePixelAt(double outputX, double outputY, int& pictureX, int& pictureY) const {
  if (picture.Empty()) {
    pictureX = pictureY = 0;
    return;
  }
  // Floor, not truncation, keeps a point just left of the picture at -1 instead of 0.
  pictureX = static_cast<int>(std::floor((outputX - picture.x) * Vga::PictureWidth / picture.width));
  pictureY = static_cast<int>(std::floor((outputY - picture.y) * Vga::PictureHeight / picture.height));
}

bool WindowLayout::Contains(double outputX, double outputY) const {
  return outputX >= picture.x && outputX < picture.x + picture.width && outputY >= picture.y &&
         outputY < picture.y + picture.height;
}

}  // namespace Hosts
