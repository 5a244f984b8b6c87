/*
 * Keeps two grids of cells, what is wanted and what the terminal shows, and produces the bytes
 * that turn one into the other. Put changes only the wanted grid and widens the range of rows to
 * look at; Flush walks those rows, and each step that emits bytes also updates the shown cells,
 * the pen and the cursor. The bytes Flush returns must therefore reach the terminal complete and
 * in order, or later comparisons start from a wrong picture. Resize comes first, since until then
 * the size is zero and Put drops its cells.
 */
#include "hosts/terminal/cell_writer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Hosts {

namespace {

std::string Number(int value) { return std::to_string(value); }

// ESC [ n final, the count left out where it is 1.
std::string Counted(int count, char final) {
  return "\x1b[" + (count == 1 ? std::string() : Number(count)) + final;
}

// The first of equally short choices wins; the list must not be empty.
std::string Shortest(std::initializer_list<std::string> choices) {
  std::string best = *choices.begin();
  for (const std::string& choice : choices) {
    if (choice.size() < best.size()) best = choice;
  }
  return best;
}

}  // namespace

CellWriter::CellWriter(PenParameters penParameters, bool erasesInBackground)
    : parameters(std::move(penParameters)), backColorErase(erasesInBackground) {}

void CellWriter::Resize(int terminalRows, int terminalColumns) {
  rows = std::max(0, terminalRows);
  columns = std::max(0, terminalColumns);
  shown.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), Cell{});
  // Unknown in both grids: a cell not yet put is left alone, and one put for the first time
  // differs from what is shown.
  wanted = shown;
  firstPutRow = lastPutRow = 0;
  at.reset();
}

// Sends nothing itself. The wanted cells stay, so what was put before the clear is drawn again
// after it.
void CellWriter::ClearAll(Pen clearPen) {
  clearWith = clearPen;
  // Every cell is compared again with the erased screen.
  firstPutRow = 0;
  lastPutRow = rows;
  pen.reset();
  at.reset();
}

void CellWriter::Put(int y, int x, std::string_view glyph, Pen cellPen) {
  if (y < 0 || x < 0 || y >= rows || x >= columns) return;
  Cell& cell = wanted[Index(y, x)];
  // Old bytes must go, because Looks compares all four: a shorter glyph would otherwise keep the
  // tail of a longer one.
  cell.glyph.fill('\0');
  std::memcpy(cell.glyph.data(), glyph.data(), std::min(glyph.size(), cell.glyph.size()));
  cell.pen = cellPen;
  cell.known = true;
  // Equal bounds mean no rows yet. Putting row 5 and then row 2 gives [5, 6) and then [2, 6).
  if (firstPutRow == lastPutRow) {
    firstPutRow = y;
    lastPutRow = y + 1;
  } else {
    firstPutRow = std::min(firstPutRow, y);
    lastPutRow = std::max(lastPutRow, y + 1);
  }
}

void CellWriter::Fill(int y, int x, int length, Pen cellPen) {
  for (int i = 0; i < length; ++i) Put(y, x + i, " ", cellPen);
}

void CellWriter::MoveTo(int y, int x, std::string& out) {
  if (at == std::make_pair(y, x)) return;
  // ESC [ row ; column H, the parts that are 1 left out.
  std::string move = "\x1b[" + (y == 0 ? std::string() : Number(y + 1)) + (x == 0 ? "" : ";" + Number(x + 1)) + "H";
  // Relative moves need a known start. From row 2, column 10 to column 0 of the same row, "\r"
  // takes one byte where ESC [3H takes four. The vertical moves keep the column, so the horizontal
  // part can follow them.
  if (at) {
    const auto [fromY, fromX] = *at;
    std::string vertical;
    if (y > fromY) vertical = Shortest({Counted(y - fromY, 'B'), "\x1b[" + Number(y + 1) + "d"});
    if (y < fromY) vertical = Shortest({Counted(fromY - y, 'A'), "\x1b[" + Number(y + 1) + "d"});
    std::string horizontal;
    if (x == 0 && fromX != 0) horizontal = "\r";
    if (x > fromX) horizontal = Shortest({Counted(x - fromX, 'C'), "\x1b[" + Number(x + 1) + "G", "\r" + Counted(x, 'C')});
    if (x < fromX && x > 0) {
      horizontal = Shortest({Counted(fromX - x, 'D'), "\x1b[" + Number(x + 1) + "G", "\r" + Counted(x, 'C')});
    }
    move = Shortest({move, vertical + horizontal});
  }
  out += move;
  at = std::make_pair(y, x);
}

void CellWriter::SetPen(const Cell& cell, std::string& out) {
  Pen target = cell.pen;
  if (cell.Blank() && pen) {
    if (pen->background == target.background) return;
    // A blank shows no foreground: the one in force stays.
    target.foreground = pen->foreground;
    target.bold = pen->bold;
  }
  if (pen == target) return;
  const std::string& foreground = parameters.foreground[target.foreground & 0x0F];
  const std::string& background = parameters.background[target.background & 0x0F];
  // From nothing: everything else off first.
  std::string full = "0;" + foreground + ";" + background + (target.bold ? ";1" : "");
  std::string change;
  if (pen) {
    const auto add = [&change](const std::string& part) { change += (change.empty() ? "" : ";") + part; };
    if (pen->foreground != target.foreground) add(foreground);
    if (pen->background != target.background) add(background);
    if (pen->bold != target.bold) add(target.bold ? "1" : "22");
    // With colours 31 and 44, changing both and ending bold gives "31;44;22", 8 characters, so
    // "0;31;44" with 7 wins. Ending bold alone needs only "22".
    full = Shortest({change, full});
  }
  out += "\x1b[" + full + "m";
  pen = target;
}

void CellWriter::WriteCell(int y, int x, std::string& out) {
  const Cell& cell = wanted[Index(y, x)];
  MoveTo(y, x, out);
  SetPen(cell, out);
  out.append(cell.glyph.data(), strnlen(cell.glyph.data(), cell.glyph.size()));
  Cell& now = shown[Index(y, x)];
  now = cell;
  // SetPen may have kept another foreground for a blank, so the pen really in force is recorded.
  now.pen = *pen;
  // Past the last column the cursor waits to wrap: where it is then
  // depends on the terminal.
  if (x + 1 < columns) {
    at = std::make_pair(y, x + 1);
  } else {
    at.reset();
  }
}

std::string CellWriter::Flush(std::optional<std::pair<int, int>> cursor) {
  std::string out;
  // The erase has to precede the rows, as it resets the shown cells they are compared with.
  if (clearWith) EraseEverything(out);
  for (int y = firstPutRow; y < lastPutRow; ++y) FlushRow(y, out);
  firstPutRow = lastPutRow = 0;
  if (cursor) MoveTo(cursor->first, cursor->second, out);
  return out;
}

void CellWriter::EraseEverything(std::string& out) {
  Cell blank;
  blank.glyph = {' ', '\0', '\0', '\0'};
  blank.pen = *clearWith;
  blank.known = true;
  // The pen goes out before the erase, because a terminal with bce fills with the background in
  // force at that moment.
  SetPen(blank, out);
  out += "\x1b[H\x1b[2J";
  at = std::make_pair(0, 0);
  blank.pen = *pen;
  // Without bce the erased cells have the terminal's own background,
  // which the cells to show are not compared with.
  if (!backColorErase) blank.known = false;
  std::fill(shown.begin(), shown.end(), blank);
  clearWith.reset();
}

void CellWriter::FlushRow(int y, std::string& out) {
  int x = 0;
  while (x < columns) {
    if (!Differs(y, x)) {
      ++x;
      continue;
    }
    // A result of 0 means erasing does not pay here, and the single cell is written instead.
    if (const int erased = EraseBlanksFrom(y, x, out)) {
      x += erased;
      continue;
    }
    ReachCell(y, x, out);
    WriteCell(y, x, out);
    ++x;
  }
}

bool CellWriter::Differs(int y, int x) const {
  const Cell& cell = wanted[Index(y, x)];
  return cell.known && !cell.Looks(shown[Index(y, x)]);
}

int CellWriter::EraseBlanksFrom(int y, int x, std::string& out) {
  const Cell& cell = wanted[Index(y, x)];
  if (!backColorErase || !cell.Blank()) return 0;
  // Blanks in one background from here, and how many of them differ.
  int length = 0;
  int differing = 0;
  while (x + length < columns) {
    const Cell& next = wanted[Index(y, x + length)];
    if (!next.known || !next.Blank() || next.pen.background != cell.pen.background) break;
    // Cells that already look right cost nothing to skip, so only the differing ones count against
    // the price of erasing.
    if (!next.Looks(shown[Index(y, x + length)])) ++differing;
    ++length;
  }
  // Erasing leaves the cursor where it is; a move after it is likely.
  const bool toTheEnd = x + length == columns;
  const std::string erase = toTheEnd ? "\x1b[K" : Counted(length, 'X');
  const std::size_t moveAfter = toTheEnd ? 0 : 4;
  // Inside a row, 9 differing blanks in a run of 9 are erased: ESC [9X is 4 bytes, plus 4 for the
  // move, and 8 is less than 9. With 8 they are written. Up to the row's end ESC [K costs 3, so 4
  // differing blanks are enough.
  if (erase.size() + moveAfter >= static_cast<std::size_t>(differing)) return 0;
  MoveTo(y, x, out);
  SetPen(cell, out);
  out += erase;
  for (int i = 0; i < length; ++i) {
    Cell& now = shown[Index(y, x + i)];
    now = wanted[Index(y, x + i)];
    now.pen = *pen;
  }
  return length;
}

void CellWriter::ReachCell(int y, int x, std::string& out) {
  // The cells between the cursor and here written again, where that is
  // shorter than a move and needs no other pen.
  if (at && at->first == y && at->second < x && pen) {
    std::string again;
    bool possible = true;
    for (int c = at->second; c < x && possible; ++c) {
      const Cell& between = shown[Index(y, c)];
      // An unknown cell cannot be repeated, and one in another pen would change its look; a blank
      // only needs the same background.
      possible = between.known && (between.Blank() ? between.pen.background == pen->background : between.pen == *pen);
      again.append(between.glyph.data(), strnlen(between.glyph.data(), between.glyph.size()));
    }
    std::string move;
    // Built apart to compare lengths. Over two one-byte cells, from column 10 to 12, rewriting
    // takes 2 bytes and ESC [2C takes 4; on a tie the move is used.
    MoveTo(y, x, move);
    out += possible && again.size() < move.size() ? again : move;
    at = std::make_pair(y, x);
    return;
  }
  MoveTo(y, x, out);
}

}  // namespace Hosts
