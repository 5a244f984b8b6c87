#include "hosts/web/page_pointer.h"

#include <algorithm>
#include <cmath>

namespace Hosts {

namespace {

// The picture's pixel under a point of one axis of the shown picture.
int PicturePixel(double offset, double shownSize, int pictureSize) {
  if (!(shownSize > 0)) return 0;
  const double pixel = std::floor(offset * pictureSize / shownSize);
  if (!(pixel >= 0)) return 0;  // also NaN
  return static_cast<int>(std::min<double>(pixel, pictureSize - 1));
}

}  // namespace

Vga::VirtualPixel DriverPointAt(double offsetX, double offsetY, double shownWidth, double shownHeight) {
  return Vga::VirtualPixelAt(PicturePixel(offsetX, shownWidth, Vga::PictureWidth),
                             PicturePixel(offsetY, shownHeight, Vga::PictureHeight));
}

}  // namespace Hosts
