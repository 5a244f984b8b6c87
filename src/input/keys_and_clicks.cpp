#include <string>

#include "input/input.h"
#include "screen/console.h"

namespace Zifferon {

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
    if (Input.MouseEnabled) ReadMouse();
    if (KeyWaiting()) return;
    if (Input.MouseButtons != 0) return;
    HaltUntilInput();
  }
}

void WaitForButtonsReleased() {
  for (;;) {
    ReadMouse();
    if (Input.MouseButtons == 0) return;
    HaltUntilInput();
  }
}

}  // namespace

void GetKeyOrClick() {
  FlushKeyboard();
  if (Input.MouseEnabled) ShowMouseCursor();
  WaitForKeyOrButton();
  if (Input.MouseButtons == 0) {
    Input.MouseClicked = false;
    Input.KeyText = ReadKey();
    if (Input.KeyText.size() == 2) {
      Input.KeyText = Input.KeyText.substr(1);  // the scan code, as it is
      Input.KeyCode = static_cast<unsigned char>(Input.KeyText[0]);
    } else if (Input.KeyText.size() == 1) {
      Input.KeyCode = LowerCaseCode(static_cast<unsigned char>(Input.KeyText[0]));
      Input.KeyText[0] = static_cast<char>(Input.KeyCode);
    }
  } else {
    Input.MouseClicked = true;
  }
  if (Input.MouseEnabled) {
    HideMouseCursor();
    WaitForButtonsReleased();
  }
  ClickTone();
}

// Where the click is means nothing here: any click goes on, wherever the
// real pointer is.
void WaitKeyOrClick() {
  FlushKeyboard();
  if (Input.MouseEnabled) {
    ShowMouseCursor();
    TakeClicksAnywhere(true);
  }
  WaitForKeyOrButton();
  if (Input.MouseEnabled) {
    HideMouseCursor();
    Input.MouseClicked = Input.MouseButtons != 0;
    WaitForButtonsReleased();
    TakeClicksAnywhere(false);
  }
  ReadKey();
}

bool AnswerYesOrNo(int row, int yColumn, int nColumn) {
  for (;;) {
    GetKeyOrClick();
    if (Input.MouseEnabled && Input.MouseClicked && Input.MouseRow == row) {
      Input.KeyText = Input.MouseColumn == yColumn ? "y" : Input.MouseColumn == nColumn ? "n" : "";
    }
    if (Input.KeyText == "y") return true;
    if (Input.KeyText == "n") return false;
  }
}

}  // namespace Zifferon
