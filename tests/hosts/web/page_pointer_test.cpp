// Where the pointer over the page's picture is for the mouse driver.
#include <gtest/gtest.h>

#include <cmath>

#include "hosts/web/page_pointer.h"

namespace {

using Hosts::DriverPoint;
using Hosts::DriverPointAt;
using Hosts::PictureGeometry;

TEST(PagePointerTest, PointsOfTheShownPictureAreTheDriversPixels) {
  // A band of 10 by 20 pixels around the cells, the picture shown twice
  // its size.
  const PictureGeometry picture{740, 440, 10, 20, 720, 400};
  struct Case {
    const char* name;
    double x;
    double y;
    DriverPoint expected;
  };
  const Case cases[] = {
      {"the first cell's corner", 20, 40, {0, 0}},
      {"the first cell's far corner", 20 + 18 - 0.01, 40 + 32 - 0.01, {7, 7}},
      {"the second cell", 20 + 18, 40 + 32, {8, 8}},
      {"the last cell's far corner", 20 + 1440 - 0.01, 40 + 800 - 0.01, {639, 199}},
      {"the middle", 740, 440, {320, 100}},
      {"on the band above and left", 5, 5, {0, 0}},
      {"on the band below and right", 1479, 879, {639, 199}},
      {"off the picture", -50, 2000, {0, 199}},
      {"not a number", std::nan(""), 440, {0, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(DriverPointAt(c.x, c.y, 1480, 880, picture), c.expected) << c.name;
}

TEST(PagePointerTest, APictureNotShownAtAllPointsAtTheCorner) {
  EXPECT_EQ(DriverPointAt(10, 10, 0, 0, PictureGeometry{}), (DriverPoint{0, 0}));
}

}  // namespace
