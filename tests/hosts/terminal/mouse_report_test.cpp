// ncurses' mouse event bits to the mouse driver's button word.
#include <gtest/gtest.h>

#include <curses.h>

#include "hosts/terminal/mouse_report.h"

namespace {

// Each ncurses event goes through ButtonsAfter with the buttons held before it, where left is 1,
// right 2 and middle 4, and both button words that come back are compared.
TEST(MouseReportTest, PressesAndReleasesSetAndClearTheDriversBits) {
  struct Case {
    const char* name;
    int before;
    mmask_t bstate;
    int now;
    // Differs from now only where one event holds a whole click: a right double click with left
    // held gives 3, then 1.
    int afterwards;
  };
  const Case cases[] = {
      {"left press", 0, BUTTON1_PRESSED, 1, 1},
      {"left release", 1, BUTTON1_RELEASED, 0, 0},
      {"right press", 0, BUTTON3_PRESSED, 2, 2},
      {"middle press", 0, BUTTON2_PRESSED, 4, 4},
      {"right release keeps left", 3, BUTTON3_RELEASED, 1, 1},
      {"motion keeps what is held", 5, REPORT_MOUSE_POSITION, 5, 5},
      {"wheel is no button", 0, BUTTON4_PRESSED, 0, 0},
      {"a click is a press, then a release", 0, BUTTON1_CLICKED, 1, 0},
      {"a right double click while left is held", 1, BUTTON3_DOUBLE_CLICKED, 3, 1},
  };
  for (const Case& c : cases) {
    const Hosts::ButtonChange change = Hosts::ButtonsAfter(c.before, c.bstate);
    EXPECT_EQ(change.now, c.now) << c.name;
    EXPECT_EQ(change.afterwards, c.afterwards) << c.name;
  }
}

}  // namespace
