#include "pc/pointer_input.h"

#include <algorithm>
#include <cmath>

namespace Pc {

namespace {

// The driver's window as the game sets it, in text cells: SetMouseWindow
// puts each limit on the last pixel of its cell, so a cell counts whole. A
// finger's reach widens it by as many pixels to every side.
bool InWindow(const MouseDriver& mouse, int x, int y, PointerReach reach) {
  reach.x = std::clamp(reach.x, 0, MouseDriver::MaxX);
  reach.y = std::clamp(reach.y, 0, MouseDriver::MaxY);
  const int left = MouseDriver::PixelsPerCell * (MouseDriver::ColumnOfPixel(mouse.MinX()) - 1) - reach.x;
  const int right = MouseDriver::PixelsPerCell * MouseDriver::ColumnOfPixel(mouse.MaxXLimit()) - 1 + reach.x;
  const int top = MouseDriver::PixelsPerCell * (MouseDriver::RowOfPixel(mouse.MinY()) - 1) - reach.y;
  const int bottom = MouseDriver::PixelsPerCell * MouseDriver::RowOfPixel(mouse.MaxYLimit()) - 1 + reach.y;
  return x >= left && x <= right && y >= top && y <= bottom;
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
      outsideWindow = !report.onScreen || !InWindow(mouse, x, y, report.reach);
      outside = !report.onScreen || (outsideWindow && !mouse.PressAnywhereClicks());
      mouse.SetPosition(x, y);
      break;
    }
    case PointerReport::Kind::Motion: {
      motionLeftX += report.x;
      motionLeftY += report.y;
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
  const int pressed = report.buttons & ~held;
  held = report.buttons;
  if (outside) ignored |= pressed;
  return ShowButtons(mouse);
}

bool PointerInput::ShowButtons(MouseDriver& mouse) {
  ignored &= held;
  const int before = shown;
  shown = held & ~ignored;
  mouse.SetButtons(shown);
  return shown != before;
}

}  // namespace Pc
