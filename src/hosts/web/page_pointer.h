// Where the pointer over the page's picture is for the mouse driver.
#pragma once

#include "hosts/vga/text_renderer.h"

namespace Hosts {

// The driver's virtual pixel under a point of the picture as the page shows
// it: offsetX and offsetY from its top left corner, in a picture shownWidth
// by shownHeight large (the VGA renderer's picture, scaled). A point on the
// band or off the picture counts as the nearest cell at the screen's edge.
Vga::VirtualPixel DriverPointAt(double offsetX, double offsetY, double shownWidth, double shownHeight);
// Whether the point is on the picture at all (its band included).
bool OnPicture(double offsetX, double offsetY, double shownWidth, double shownHeight);

// The driver's virtual pixels a mouse's movement over the shown picture
// comes to; nothing when the picture is not shown.
struct DriverMotion {
  double dx = 0;
  double dy = 0;
  bool operator==(const DriverMotion&) const = default;
};
DriverMotion DriverMotionOf(double movementX, double movementY, double shownWidth, double shownHeight);

}  // namespace Hosts
