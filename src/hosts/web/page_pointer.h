// Where the pointer over the page's picture is for the mouse driver.
#pragma once

namespace Hosts {

// The picture in its own pixels: the whole of it, and the text screen's
// 80x25 cells inside the band around them.
struct PictureGeometry {
  int width = 720;
  int height = 400;
  int textLeft = 0;
  int textTop = 0;
  int textWidth = 720;
  int textHeight = 400;
};

struct DriverPoint {
  int x = 0;
  int y = 0;
  bool operator==(const DriverPoint&) const = default;
};

// The driver's virtual pixel (x 0-639, y 0-199, 8 to a cell) under a point
// of the picture as the page shows it: offsetX and offsetY from its top left
// corner, in a picture shownWidth by shownHeight large. A point on the band
// counts as the nearest cell at the screen's edge.
DriverPoint DriverPointAt(double offsetX, double offsetY, double shownWidth, double shownHeight,
                          const PictureGeometry& picture);

}  // namespace Hosts
