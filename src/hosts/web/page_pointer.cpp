/*
 * Scales points and movements from the size at which the page shows the picture to the picture's
 * own pixels, and from there to the mouse driver's. Nothing is kept between calls.
 */
#include "hosts/web/page_pointer.h"

#include <algorithm>
#include <cmath>

namespace Hosts {

namespace {

// The picture's pixel under a point of one axis of the shown picture.
int PicturePixel(double offset, double shownSize, int pictureSize) {
  // Negated so that a NaN size ends here along with zero and negative ones, before the division.
  if (!(shownSize > 0)) return 0;
  // For instance, offset 100 on an 800 pixel picture shown 400 wide gives pixel 200; offset 400
  // gives 800, which is cut to 799 below.
  const double pixel = std::floor(offset * pictureSize / shownSize);
  if (!(pixel >= 0)) return 0;  // also NaN
  return static_cast<int>(std::min<double>(pixel, pictureSize - 1));
}

}  // namespace

Vga::VirtualPixel DriverPointAt(double offsetX, double offsetY, double shownWidth, double shownHeight) {
  return Vga::VirtualPixelAt(PicturePixel(offsetX, shownWidth, Vga::PictureWidth),
                             PicturePixel(offsetY, shownHeight, Vga::PictureHeight));
}

bool OnPicture(double offsetX, double offsetY, double shownWidth, double shownHeight) {
  return offsetX >= 0 && offsetX < shownWidth && offsetY >= 0 && offsetY < shownHeight;
}

DriverMotion DriverMotionOf(double movementX, double movementY, double shownWidth, double shownHeight) {
  if (!(shownWidth > 0 && shownHeight > 0) || !std::isfinite(movementX) || !std::isfinite(movementY)) return {};
  // The text screen's pixels are the driver's 640x200.
  constexpr double VirtualPerPixelX = double(Pc::MouseDriver::MaxX + 1) / Vga::ScreenWidth;
  constexpr double VirtualPerPixelY = double(Pc::MouseDriver::MaxY + 1) / Vga::ScreenHeight;
  // Left unrounded, so that movements smaller than a virtual pixel still count when added up.
  return DriverMotion{movementX * Vga::PictureWidth / shownWidth * VirtualPerPixelX,
                      movementY * Vga::PictureHeight / shownHeight * VirtualPerPixelY};
}

}  // namespace Hosts
