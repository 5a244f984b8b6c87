/*
 * Folds one report's event bits into the previous button word. ButtonsAfter runs through the table
 * and yields two words, the one to show at once and the one to show afterwards, which differ for a
 * button only when it was clicked. Buttons without an event keep their bit.
 */
#include "hosts/terminal/mouse_report.h"

#include <curses.h>

namespace Hosts {

namespace {
struct ButtonBits {
  mmask_t pressed;
  mmask_t released;
  mmask_t clicked;  // any number of clicks
  int driverBit;
};

// ncurses numbers the buttons left, middle, right; the driver left, right, middle.
constexpr ButtonBits Buttons[] = {
    {BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED, 1},
    {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED, 2},
    {BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED, 4},
};
}  // namespace

ButtonChange ButtonsAfter(int buttons, unsigned long bstate) {
  ButtonChange change{buttons, buttons};
  for (const ButtonBits& button : Buttons) {
    if (bstate & button.pressed) {
      change.now |= button.driverBit;
      change.afterwards |= button.driverBit;
    }
    if (bstate & button.released) {
      change.now &= ~button.driverBit;
      change.afterwards &= ~button.driverBit;
    }
    // With no button down, a left click gives now = 1 and afterwards = 0.
    if (bstate & button.clicked) {
      change.now |= button.driverBit;
      change.afterwards &= ~button.driverBit;
    }
  }
  return change;
}

}  // namespace Hosts
