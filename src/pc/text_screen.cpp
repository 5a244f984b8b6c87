/*
 * Holds the cells, cursor and border, and stamps each real change with the next value of one
 * shared counter. Output goes through Put and MoveCursor, which drop writes that change nothing,
 * so presenters redraw only what differs. Put ignores positions off the screen, while MoveCursor
 * clamps them to the nearest edge.
 */
#include "pc/text_screen.h"

namespace Pc {

namespace {
bool OnScreen(int row, int column) {
  return row >= 1 && row <= TextScreen::Rows && column >= 1 && column <= TextScreen::Columns;
}
}  // namespace

Cell TextScreen::At(int row, int column) const {
  if (!OnScreen(row, column)) return Cell{};
  return cells[IndexOf(row, column)];
}

void TextScreen::Put(int row, int column, Cell cell) {
  if (!OnScreen(row, column)) return;
  const int index = IndexOf(row, column);
  // An equal cell keeps its old stamp, so clearing an already blank screen marks no cell as
  // changed.
  if (cells[index] == cell) return;
  cells[index] = cell;
  changedAt[index] = Stamp();
}

void TextScreen::Write(std::uint8_t character) {
  Put(cursor.row, cursor.column, Cell{character, MakeAttribute(foreground, background)});
  int row = cursor.row;
  int column = cursor.column + 1;
  // After column 80 of row 3 the cursor goes to row 4, column 1. At row 25, column 80 it stays put
  // and nothing scrolls, so the next character overwrites that cell.
  if (column > Columns) {
    if (row < Rows) {
      column = 1;
      ++row;
    } else {
      column = Columns;
    }
  }
  MoveCursor(row, column);
}

void TextScreen::Clear() {
  const Cell blank{' ', MakeAttribute(foreground, background)};
  for (int row = 1; row <= Rows; ++row)
    for (int column = 1; column <= Columns; ++column) Put(row, column, blank);
  MoveCursor(1, 1);
}

void TextScreen::MoveCursor(int row, int column) {
  if (row < 1) row = 1;
  if (row > Rows) row = Rows;
  if (column < 1) column = 1;
  if (column > Columns) column = Columns;
  if (cursor.row == row && cursor.column == column) return;
  cursor.row = row;
  cursor.column = column;
  cursorChangedAt = Stamp();
}

void TextScreen::SetCursorVisible(bool visible) {
  if (cursor.visible == visible) return;
  cursor.visible = visible;
  cursorChangedAt = Stamp();
}

void TextScreen::SetCursorShape(int startLine, int stopLine) {
  if (cursor.startLine == startLine && cursor.stopLine == stopLine) return;
  cursor.startLine = startLine;
  cursor.stopLine = stopLine;
  cursorChangedAt = Stamp();
}

void TextScreen::SetBorderColor(int color) {
  color &= 0x0F;
  if (borderColor == color) return;
  borderColor = color;
  borderChangedAt = Stamp();
}

bool TextScreen::CellChangedSince(int row, int column, ChangeMark mark) const {
  // The bounds test must come first, as it keeps the index inside the array.
  return OnScreen(row, column) && changedAt[IndexOf(row, column)] > mark;
}

}  // namespace Pc
