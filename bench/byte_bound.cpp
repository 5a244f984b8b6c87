#include "byte_bound.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <string>

namespace Bench {

namespace {

std::size_t Digits(int value) { return std::to_string(value).size(); }

// ESC [ n X, the count left out when it is 1.
std::size_t CountedBytes(int count) { return 3 + (count == 1 ? 0 : Digits(count)); }

bool SameColor(int indexA, const PtyTest::Rgb& a, int indexB, const PtyTest::Rgb& b) {
  if (indexA >= 0 || indexB >= 0) return indexA == indexB;
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool IsBlank(const PtyTest::ScreenCell& cell) { return cell.text.empty() || cell.text == " "; }

// A blank shows its background alone.
bool LooksSame(const PtyTest::ScreenCell& a, const PtyTest::ScreenCell& b) {
  if (IsBlank(a) && IsBlank(b)) {
    return SameColor(a.backgroundIndex, a.background, b.backgroundIndex, b.background) && a.reverse == b.reverse;
  }
  return SameCell(a, b);
}

}  // namespace

std::size_t ByteBound::MoveBytes(std::pair<int, int> from, std::pair<int, int> to) const {
  if (from == to) return 0;
  const auto [fromRow, fromColumn] = from;
  const auto [toRow, toColumn] = to;
  // ESC [ row ; column H, with the parts that are 1 left out.
  std::size_t best = 3 + (toRow == 1 ? 0 : Digits(toRow)) + (toColumn == 1 ? 0 : 1 + Digits(toColumn));
  // Rows: LF steps down one; ESC [ n A/B, ESC [ n d.
  std::size_t rowsBytes = 0;
  if (toRow != fromRow) {
    const int steps = std::abs(toRow - fromRow);
    rowsBytes = std::min(CountedBytes(steps), 3 + Digits(toRow));
    if (toRow > fromRow) rowsBytes = std::min(rowsBytes, static_cast<std::size_t>(steps));
  }
  // Columns: CR to the first; BS steps back one; ESC [ n C/D, ESC [ n G.
  std::size_t columnsBytes = 0;
  if (toColumn != fromColumn) {
    const int steps = std::abs(toColumn - fromColumn);
    columnsBytes = std::min(CountedBytes(steps), 3 + Digits(toColumn));
    if (toColumn == 1) columnsBytes = 1;
    if (toColumn < fromColumn) columnsBytes = std::min(columnsBytes, static_cast<std::size_t>(steps));
    if (toColumn > 1) columnsBytes = std::min(columnsBytes, 1 + CountedBytes(toColumn - 1));
  }
  return std::min(best, rowsBytes + columnsBytes);
}

std::size_t ByteBound::PenBytes(const PtyTest::ScreenCell& from, const PtyTest::ScreenCell& to, bool blank) const {
  // The parameters of one SGR that changes only what differs.
  std::size_t parameters = 0;
  std::size_t count = 0;
  const auto add = [&](std::size_t length) {
    parameters += length;
    ++count;
  };
  const auto colorLength = [this](int index, const PtyTest::Rgb& rgb) -> std::size_t {
    if (index >= 0 && index < 16) return 2;  // 3n, 4n, 9n, 10n: 2 or 3
    if (index >= 16) return 5 + Digits(index);
    if (direct == DirectColors::Rgb) return 5 + Digits(rgb.red) + Digits(rgb.green) + Digits(rgb.blue) + 2;
    return 2;  // the default colour: 39, 49
  };
  if (!blank && !SameColor(from.foregroundIndex, from.foreground, to.foregroundIndex, to.foreground)) {
    add(colorLength(to.foregroundIndex, to.foreground));
  }
  if (!SameColor(from.backgroundIndex, from.background, to.backgroundIndex, to.background)) {
    add(colorLength(to.backgroundIndex, to.background));
  }
  if (!blank && from.bold != to.bold) add(to.bold ? 1 : 2);
  if (from.reverse != to.reverse) add(to.reverse ? 1 : 2);
  if (count == 0) return 0;
  return 3 + parameters + (count - 1);
}

std::size_t ByteBound::Step(const TerminalState& before, const TerminalState& after) {
  // Either the cells as they differ, or the whole screen erased first in
  // the background most of its blanks have (ESC [ H ESC [ 2 J and the
  // colour) and the rest written.
  const bool knewPen = penKnown;
  const PtyTest::ScreenCell penBefore = pen;
  const std::size_t changed = Changes(before, after);
  const bool changedPenKnown = penKnown;
  const PtyTest::ScreenCell changedPen = pen;

  std::map<std::tuple<int, int, int, int>, int> blanksByBackground;
  const PtyTest::ScreenCell* common = nullptr;
  int most = 0;
  for (const PtyTest::ScreenCell& cell : after.screen) {
    if (!IsBlank(cell)) continue;
    const int count = ++blanksByBackground[{cell.backgroundIndex, cell.background.red, cell.background.green,
                                           cell.background.blue}];
    if (count > most) {
      most = count;
      common = &cell;
    }
  }
  if (common == nullptr) return changed;
  TerminalState erased = before;
  for (PtyTest::ScreenCell& cell : erased.screen) cell = *common;
  erased.cursor = {1, 1};
  penKnown = knewPen;
  pen = penBefore;
  std::size_t clearing = 7 + (penKnown ? PenBytes(pen, *common, true) : 0);
  pen = *common;
  penKnown = true;
  clearing += Changes(erased, after);
  if (clearing < changed) return clearing;
  penKnown = changedPenKnown;
  pen = changedPen;
  return changed;
}

std::size_t ByteBound::Changes(const TerminalState& before, const TerminalState& after) {
  std::size_t bytes = 0;
  std::pair<int, int> cursor = before.cursor;
  const auto at = [this](const Screen& screen, int row, int column) -> const PtyTest::ScreenCell& {
    return screen[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  };
  for (int row = 1; row <= rows; ++row) {
    int column = 1;
    while (column <= columns) {
      const PtyTest::ScreenCell& now = at(after.screen, row, column);
      if (LooksSame(at(before.screen, row, column), now)) {
        ++column;
        continue;
      }
      // A run of changed cells from here, in one pen.
      int end = column;
      while (end <= columns && !LooksSame(at(before.screen, row, end), at(after.screen, row, end)) &&
             PenBytes(now, at(after.screen, row, end), IsBlank(at(after.screen, row, end))) == 0) {
        ++end;
      }
      // Moving there costs a move, or rewriting the cells between as they are.
      std::size_t move = MoveBytes(cursor, {row, column});
      if (cursor.first == row && cursor.second < column) {
        std::size_t between = 0;
        for (int c = cursor.second; c < column; ++c) between += CellBytes(at(after.screen, row, c));
        move = std::min(move, between);
      }
      bytes += move;
      if (penKnown) bytes += PenBytes(pen, now, IsBlank(now));
      // A blank leaves the foreground as it was.
      if (!penKnown || !IsBlank(now)) pen = now;
      pen.background = now.background;
      pen.backgroundIndex = now.backgroundIndex;
      penKnown = true;
      // The run's characters; a stretch of blanks may be erased instead
      // (ESC [ n X, then a move past it; ESC [ K at the row's end).
      int c = column;
      while (c < end) {
        if (!IsBlank(at(after.screen, row, c))) {
          bytes += CellBytes(at(after.screen, row, c));
          ++c;
          continue;
        }
        int blanks = 0;
        while (c + blanks < end && IsBlank(at(after.screen, row, c + blanks))) ++blanks;
        std::size_t erase = CountedBytes(blanks);
        if (c + blanks == columns + 1) erase = 3;
        if (c + blanks < end) erase += CountedBytes(blanks);
        bytes += std::min(erase, static_cast<std::size_t>(blanks));
        c += blanks;
      }
      cursor = {row, std::min(end, columns)};
      column = end;
    }
  }
  if (after.cursorVisible) bytes += MoveBytes(cursor, after.cursor);
  if (after.cursorVisible != before.cursorVisible) bytes += 6;  // ESC [ ? 25 h or l
  return bytes;
}

}  // namespace Bench
