// The mouse driver behind INT 33h, as far as the game relies on it. It works
// in virtual pixels, 8 per text cell: x 0-639, y 0-199.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/text_screen.h"

namespace Pc {

struct MouseStatus {
  int buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int x = 0;
  int y = 0;
  bool operator==(const MouseStatus&) const = default;
};

// The text-mode pointer: the driver draws it by putting the word of the cell
// under it (attribute in the high byte, character in the low) through the
// screen mask (AND), then the cursor mask (XOR).
struct TextPointerMasks {
  // Function 10's defaults after a reset: the character stays, the
  // attribute's colours are inverted, its blink and intensity bits cleared.
  std::uint16_t screenMask = 0x77FF;
  std::uint16_t cursorMask = 0x7700;
};

// Where the pointer shows, and the cell as it shows there.
struct TextPointer {
  int row = 1;  // 1-based
  int column = 1;
  Cell shown;
  bool operator==(const TextPointer&) const = default;
};

class MouseDriver {
 public:
  static constexpr int MaxX = 639;
  static constexpr int MaxY = 199;

  // Set by the host: whether a driver is installed (INT 33h has a vector)
  // and whether its reset finds a mouse.
  void Install(bool withMouse);
  bool VectorInstalled() const { return installed; }

  // Function 0: reset. Returns -1 when a mouse is ready, 0 when not. Hides
  // the pointer (count -1), opens the window to the whole screen and centres
  // the pointer.
  int Reset();
  // Function 1: show pointer. The count never rises above 0.
  void ShowPointer();
  // Function 2: hide pointer.
  void HidePointer();
  // Function 3: position and button state at the moment of the call.
  MouseStatus Status() const {
    statusRead = true;
    return MouseStatus{buttons, x, y};
  }
  // Whether function 3 was called since the last time this was asked: the
  // game reads the buttons, so the host reports them.
  bool TakeStatusRead() {
    const bool read = statusRead;
    statusRead = false;
    return read;
  }
  // Function 4: move the pointer, kept inside the window. The real mouse's
  // moves come the same way.
  void SetPosition(int newX, int newY);
  // Function 7: horizontal limits, inclusive. Reversed limits are swapped.
  void SetHorizontalLimits(int minimum, int maximum);
  // Function 8: vertical limits, inclusive.
  void SetVerticalLimits(int minimum, int maximum);

  bool PointerVisible() const { return installed && visibilityCount == 0; }
  // Read by the tests of the game's show and hide requests, which must
  // balance; cheaper kept than worked out from the outside.
  int VisibilityCount() const { return visibilityCount; }
  int MinX() const { return minX; }
  int MaxXLimit() const { return maxX; }
  int MinY() const { return minY; }
  int MaxYLimit() const { return maxY; }

  // What a host shows of the pointer on a text screen: nothing while it is
  // hidden.
  std::optional<TextPointer> PointerOn(const TextScreen& screen) const;
  static Cell UnderPointer(Cell cell, TextPointerMasks masks = {});

  // The real mouse, as the machine's takes hand it over (pc/pointer_input.h):
  // it moves the pointer as function 4 does, kept inside the window, or by
  // its motion from where the pointer is; and its buttons.
  void MoveBy(int dx, int dy) { SetPosition(x + dx, y + dy); }
  void SetButtons(int newButtons) { buttons = newButtons; }

  // Virtual pixels and text cells (1-based). A cell is 8 pixels square: the
  // text screen's 25 rows take 200 pixels.
  static constexpr int PixelsPerCell = 8;
  static int ColumnOfPixel(int x) { return x / PixelsPerCell + 1; }
  static int RowOfPixel(int y) { return y / PixelsPerCell + 1; }
  // The pixel a host reports for a text cell: the cell's middle.
  static int CellToPixelX(int column) { return PixelsPerCell * (column - 1) + PixelsPerCell / 2; }
  static int CellToPixelY(int row) { return PixelsPerCell * (row - 1) + PixelsPerCell / 2; }

 private:
  void Clamp();

  bool installed = false;
  bool mousePresent = false;
  int visibilityCount = -1;
  mutable bool statusRead = false;
  int buttons = 0;
  int x = 320;
  int y = 100;
  int minX = 0;
  int maxX = MaxX;
  int minY = 0;
  int maxY = MaxY;
  TextPointerMasks textMasks;
};

}  // namespace Pc
