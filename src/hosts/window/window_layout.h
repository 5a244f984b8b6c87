// Where the VGA picture stands in a window of some size: shown at the
// monitor's 4:3 (the 720x400 cells' pixels 1.35 times as high as wide), as
// large as the window allows, in the middle, black around it; and which of
// the picture's pixels a point of the window shows.
#pragma once

#include "hosts/vga/text_renderer.h"

namespace Hosts {

// The height of a picture pixel on the monitor, in its widths.
inline constexpr double PixelAspect = (3.0 / 4.0) * Vga::ScreenWidth / Vga::ScreenHeight;

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// The picture's size in the window's pixels at a scale of its width.
WindowSize ShownSize(double scale);

// The window to open on a desktop of the given usable size: as large as
// fits, or the largest whole scale of the picture if that is not much
// smaller.
WindowSize FirstWindowSize(WindowSize desktop);

class WindowLayout {
 public:
  WindowLayout() = default;
  explicit WindowLayout(WindowSize output);

  // Where the picture is drawn, in output pixels.
  const Vga::Rect& Picture() const { return picture; }
  // The picture's pixel under a point of the output (possibly outside it).
  void PicturePixelAt(double outputX, double outputY, int& pictureX, int& pictureY) const;
  bool Contains(double outputX, double outputY) const;

 private:
  Vga::Rect picture;
};

}  // namespace Hosts
