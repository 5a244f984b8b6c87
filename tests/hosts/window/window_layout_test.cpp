// Where the picture stands in the window, at 4:3, and which of its pixels a
// point of the window shows.
#include <gtest/gtest.h>

#include "hosts/window/window_layout.h"

namespace {

using Hosts::WindowSize;

TEST(WindowLayoutTest, TheFirstWindowFitsTheDesktop) {
  struct Case {
    WindowSize desktop;
    WindowSize window;
  };
  const Case cases[] = {
      {{1600, 1136}, {1476, 1118}},  // twice the picture
      {{3840, 2300}, {2952, 2236}},  // four times
      {{1920, 1016}, {1342, 1016}},  // twice would not fit, once is much smaller: as large as fits
      {{800, 536}, {708, 536}},      // smaller than the picture
      {{1, 1}, {185, 140}},          // no desktop to speak of: a quarter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hosts::FirstWindowSize(c.desktop), c.window) << c.desktop.width << "x" << c.desktop.height;
  }
  // Whatever the size, 720x400 shows at 4:3.
  const WindowSize twice = Hosts::ShownSize(2);
  EXPECT_NEAR(720.0 * twice.width / Hosts::Vga::PictureWidth / (400.0 * twice.height / Hosts::Vga::PictureHeight),
              4.0 / 3.0, 0.005);
}

TEST(WindowLayoutTest, ThePictureKeepsItsAspectInTheMiddleOfAnyWindow) {
  struct Case {
    WindowSize window;
    Hosts::Vga::Rect picture;
  };
  const Case cases[] = {
      {{1476, 1118}, {0, 0, 1476, 1118}},
      {{2000, 1118}, {262, 0, 1476, 1118}},  // wider: bars left and right
      {{1476, 1500}, {0, 191, 1476, 1118}},  // higher: bars above and below
      {{0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hosts::WindowLayout(c.window).Picture(), c.picture) << c.window.width << "x" << c.window.height;
  }
}

TEST(WindowLayoutTest, WindowPointsToPicturePixels) {
  const Hosts::WindowLayout layout(WindowSize{2000, 1118});  // the picture twice, from x 262
  struct Case {
    double x;
    double y;
    int pictureX;
    int pictureY;
    bool inside;
  };
  const Case cases[] = {
      {262.5, 0.5, 0, 0, true},
      {263.9, 2.6, 0, 0, true},
      {264.1, 1118 - 0.5, 1, Hosts::Vga::PictureHeight - 1, true},
      {262 + 1476 - 0.5, 500, Hosts::Vga::PictureWidth - 1, 185, true},
      {100, 500, -81, 185, false},  // on a bar
      {1900, 500, 819, 185, false},
  };
  for (const Case& c : cases) {
    int x = 0;
    int y = 0;
    layout.PicturePixelAt(c.x, c.y, x, y);
    EXPECT_EQ(x, c.pictureX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.pictureY) << c.x << "," << c.y;
    EXPECT_EQ(layout.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

}  // namespace
