// Where the PC's 80x25 screen sits on a terminal of some size, and which PC
// cell a terminal cell shows.
#pragma once

#include <optional>

namespace Hosts {

// A terminal cell, 0-based as ncurses counts.
struct TerminalCell {
  int y = 0;
  int x = 0;
  bool operator==(const TerminalCell&) const = default;
};

// A PC cell, 1-based as the game counts.
struct PcCell {
  int row = 1;
  int column = 1;
  bool operator==(const PcCell&) const = default;
};

class ScreenLayout {
 public:
  static constexpr int MinimumRows = 24;
  static constexpr int MinimumColumns = 80;

  ScreenLayout() = default;
  ScreenLayout(int terminalRows, int terminalColumns);

  int TerminalRows() const { return rows; }
  int TerminalColumns() const { return columns; }
  // Too small a terminal shows a notice instead of the screen.
  bool Fits() const { return rows >= MinimumRows && columns >= MinimumColumns; }
  // At exactly 24 rows PC row 24 is left out: the game keeps row 25 for its
  // status line and seldom uses row 24.
  bool LeavesOutRow24() const { return Fits() && rows < 25; }

  // The terminal cell that shows a PC cell, if it is shown.
  std::optional<TerminalCell> TerminalCellOf(PcCell cell) const;
  // The PC cell shown at a terminal cell; outside the screen, the nearest
  // cell on its edge.
  PcCell PcCellAt(TerminalCell cell) const;
  // Whether a terminal cell is part of the overscan around the screen.
  bool InBorder(TerminalCell cell) const;

 private:
  int rows = 0;
  int columns = 0;
  int top = 0;  // terminal row of PC row 1
  int left = 0;  // terminal column of PC column 1
};

}  // namespace Hosts
