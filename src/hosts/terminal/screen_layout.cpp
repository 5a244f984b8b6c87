/*
 * Centres the PC screen on the terminal and converts between the two coordinate systems. The
 * constructor fixes the offsets top and left, which TerminalCellOf and PcCellAt apply in opposite
 * directions and BorderSpans uses to find the cells left over.
 */
#include "hosts/terminal/screen_layout.h"

#include <algorithm>

#include "pc/text_screen.h"

namespace Hosts {

namespace {
constexpr int PcRows = Pc::TextScreen::Rows;
constexpr int PcColumns = Pc::TextScreen::Columns;
}  // namespace

ScreenLayout::ScreenLayout(int terminalRows, int terminalColumns)
    : rows(std::clamp(terminalRows, 0, MaximumRows)),
      columns(std::clamp(terminalColumns, 0, MaximumColumns)),
      reportedRows(terminalRows),
      reportedColumns(terminalColumns) {
  if (!Fits()) return;
  // On 30 rows and 100 columns top is 2 and left is 10; an odd remainder leaves the extra row
  // below.
  top = LeavesOutRow24() ? 0 : (rows - PcRows) / 2;
  left = (columns - PcColumns) / 2;
}

std::optional<TerminalCell> ScreenLayout::TerminalCellOf(PcCell cell) const {
  if (!Fits() || cell.row < 1 || cell.row > PcRows || cell.column < 1 || cell.column > PcColumns)
    return std::nullopt;
  int y = top + cell.row - 1;
  if (LeavesOutRow24()) {
    if (cell.row == 24) return std::nullopt;
    // Row 25 moves up into the place of the omitted row, the last terminal row.
    if (cell.row == 25) y = 23;
  }
  return TerminalCell{y, left + cell.column - 1};
}

PcCell ScreenLayout::PcCellAt(TerminalCell cell) const {
  const int column = std::clamp(cell.x - left + 1, 1, PcColumns);
  if (LeavesOutRow24()) {
    const int row = std::clamp(cell.y + 1, 1, 24);
    // The last terminal row maps back to 25, so row 24 is not returned here.
    return PcCell{row == 24 ? 25 : row, column};
  }
  return PcCell{std::clamp(cell.y - top + 1, 1, PcRows), column};
}

std::vector<TerminalSpan> ScreenLayout::BorderSpans() const {
  std::vector<TerminalSpan> spans;
  if (!Fits()) return spans;
  const int shownRows = LeavesOutRow24() ? 24 : PcRows;
  const int right = left + PcColumns;
  for (int y = 0; y < rows; ++y) {
    if (y < top || y >= top + shownRows) {
      spans.push_back(TerminalSpan{y, 0, columns});
      continue;
    }
    if (left > 0) spans.push_back(TerminalSpan{y, 0, left});
    if (right < columns) spans.push_back(TerminalSpan{y, right, columns - right});
  }
  return spans;
}

}  // namespace Hosts
