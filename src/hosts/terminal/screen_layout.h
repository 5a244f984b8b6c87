// Where the PC's 80x25 screen sits on a terminal of some size, and which PC
// cell a terminal cell shows.
#pragma once

#include <optional>
#include <vector>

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

// A run of terminal cells along a row.
struct TerminalSpan {
  int y = 0;
  int x = 0;
  int length = 0;
  bool operator==(const TerminalSpan&) const = default;
};

class ScreenLayout {
 public:
  static constexpr int MinimumRows = 24;
  static constexpr int MinimumColumns = 80;
  // The most of a terminal the program draws on, from its top left corner:
  // plenty for the border around the screen in any real window, and what
  // keeps an absurd size (65535x65535) as cheap as a large window.
  static constexpr int MaximumRows = 150;
  static constexpr int MaximumColumns = 320;

  ScreenLayout() = default;
  // The size the terminal reports.
  ScreenLayout(int terminalRows, int terminalColumns);

  // The part of the terminal drawn on.
  int TerminalRows() const { return rows; }
  int TerminalColumns() const { return columns; }
  // The terminal's whole size, as it reports it.
  int ReportedRows() const { return reportedRows; }
  int ReportedColumns() const { return reportedColumns; }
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
  // The overscan around the screen, in the part drawn on: whole rows above
  // and below it, the runs to its left and right.
  std::vector<TerminalSpan> BorderSpans() const;

 private:
  int rows = 0;
  int columns = 0;
  int reportedRows = 0;
  int reportedColumns = 0;
  int top = 0;  // terminal row of PC row 1
  int left = 0;  // terminal column of PC column 1
};

}  // namespace Hosts
