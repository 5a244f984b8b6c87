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
  // At this size 18 page pixels across and 32 down make 8 of the driver's. An x of 36 is 18 past
  // the band, so 18 * 8 / 18 = 8, while 0.01 less still rounds down to 7.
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

TEST(PagePointerTest, APictureNotShownAtAllPointsAtTheCornerOffThePicture) {
  // With no size there is no scale to divide by, so the answer is fixed at the corner.
  EXPECT_EQ(DriverPointAt(10, 10, 0, 0), (VirtualPixel{0, 0}));
  EXPECT_FALSE(Hosts::OnPicture(10, 10, 0, 0));
}

TEST(PagePointerTest, OnlyPointsOfTheShownPictureAreOnIt) {
  struct Case {
    double x;
    double y;
    bool on;
  };
  // The band counts as part of the picture here. The left and top edges belong to it, the right
  // and bottom ones do not: 1475.9 is on, 1476 is off.
  const Case cases[] = {{0, 0, true}, {1475.9, 827.9, true}, {5, 5, true}, {-0.1, 5, false},
                        {1476, 5, false}, {5, 828, false}, {std::nan(""), 5, false}};
  for (const Case& c : cases) EXPECT_EQ(Hosts::OnPicture(c.x, c.y, 1476, 828), c.on) << c.x << "," << c.y;
}

TEST(PagePointerTest, AMouseMovingOverTheShownPictureMovesTheDriversPixels) {
  using Hosts::DriverMotion;
  // Shown twice its size as above: a cell is 18x32 of the page's pixels,
  // 8x8 of the driver's.
  struct Case {
    const char* name;
    double movementX;
    double movementY;
    double shownWidth;
    DriverMotion expected;
  };
  // Fractions are kept, not rounded, so slow movement is not lost: one page pixel is 8/18 = 4/9
  // across and 8/32 = 0.25 down. A bad width or movement cancels both directions, even though 32
  // down alone would give 8.
  const Case cases[] = {
      {"a cell to the right and down", 18, 32, 1476, {8, 8}},
      {"a cell to the left", -18, 0, 1476, {-8, 0}},
      {"a page pixel, a fraction of the driver's", 1, 1, 1476, {4.0 / 9, 0.25}},
      {"a picture not shown", 18, 32, 0, {0, 0}},
      {"not a number", std::nan(""), 32, 1476, {0, 0}},
  };
  for (const Case& c : cases) {
    const DriverMotion motion = Hosts::DriverMotionOf(c.movementX, c.movementY, c.shownWidth, 828);
    EXPECT_NEAR(motion.dx, c.expected.dx, 1e-12) << c.name;
    EXPECT_NEAR(motion.dy, c.expected.dy, 1e-12) << c.name;
  }
}

}  // namespace
