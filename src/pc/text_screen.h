// The PC's 80x25 colour text screen: video memory, the cursor, the border
// and the colours the next characters are written in.
#pragma once

#include <array>
#include <cstdint>

namespace Pc {

struct Cell {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t attribute = 0x07;  // foreground in bits 0-3, background in bits 4-6

  int Foreground() const { return attribute & 0x0F; }
  int Background() const { return (attribute >> 4) & 0x07; }
  bool operator==(const Cell&) const = default;
};

constexpr std::uint8_t MakeAttribute(int foreground, int background) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | ((background & 0x07) << 4));
}

struct CursorState {
  int row = 1;  // 1-based
  int column = 1;
  bool visible = false;
  int startLine = 6;  // scan lines 0 (top) to 7 (bottom)
  int stopLine = 7;
  bool operator==(const CursorState&) const = default;
};

class TextScreen {
 public:
  static constexpr int Rows = 25;
  static constexpr int Columns = 80;

  // Rows and columns are 1-based; positions off the screen read as a blank
  // and are not written.
  Cell At(int row, int column) const;
  void Put(int row, int column, Cell cell);

  // Teletype output: writes at the cursor in the current colours and moves
  // the cursor right, wrapping to the next row; the last cell of the screen
  // keeps the cursor on it (the game never prints past it).
  void Write(std::uint8_t character);
  void Clear();  // blanks in the current background, cursor home

  const CursorState& Cursor() const { return cursor; }
  void MoveCursor(int row, int column);
  void SetCursorVisible(bool visible);
  void SetCursorShape(int startLine, int stopLine);

  int foreground = 7;
  int background = 0;
  int BorderColor() const { return borderColor; }
  void SetBorderColor(int color);

  // Change marks, for any number of presenters: every change of a cell,
  // the cursor or the border is stamped with a count that only grows. A
  // presenter keeps the Mark() it last showed and shows what changed since
  // (mark 0: everything, for a presenter that has shown nothing yet or lost
  // its picture).
  using ChangeMark = std::uint64_t;
  ChangeMark Mark() const { return changeCount; }
  bool ChangedSince(ChangeMark mark) const { return changeCount > mark; }
  bool CellChangedSince(int row, int column, ChangeMark mark) const;
  bool CursorChangedSince(ChangeMark mark) const { return cursorChangedAt > mark; }
  bool BorderChangedSince(ChangeMark mark) const { return borderChangedAt > mark; }

 private:
  static int IndexOf(int row, int column) { return (row - 1) * Columns + (column - 1); }

  std::array<Cell, Rows * Columns> cells{};
  ChangeMark Stamp() { return ++changeCount; }

  // Everything as it starts is a change after mark 0.
  std::array<ChangeMark, Rows * Columns> changedAt = FirstStamps();
  CursorState cursor;
  int borderColor = 0;
  ChangeMark changeCount = 1;
  ChangeMark cursorChangedAt = 1;
  ChangeMark borderChangedAt = 1;

  static std::array<ChangeMark, Rows * Columns> FirstStamps() {
    std::array<ChangeMark, Rows * Columns> stamps{};
    stamps.fill(1);
    return stamps;
  }
};

}  // namespace Pc
