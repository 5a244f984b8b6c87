// Keys, clicks and the mouse; the line-input field; the players' names.
#pragma once

#include <string>

namespace Zifferon {

// Results of the last key or click wait, and of the line-input field.
struct InputState {
  int KeyCode = 0;            // lower-cased character code, or an extended key's scan code
  std::string KeyText;        // the same as a one-character text
  bool MouseClicked = false;  // the last wait ended with a mouse button
  bool MouseEnabled = false;  // a mouse answered and the player wants it
  int MouseButtons = 0;       // the button word at the last poll; non-zero while any is down
  int MouseColumn = 0;        // the pointer's cell at the last poll, 1-based
  int MouseRow = 0;
  std::string FieldText;      // the text of the line-input field
  bool operator==(const InputState&) const = default;
};
// The input's part of the program's state.
extern InputState& Input;

// Lower-cases A-Z and the code page 437 capitals with a small form.
int LowerCaseCode(int code);

void FlushKeyboard();
// Waits for one key or click; sets KeyCode and KeyText (a key) or the pointer
// cell (a click), then ticks.
void GetKeyOrClick();
// Waits for any key or click and consumes it.
void WaitKeyOrClick();
// The answer to a y/n question: waits for the y or n key (either case) or,
// with the mouse in use, a click on row at yColumn or nColumn; true for y.
// Other keys and clicks leave it waiting. The caller has drawn the question
// and confined the pointer to its answers.
bool AnswerYesOrNo(int row, int yColumn, int nColumn);

// The mouse driver, in text rows and columns.
void MouseDetect();
void ShowMouseCursor();
void HideMouseCursor();
void ReadMouse();
void SetMousePosition(int row, int column);
void SetMouseWindow(int top, int left, int bottom, int right);
// While on, a press wherever the real pointer is (a terminal's, a page's
// pointer can leave the window) is a click inside the window, as every click
// of a PC's mouse is; while off, only a press inside the window is one. The
// waits for any key or click turn it on while they wait.
void TakeClicksAnywhere(bool on);

// Pixel and cell coordinates: 8 virtual pixels per cell in both directions.
int PixelToCell(int pixel);
int CellToPixel(int cell);

// A one-line text field of width cells at row, column; leaves the typed text
// in FieldText when Enter is pressed.
void EditField(int row, int column, int width, int fg, int bg);

// Asks every human player for a name.
void EnterNames();

}  // namespace Zifferon
