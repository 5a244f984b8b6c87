#include "pc/pointer_input.h"

#include <algorithm>
#include <cmath>

namespace Pc {

namespace {

// The driver's window as the game sets it, in text cells: SetMouseWindow
// puts each limit on the last pixel of its cell. A finger's reach widens
// it by as many pixels to every side.
bool InWindow(const MouseDriver& mouse, int x, int y, PointerInput::Reach reach) {
  const int left = MouseDriver::PixelsPerCell * (MouseDriver::ColumnOfPixel(mouse.MinX()) - 1) - reach.x;
  const int right = MouseDriver::PixelsPerCell * MouseDriver::ColumnOfPixel(mouse.MaxXLimit()) - 1 + reach.x;
  const int top = MouseDriver::PixelsPerCell * (MouseDriver::RowOfPixel(mouse.MinY()) - 1) - reach.y;
  const int bottom = MouseDriver::PixelsPerCell * MouseDriver::RowOfPixel(mouse.MaxYLimit()) - 1 + reach.y;
  return x >= left && x <= right && y >= top && y <= bottom;
}

}  // namespace

void PointerInput::PointerAt(int x, int y, bool onScreen, int buttons, Reach reach) {
  reach.x = std::clamp(reach.x, 0, MouseDriver::MaxX);
  reach.y = std::clamp(reach.y, 0, MouseDriver::MaxY);
  reports.push_back(
      Report{Report::Kind::Place, static_cast<double>(x), static_cast<double>(y), onScreen, buttons, reach});
}

void PointerInput::PointerMoved(double dx, double dy, int buttons) {
  // More than the screen is as far as the screen; not a number is no move.
  const auto bounded = [](double d) { return std::isnan(d) ? 0.0 : std::clamp(d, -1000.0, 1000.0); };
  reports.push_back(Report{Report::Kind::Motion, bounded(dx), bounded(dy), true, buttons, {}});
}

void PointerInput::ButtonsHeld(int buttons) {
  reports.push_back(Report{Report::Kind::ButtonsOnly, 0, 0, true, buttons, {}});
}

PointerInput::Taken PointerInput::GiveTo(MouseDriver& mouse) {
  if (reports.empty()) return Taken::Nothing;
  while (!reports.empty()) {
    const Report report = reports.front();
    reports.pop_front();
    if (Give(report, mouse)) return Taken::ButtonsChanged;
  }
  return Taken::Moved;
}

void PointerInput::GiveAllTo(MouseDriver& mouse) {
  while (GiveTo(mouse) != Taken::Nothing) {
  }
}

bool PointerInput::LetGo(int buttonsStillHeld, MouseDriver& mouse) {
  held &= buttonsStillHeld;
  return ShowButtons(mouse);
}

bool PointerInput::Give(const Report& report, MouseDriver& mouse) {
  bool outside = false;
  switch (report.kind) {
    case Report::Kind::Place: {
      const int x = static_cast<int>(report.x);
      const int y = static_cast<int>(report.y);
      outsideWindow = !report.onScreen || !InWindow(mouse, x, y, report.reach);
      outside = !report.onScreen || (outsideWindow && !mouse.PressAnywhereClicks());
      mouse.HostMoveTo(x, y);
      break;
    }
    case Report::Kind::Motion: {
      motionLeftX += report.x;
      motionLeftY += report.y;
      const double wholeX = std::trunc(motionLeftX);
      const double wholeY = std::trunc(motionLeftY);
      motionLeftX -= wholeX;
      motionLeftY -= wholeY;
      mouse.HostMoveBy(static_cast<int>(wholeX), static_cast<int>(wholeY));
      break;
    }
    case Report::Kind::ButtonsOnly:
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
  mouse.HostSetButtons(shown);
  return shown != before;
}

}  // namespace Pc
