// What the page's test build lets its tests read: the screen's cells, the
// cursor and the mouse driver, as the player sees them while the game waits.
#include <emscripten.h>

#include <cstdint>

#include "hosts/vga/text_renderer.h"
#include "pc/machine.h"

namespace {

// Per cell its character and attribute, row by row; then the cursor's
// row, column and visibility, the pointer's visibility, x and y, and the
// picture's geometry.
std::int32_t snapshot[Pc::TextScreen::Rows * Pc::TextScreen::Columns * 2 + 12];

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t* ZifferonTestSnapshot() {
  if (!Pc::HaveMachine()) return nullptr;
  const Pc::Machine& machine = Pc::TheMachine();
  std::int32_t* out = snapshot;
  for (int row = 1; row <= Pc::TextScreen::Rows; ++row) {
    for (int column = 1; column <= Pc::TextScreen::Columns; ++column) {
      const Pc::Cell cell = machine.screen.At(row, column);
      *out++ = cell.character;
      *out++ = cell.attribute;
    }
  }
  const Pc::CursorState& cursor = machine.screen.Cursor();
  *out++ = cursor.row;
  *out++ = cursor.column;
  *out++ = cursor.visible ? 1 : 0;
  const Pc::MouseStatus mouse = machine.mouse.Status();
  *out++ = machine.mouse.PointerVisible() ? 1 : 0;
  *out++ = mouse.x;
  *out++ = mouse.y;
  namespace Vga = Hosts::Vga;
  for (const int value : {Vga::PictureWidth, Vga::PictureHeight, Vga::BorderWidth, Vga::BorderHeight,
                          Vga::ScreenWidth, Vga::ScreenHeight}) {
    *out++ = value;
  }
  return snapshot;
}
