// The button state a mouse report from ncurses leaves the PC mouse in.
#pragma once

namespace Hosts {

// The driver's button words (bit 0 left, 1 right, 2 middle) a report with
// ncurses' event bits bstate brings, given the word before it.
struct ButtonChange {
  int now = 0;
  // ncurses makes one click of a press and a release that arrive together;
  // the game polls the buttons, so the press is shown first and the release
  // after the game has looked.
  int afterwards = 0;
};
ButtonChange ButtonsAfter(int buttons, unsigned long bstate);

}  // namespace Hosts
