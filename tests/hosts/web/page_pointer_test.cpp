// Where the pointer over the page's picture is for the mouse driver.
#include <gtest/gtest.h>

#include <cmath>

#include "hosts/web/page_pointer.h"

namespace {

using Hosts::DriverPointAt;
using Hosts::Vga::VirtualPixel;

TEST(PagePointerTest, PointsOfTheShownPictureAreTheDriversPixels) {
  // The 738x414 picture shown twice its size: cells 18x32, the band 18
  // wide and 14 high.
  struct Case {
    const char* name;
    double x;
    double y;
    VirtualPixel expected;
  };
  const Case cases[] = {
      {"the first cell's corner", 18, 14, {0, 0}},
      {"the first cell's far corner", 18 + 18 - 0.01, 14 + 32 - 0.01, {7, 7}},
      {"the second cell", 18 + 18, 14 + 32, {8, 8}},
      {"the last cell's far corner", 18 + 1440 - 0.01, 14 + 800 - 0.01, {639, 199}},
      {"on the band above and left", 5, 5, {0, 0}},
      {"on the band below and right", 1475, 827, {639, 199}},
      {"off the picture", -50, 2000, {0, 199}},
      {"not a number", std::nan(""), 14, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(DriverPointAt(c.x, c.y, 1476, 828), c.expected) << c.name;
}

TEST(PagePointerTest, APictureNotShownAtAllPointsAtTheCorner) {
  EXPECT_EQ(DriverPointAt(10, 10, 0, 0), (VirtualPixel{0, 0}));
}

}  // namespace
