#include <string>

#include "input/input.h"
#include "pc/scan_codes.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

namespace {

constexpr int BackspaceCode = 8;
constexpr int EnterCode = 13;
constexpr int EscapeCode = 27;
constexpr int HomeScanCode = Pc::ScanCode::Home;
constexpr int LeftScanCode = Pc::ScanCode::Left;
constexpr int RightScanCode = Pc::ScanCode::Right;
constexpr int EndScanCode = Pc::ScanCode::End;
constexpr int InsertScanCode = Pc::ScanCode::Insert;
constexpr int DeleteScanCode = Pc::ScanCode::Delete;

// The field being edited; lives for one call of EditField.
struct Field {
  int width = 0;
  int cursorPos = 1;  // 1-based; never beyond the width or one behind the text
  bool insertMode = false;

  int Length() const { return static_cast<int>(Input.FieldText.size()); }
  std::size_t At(int position) const { return static_cast<std::size_t>(position - 1); }
};

// Blocks until a key comes; the mouse is not looked at.
std::string NextKey() {
  for (;;) {
    std::string key = ReadKey();
    if (!key.empty()) return key;
    HaltUntilInput();
  }
}

void TypeCharacter(Field& field, char c) {
  const int p = field.cursorPos;
  if (p == field.Length() + 1) {
    Input.FieldText += c;
  } else if (p == field.width) {
    // A full field with the cursor on its last cell, in either mode.
    Input.FieldText[field.At(p)] = c;
    PlayClick();
  } else if (!field.insertMode) {
    Input.FieldText[field.At(p)] = c;
  } else {
    Input.FieldText.insert(field.At(p), 1, c);
    if (field.Length() > field.width) Input.FieldText.resize(static_cast<std::size_t>(field.width));
  }
  if (p < field.width) field.cursorPos = p + 1;
}

void ActOnCharacter(Field& field, int code) {
  const int p = field.cursorPos;
  if (code == EscapeCode) {
    Input.FieldText.clear();
    field.cursorPos = 1;
  } else if (code == BackspaceCode) {
    if (field.Length() > 0 && p > 1) {
      Input.FieldText.erase(field.At(p - 1), 1);
      field.cursorPos = p - 1;
    } else {
      PlayClick();
    }
  } else if (code >= 32 && code <= 126) {
    TypeCharacter(field, static_cast<char>(code));
  }
  // Enter changes nothing; other control characters and codes from 127 on
  // are ignored without a sound.
}

void ActOnExtendedKey(Field& field, int scanCode) {
  const int p = field.cursorPos;
  const int length = field.Length();
  switch (scanCode) {
    case HomeScanCode:
      if (p > 1) {
        field.cursorPos = 1;
      } else {
        PlayClick();
      }
      break;
    case LeftScanCode:
      if (p > 1) {
        field.cursorPos = p - 1;
      } else {
        PlayClick();
      }
      break;
    case RightScanCode:
      if (p <= length && p < field.width) {
        field.cursorPos = p + 1;
      } else {
        PlayClick();
      }
      break;
    case EndScanCode:
      // On the last character End does not move behind it.
      if (length > 0 && p < length) {
        field.cursorPos = length < field.width ? length + 1 : length;
      } else {
        PlayClick();
      }
      break;
    case InsertScanCode:
      field.insertMode = !field.insertMode;
      if (field.insertMode) {
        SetCursorShape(4, 7);
      } else {
        SetCursorShape(6, 7);
      }
      break;
    case DeleteScanCode:
      if (p <= length) Input.FieldText.erase(field.At(p), 1);
      break;
    default:
      break;  // cursor keys up and down, page keys, function keys, Alt keys
  }
}

void Redraw(const Field& field, int row, int column) {
  Locate(row, column);
  SetCursorVisible(false);
  PrintText(Input.FieldText);
  PrintSpaces(field.width - field.Length());
  Locate(row, column + field.cursorPos - 1);
  SetCursorVisible(true);
}

}  // namespace

void EditField(int row, int column, int width, int fg, int bg) {
  Input.FieldText.clear();
  Field field;
  field.width = width;
  Locate(row, column);
  SetColor(fg, bg);
  PrintSpaces(width);
  // The shape is the underline every call leaves behind.
  Locate(row, column);
  SetCursorVisible(true);
  FlushKeyboard();

  for (;;) {
    const std::string key = NextKey();
    int code = 0;
    if (key.size() == 2) {
      code = static_cast<unsigned char>(key[1]);
      ActOnExtendedKey(field, code);
    } else {
      code = static_cast<unsigned char>(key[0]);
      ActOnCharacter(field, code);
    }
    Redraw(field, row, column);
    // By code alone: an extended key with scan code 13, which no key of a
    // PC keyboard sends, would end the input too.
    if (code == EnterCode) break;
  }
  SetCursorVisible(false);
  SetCursorShape(6, 7);
}

}  // namespace Zifferon
