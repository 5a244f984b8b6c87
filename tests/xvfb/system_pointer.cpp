/*
 * Asks the X server, over a connection opened for each call, for the image of the pointer it now
 * shows, and looks for a pixel whose alpha is not zero.
 */
#include "xvfb/system_pointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace XvfbTest {

std::optional<bool> SystemPointerShown() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::nullopt;
  std::optional<bool> shown;
  int eventBase = 0;
  int errorBase = 0;
  if (XFixesQueryExtension(display, &eventBase, &errorBase)) {
    if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
      // 32-bit ARGB in longs; a hidden pointer is clear all over.
      bool anyPixel = false;
      // Alpha is bits 24 to 31, so opaque black, 0xFF000000, counts as shown. The mask drops
      // whatever a 64-bit long holds above them.
      for (int i = 0; i < image->width * image->height; ++i) anyPixel |= (image->pixels[i] >> 24 & 0xFF) != 0;
      shown = anyPixel;
      XFree(image);
    }
  }
  XCloseDisplay(display);
  return shown;
}

}  // namespace XvfbTest
