// The PC's screen on terminals of 80x25, 80x24 and larger: which terminal
// cell shows which PC cell, and where a click lands.
#include <gtest/gtest.h>

#include "hosts/terminal/screen_layout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Hosts::PcCell;
using Hosts::ScreenLayout;
using Hosts::TerminalCell;
using Hosts::TerminalSpan;

// Each test builds a ScreenLayout from a terminal's rows and columns and checks where the PC's 25
// by 80 cells fall. PC cells count from 1 and terminal cells from 0. TerminalCellOf maps one way
// and PcCellAt the other, and the two must agree on every cell shown; BorderSpans must cover what
// is left. Further tests cover terminals far too large and slightly too small.
TEST(ScreenLayoutTest, PcCellsOnTheTerminal) {
  struct Case {
    int rows;
    int columns;
    PcCell pc;
    std::optional<TerminalCell> expected;
  };
  // The screen is centred, rounding down: 40 rows leave 15 over, so it starts at y 7, and 41 leave
  // 16, so at 8. With 24 rows, row 24 has no cell and row 25 takes the last line, y 23.
  const Case cases[] = {
      {25, 80, {1, 1}, TerminalCell{0, 0}},   {25, 80, {25, 80}, TerminalCell{24, 79}},
      {25, 80, {24, 1}, TerminalCell{23, 0}}, {24, 80, {1, 1}, TerminalCell{0, 0}},
      {24, 80, {23, 80}, TerminalCell{22, 79}},
      {24, 80, {24, 5}, std::nullopt},  // left out at 80x24
      {24, 80, {25, 5}, TerminalCell{23, 4}}, {40, 120, {1, 1}, TerminalCell{7, 20}},
      {40, 120, {25, 80}, TerminalCell{31, 99}}, {41, 121, {1, 1}, TerminalCell{8, 20}},
      {24, 100, {25, 1}, TerminalCell{23, 10}}, {20, 60, {1, 1}, std::nullopt},
      {25, 80, {0, 1}, std::nullopt},         {25, 80, {1, 81}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenLayout(c.rows, c.columns).TerminalCellOf(c.pc), c.expected)
        << c.columns << "x" << c.rows << ", PC row " << c.pc.row << " column " << c.pc.column;
  }
}

TEST(ScreenLayoutTest, ClicksLandOnTheCellShownOrTheNearestEdge) {
  struct Case {
    int rows;
    int columns;
    TerminalCell click;
    PcCell expected;
  };
  // Each axis is clamped by itself: at 120x40 a click at y 15, x 5 is row 15 - 7 + 1 = 9, while
  // its column, left of the screen, becomes 1.
  const Case cases[] = {
      {25, 80, {0, 0}, {1, 1}},      {25, 80, {24, 79}, {25, 80}},  {25, 80, {23, 10}, {24, 11}},
      {24, 80, {22, 0}, {23, 1}},    {24, 80, {23, 0}, {25, 1}},    // the last row is row 25
      {40, 120, {7, 20}, {1, 1}},    {40, 120, {31, 99}, {25, 80}}, {40, 120, {0, 0}, {1, 1}},
      {40, 120, {39, 119}, {25, 80}}, {40, 120, {15, 5}, {9, 1}},  {40, 120, {3, 60}, {1, 41}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScreenLayout(c.rows, c.columns).PcCellAt(c.click), c.expected)
        << c.columns << "x" << c.rows << ", terminal y " << c.click.y << " x " << c.click.x;
  }
}

// Each cell of the part drawn on is either a PC cell, which a click gives
// back, or in exactly one span of the border.
TEST(ScreenLayoutTest, EveryCellDrawnIsAShownCellOrTheBorderOnce) {
  // Sizes such as 97 columns and 150 rows leave an odd number over, so the borders on the two
  // sides differ by one. All of them must be small enough to be drawn on whole, as every terminal
  // cell is counted below.
  for (const std::pair<int, int>& size : {std::pair{25, 80}, {24, 80}, {40, 120}, {31, 97}, {24, 320}, {150, 81}}) {
    const int rows = size.first;
    const int columns = size.second;
    const ScreenLayout layout(rows, columns);
    // One count for each terminal cell, all starting at 0: a gap stays 0 and an overlap reaches 2.
    std::vector<int> drawn(static_cast<std::size_t>(rows * columns));
    const auto draw = [&](int y, int x) { ++drawn[static_cast<std::size_t>(y * columns + x)]; };
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const auto at = layout.TerminalCellOf(PcCell{row, column});
        // At 80x24 the cells of row 24 are shown nowhere.
        if (!at) continue;
        draw(at->y, at->x);
        EXPECT_EQ(layout.PcCellAt(*at), (PcCell{row, column})) << columns << "x" << rows;
      }
    }
    for (const TerminalSpan& span : layout.BorderSpans()) {
      // Has to stop the test before draw is called, which would otherwise write outside the
      // vector.
      ASSERT_TRUE(span.y >= 0 && span.y < rows && span.x >= 0 && span.length > 0 && span.x + span.length <= columns)
          << columns << "x" << rows << ": span at " << span.y << "," << span.x << " of " << span.length;
      for (int x = span.x; x < span.x + span.length; ++x) draw(span.y, x);
    }
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        ASSERT_EQ(drawn[static_cast<std::size_t>(y * columns + x)], 1) << columns << "x" << rows << " at " << y << "," << x;
      }
    }
  }
}

// A terminal of any size up to 65535 each way is drawn on up to the
// largest part used, the screen centred in that; the notice names its
// whole size.
TEST(ScreenLayoutTest, AbsurdSizesAreDrawnOnOnlyInPart) {
  struct Case {
    int rows;
    int columns;
    bool fits;
    TerminalCell firstCell;  // of PC row 1, column 1, when it fits
  };
  // The offsets stop growing with the terminal: 62 and 120 are what 150 rows and 320 columns give,
  // (150 - 25) / 2 and (320 - 80) / 2. One large side does not make up for a small one, so 79
  // columns or 23 rows still do not fit.
  const Case cases[] = {
      {65535, 65535, true, {62, 120}}, {32768, 32768, true, {62, 120}}, {200, 400, true, {62, 120}},
      {25, 65535, true, {0, 120}},     {65535, 80, true, {62, 0}},      {65535, 79, false, {}},
      {23, 65535, false, {}},
  };
  for (const Case& c : cases) {
    const ScreenLayout layout(c.rows, c.columns);
    const std::string size = std::to_string(c.columns) + "x" + std::to_string(c.rows);
    EXPECT_EQ(layout.TerminalRows(), std::min(c.rows, ScreenLayout::MaximumRows)) << size;
    EXPECT_EQ(layout.TerminalColumns(), std::min(c.columns, ScreenLayout::MaximumColumns)) << size;
    EXPECT_EQ(layout.ReportedRows(), c.rows) << size;
    EXPECT_EQ(layout.ReportedColumns(), c.columns) << size;
    EXPECT_EQ(layout.Fits(), c.fits) << size;
    // Without a fit firstCell is only a filler, and there is no cell to compare.
    if (!c.fits) continue;
    EXPECT_EQ(layout.TerminalCellOf(PcCell{1, 1}), c.firstCell) << size;
    // A click far outside the part drawn on still lands on the last PC cell.
    EXPECT_EQ(layout.PcCellAt(TerminalCell{65534, 65534}), (PcCell{25, 80})) << size;
  }
}

// 24 rows and 80 columns are the least that fit, and row 24 is given up only when the 25th line is
// lacking.
TEST(ScreenLayoutTest, SmallerThan80x24DoesNotFit) {
  EXPECT_TRUE(ScreenLayout(24, 80).Fits());
  EXPECT_FALSE(ScreenLayout(23, 80).Fits());
  EXPECT_FALSE(ScreenLayout(24, 79).Fits());
  EXPECT_TRUE(ScreenLayout(24, 80).LeavesOutRow24());
  EXPECT_FALSE(ScreenLayout(25, 80).LeavesOutRow24());
}

}  // namespace
