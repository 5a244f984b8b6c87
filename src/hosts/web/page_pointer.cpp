#include "hosts/web/page_pointer.h"

#include <algorithm>
#include <cmath>

#include "pc/mouse_driver.h"

namespace Hosts {

namespace {

// One axis: from the shown picture to the picture's pixels, then across the
// text screen to the driver's range.
int DriverCoordinate(double offset, double shownSize, int pictureSize, int textStart, int textSize,
                     int driverMax) {
  if (!(shownSize > 0) || textSize <= 0) return 0;
  const double picturePixel = offset * pictureSize / shownSize;
  const double fraction = (picturePixel - textStart) / textSize;
  const double driverPixel = std::floor(fraction * (driverMax + 1));
  if (!(driverPixel >= 0)) return 0;  // also NaN
  return static_cast<int>(std::min<double>(driverPixel, driverMax));
}

}  // namespace

DriverPoint DriverPointAt(double offsetX, double offsetY, double shownWidth, double shownHeight,
                          const PictureGeometry& picture) {
  return DriverPoint{
      DriverCoordinate(offsetX, shownWidth, picture.width, picture.textLeft, picture.textWidth,
                       Pc::MouseDriver::MaxX),
      DriverCoordinate(offsetY, shownHeight, picture.height, picture.textTop, picture.textHeight,
                       Pc::MouseDriver::MaxY),
  };
}

}  // namespace Hosts
