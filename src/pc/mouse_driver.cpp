/*
 * Keeps the pointer's position, window limits and visibility count for the driver calls.
 * SetPosition and both limit setters end in Clamp, and Reset opens the full window, so the pointer
 * stays inside its limits. PointerOn works out the cell to draw without altering the screen.
 */
#include "pc/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace Pc {

void MouseDriver::Install(bool withMouse) {
  installed = true;
  mousePresent = withMouse;
}

int MouseDriver::Reset() {
  visibilityCount = -1;
  minX = 0;
  maxX = MaxX;
  minY = 0;
  maxY = MaxY;
  x = 320;
  y = 100;
  textMasks = {};
  return (installed && mousePresent) ? -1 : 0;
}

void MouseDriver::ShowPointer() {
  if (visibilityCount < 0) ++visibilityCount;
}

// Hides add up: two from a visible pointer leave -2, and it takes two ShowPointer calls to reach 0
// again.
void MouseDriver::HidePointer() { --visibilityCount; }

void MouseDriver::SetPosition(int newX, int newY) {
  x = newX;
  y = newY;
  Clamp();
}

void MouseDriver::SetHorizontalLimits(int minimum, int maximum) {
  // Clamp hands these limits to std::clamp, which requires the lower not to exceed the upper.
  if (minimum > maximum) std::swap(minimum, maximum);
  minX = std::clamp(minimum, 0, MaxX);
  maxX = std::clamp(maximum, 0, MaxX);
  Clamp();
}

void MouseDriver::SetVerticalLimits(int minimum, int maximum) {
  if (minimum > maximum) std::swap(minimum, maximum);
  minY = std::clamp(minimum, 0, MaxY);
  maxY = std::clamp(maximum, 0, MaxY);
  Clamp();
}

std::optional<TextPointer> MouseDriver::PointerOn(const TextScreen& screen) const {
  if (!PointerVisible()) return std::nullopt;
  const int row = RowOfPixel(y);
  const int column = ColumnOfPixel(x);
  return TextPointer{row, column, UnderPointer(screen.At(row, column), textMasks)};
}

Cell MouseDriver::UnderPointer(Cell cell, TextPointerMasks masks) {
  const auto word = static_cast<std::uint16_t>(cell.attribute << 8 | cell.character);
  // With the default masks 0x0741 stays 0x0741 after the AND and becomes 0x7041: same character,
  // attribute 0x70.
  const auto shown = static_cast<std::uint16_t>((word & masks.screenMask) ^ masks.cursorMask);
  return Cell{static_cast<std::uint8_t>(shown & 0xFF), static_cast<std::uint8_t>(shown >> 8)};
}

void MouseDriver::Clamp() {
  x = std::clamp(x, minX, maxX);
  y = std::clamp(y, minY, maxY);
}

}  // namespace Pc
