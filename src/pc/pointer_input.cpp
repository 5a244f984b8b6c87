/*
 * Turns pointer reports into driver moves and button states. Give moves the pointer first, then
 * works out which buttons are new; LetGo only drops held ones. Both finish in ShowButtons, whose
 * result tells the caller whether the driver's buttons changed.
 */
#include "pc/pointer_input.h"

#include <algorithm>
#include <cmath>

namespace Pc {

namespace {

// The driver's window in text cells: the game puts each limit on the last
// pixel of its cell, so a cell counts whole.
bool InWindow(const MouseDriver& mouse, int x, int y) {
  const int column = MouseDriver::ColumnOfPixel(x);
  const int row = MouseDriver::RowOfPixel(y);
  return column >= MouseDriver::ColumnOfPixel(mouse.MinX()) &&
         column <= MouseDriver::ColumnOfPixel(mouse.MaxXLimit()) && row >= MouseDriver::RowOfPixel(mouse.MinY()) &&
         row <= MouseDriver::RowOfPixel(mouse.MaxYLimit());
}

}  // namespace

bool PointerInput::LetGo(int buttonsStillHeld, MouseDriver& mouse) {
  held &= buttonsStillHeld;
  return ShowButtons(mouse);
}

bool PointerInput::Give(const PointerReport& report, MouseDriver& mouse) {
  bool outside = false;
  switch (report.kind) {
    case PointerReport::Kind::Place: {
      const int x = static_cast<int>(report.x);
      const int y = static_cast<int>(report.y);
      outside = !report.onScreen || !InWindow(mouse, x, y);
      mouse.SetPosition(x, y);
      break;
    }
    case PointerReport::Kind::Motion: {
      motionLeftX += report.x;
      motionLeftY += report.y;
      // Truncation goes toward zero, so both directions behave alike: two motions of 0.6 move 0,
      // then 1, leaving 0.2.
      const double wholeX = std::trunc(motionLeftX);
      const double wholeY = std::trunc(motionLeftY);
      motionLeftX -= wholeX;
      motionLeftY -= wholeY;
      mouse.MoveBy(static_cast<int>(wholeX), static_cast<int>(wholeY));
      break;
    }
    case PointerReport::Kind::ButtonsOnly:
      break;
  }
  // Must be taken before held is overwritten, since it compares with the previous report.
  const int pressed = report.buttons & ~held;
  held = report.buttons;
  if (outside) ignored |= pressed;
  return ShowButtons(mouse);
}

bool PointerInput::ShowButtons(MouseDriver& mouse) {
  // Only a release clears an ignored button. Left pressed outside gives held 1, ignored 1, shown
  // 0; dragging it inside adds no new press, so shown stays 0.
  ignored &= held;
  const int before = shown;
  shown = held & ~ignored;
  mouse.SetButtons(shown);
  return shown != before;
}

}  // namespace Pc
