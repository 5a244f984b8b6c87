// The mouse driver's text pointer: the cell it shows on, and how.
#include <gtest/gtest.h>

#include "pc/mouse_driver.h"

namespace {

using Pc::Cell;
using Pc::MouseDriver;

TEST(TextPointerTest, DefaultMasksInvertTheColoursAndClearIntensityAndBlink) {
  struct Case {
    std::uint8_t attribute;
    std::uint8_t shown;
  };
  const Case cases[] = {
      {0x07, 0x70},  // white on black: black on white
      {0x70, 0x07},
      {0x0C, 0x73},  // light red on black: cyan on white, not light cyan
      {0x1E, 0x61},  // yellow on blue: blue on brown
      {0x00, 0x77},
      {0xFF, 0x00},  // blink and intensity cleared, the rest inverted
  };
  for (const Case& c : cases) {
    const Cell shown = MouseDriver::UnderPointer(Cell{0xCD, c.attribute});
    EXPECT_EQ(shown.attribute, c.shown) << "attribute " << int{c.attribute};
    EXPECT_EQ(shown.character, 0xCD) << "attribute " << int{c.attribute};
  }
}

TEST(TextPointerTest, ShowsOnTheCellOfItsPixelOnlyWhileVisible) {
  Pc::TextScreen screen;
  screen.Put(1, 1, Cell{'a', 0x07});
  screen.Put(1, 80, Cell{'b', 0x07});
  screen.Put(25, 80, Cell{'c', 0x1F});
  MouseDriver driver;
  driver.Install(true);
  driver.Reset();
  EXPECT_EQ(driver.PointerOn(screen), std::nullopt);
  driver.ShowPointer();
  struct Case {
    int x;
    int y;
    Pc::TextPointer expected;
  };
  const Case cases[] = {
      {0, 0, {1, 1, Cell{'a', 0x70}}},
      {7, 7, {1, 1, Cell{'a', 0x70}}},
      {639, 0, {1, 80, Cell{'b', 0x70}}},
      {639, 199, {25, 80, Cell{'c', 0x60}}},
      {8, 8, {2, 2, Cell{' ', 0x70}}},
  };
  for (const Case& c : cases) {
    driver.SetPosition(c.x, c.y);
    EXPECT_EQ(driver.PointerOn(screen), c.expected) << "pixel " << c.x << "," << c.y;
  }
  driver.HidePointer();
  EXPECT_EQ(driver.PointerOn(screen), std::nullopt);
}

TEST(TextPointerTest, EveryCellsMiddlePixelIsInThatCell) {
  for (int column = 1; column <= Pc::TextScreen::Columns; ++column) {
    EXPECT_EQ(MouseDriver::ColumnOfPixel(MouseDriver::CellToPixelX(column)), column);
  }
  for (int row = 1; row <= Pc::TextScreen::Rows; ++row) {
    EXPECT_EQ(MouseDriver::RowOfPixel(MouseDriver::CellToPixelY(row)), row);
  }
}

TEST(MouseDriverTest, ReversedLimitsAreSwappedAndEachAxisClampsAlone) {
  Pc::MouseDriver driver;
  driver.Install(true);
  driver.Reset();  // the pointer at 320, 100
  driver.SetVerticalLimits(180, 150);
  EXPECT_EQ(driver.MinY(), 150);
  EXPECT_EQ(driver.MaxYLimit(), 180);
  // The vertical window alone moves the pointer into it, and only up or down.
  EXPECT_EQ(driver.Status().y, 150);
  EXPECT_EQ(driver.Status().x, 320);
  driver.SetHorizontalLimits(500, 400);
  EXPECT_EQ(driver.MinX(), 400);
  EXPECT_EQ(driver.MaxXLimit(), 500);
  EXPECT_EQ(driver.Status().x, 400);
  EXPECT_EQ(driver.Status().y, 150);
  driver.SetPosition(639, 0);
  EXPECT_EQ(driver.Status().x, 500);
  EXPECT_EQ(driver.Status().y, 150);
}

}  // namespace
