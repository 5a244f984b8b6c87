// The game's side of the mouse driver: requests in text rows and columns,
// translated to the driver's virtual pixels.
#include "input/input.h"
#include "pc/machine.h"

namespace Zifferon {

namespace {
Pc::MouseDriver& Driver() { return Pc::TheMachine().mouse; }
}  // namespace

int PixelToCell(int pixel) { return (pixel + 8) / 8; }

int CellToPixel(int cell) { return 8 * cell - 1; }

// DOS INT 21h AX=3533h for the INT 33h vector, then INT 33h AX=0 only when
// the vector is set.
void MouseDetect() {
  if (!Driver().VectorInstalled()) {
    Input.MouseEnabled = false;
    return;
  }
  Input.MouseEnabled = Driver().Reset() == -1;
}

// INT 33h AX=1.
void ShowMouseCursor() { Driver().ShowPointer(); }

// INT 33h AX=2.
void HideMouseCursor() { Driver().HidePointer(); }

// INT 33h AX=3: BX buttons, CX x, DX y.
void ReadMouse() {
  const Pc::MouseStatus status = Driver().Status();
  Input.MouseButtons = status.buttons;
  Input.MouseColumn = PixelToCell(status.x);
  Input.MouseRow = PixelToCell(status.y);
}

// INT 33h AX=4.
void SetMousePosition(int row, int column) {
  Driver().SetPosition(CellToPixel(column), CellToPixel(row));
}

// INT 33h AX=8 (vertical) first, then AX=7 (horizontal).
void SetMouseWindow(int top, int left, int bottom, int right) {
  Driver().SetVerticalLimits(CellToPixel(top), CellToPixel(bottom));
  Driver().SetHorizontalLimits(CellToPixel(left), CellToPixel(right));
}

// Not a request of the PC's driver, whose pointer cannot leave its window:
// on a host whose pointer can, a press outside the window counts only while
// this is on.
void TakeClicksAnywhere(bool on) { Driver().SetPressAnywhereClicks(on); }

}  // namespace Zifferon
