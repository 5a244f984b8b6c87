#include <string>

#include "input/input.h"
#include "screen/console.h"

namespace Zifferon {

int KeyCode = 0;
std::string KeyText;
bool MouseClicked = false;
bool MouseEnabled = false;
int MouseButtons = 0;
int MouseColumn = 0;
int MouseRow = 0;

void ResetInputState() {
  KeyCode = 0;
  KeyText.clear();
  MouseClicked = false;
  MouseEnabled = false;
  MouseButtons = 0;
  MouseColumn = 0;
  MouseRow = 0;
  FieldText.clear();
}

int LowerCaseCode(int code) {
  if (code >= 'A' && code <= 'Z') return code + ('a' - 'A');
  switch (code) {
    case 128: return 135;  // C cedilla
    case 142: return 132;  // A diaeresis
    case 143: return 134;  // A ring
    case 144: return 130;  // E acute
    case 153: return 148;  // O diaeresis
    case 154: return 129;  // U diaeresis
    case 165: return 164;  // N tilde
    default: return code;
  }
}

void FlushKeyboard() { DiscardTypeAhead(); }

namespace {

void ClickTone() { Tone(4000, 0.01); }

// Polls the mouse (when in use) and the keyboard until either has something;
// between polls the processor halts until the next input.
void WaitForKeyOrButton() {
  for (;;) {
    if (MouseEnabled) ReadMouse();
    if (KeyWaiting()) return;
    if (MouseButtons != 0) return;
    HaltUntilInput();
  }
}

void WaitForButtonsReleased() {
  for (;;) {
    ReadMouse();
    if (MouseButtons == 0) return;
    HaltUntilInput();
  }
}

}  // namespace

void GetKeyOrClick() {
  FlushKeyboard();
  if (MouseEnabled) ShowMouseCursor();
  WaitForKeyOrButton();
  if (MouseButtons == 0) {
    MouseClicked = false;
    KeyText = ReadKey();
    if (KeyText.size() == 2) {
      KeyText = KeyText.substr(1);  // the scan code, as it is
      KeyCode = static_cast<unsigned char>(KeyText[0]);
    } else if (KeyText.size() == 1) {
      KeyCode = LowerCaseCode(static_cast<unsigned char>(KeyText[0]));
      KeyText[0] = static_cast<char>(KeyCode);
    }
  } else {
    MouseClicked = true;
  }
  if (MouseEnabled) {
    HideMouseCursor();
    WaitForButtonsReleased();
  }
  ClickTone();
}

// Where the click is means nothing here: any click goes on, wherever the
// real pointer is.
void WaitKeyOrClick() {
  FlushKeyboard();
  if (MouseEnabled) {
    ShowMouseCursor();
    TakeClicksAnywhere(true);
  }
  WaitForKeyOrButton();
  if (MouseEnabled) {
    HideMouseCursor();
    MouseClicked = MouseButtons != 0;
    WaitForButtonsReleased();
    TakeClicksAnywhere(false);
  }
  ReadKey();
}

bool AnswerYesOrNo(int row, int yColumn, int nColumn) {
  for (;;) {
    GetKeyOrClick();
    if (MouseEnabled && MouseClicked && MouseRow == row) {
      KeyText = MouseColumn == yColumn ? "y" : MouseColumn == nColumn ? "n" : "";
    }
    if (KeyText == "y") return true;
    if (KeyText == "n") return false;
  }
}

}  // namespace Zifferon
