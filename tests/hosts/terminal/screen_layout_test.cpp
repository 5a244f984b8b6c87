// The PC's screen on terminals of 80x25, 80x24 and larger: which terminal
// cell shows which PC cell, and where a click lands.
#include <gtest/gtest.h>

#include "hosts/terminal/screen_layout.h"

namespace {

using Hosts::PcCell;
using Hosts::ScreenLayout;
using Hosts::TerminalCell;

TEST(ScreenLayoutTest, PcCellsOnTheTerminal) {
  struct Case {
    int rows;
    int columns;
    PcCell pc;
    std::optional<TerminalCell> expected;
  };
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

TEST(ScreenLayoutTest, EveryShownCellClicksBackToItself) {
  for (const auto& [rows, columns] : {std::pair{25, 80}, {24, 80}, {40, 120}, {31, 97}}) {
    const ScreenLayout layout(rows, columns);
    int shown = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const auto at = layout.TerminalCellOf(PcCell{row, column});
        if (!at) continue;
        ++shown;
        EXPECT_FALSE(layout.InBorder(*at));
        EXPECT_EQ(layout.PcCellAt(*at), (PcCell{row, column})) << columns << "x" << rows;
      }
    }
    int border = 0;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x) border += layout.InBorder(TerminalCell{y, x});
    EXPECT_EQ(shown + border, rows * columns) << columns << "x" << rows << ": cells left undrawn";
  }
}

TEST(ScreenLayoutTest, SmallerThan80x24DoesNotFit) {
  EXPECT_TRUE(ScreenLayout(24, 80).Fits());
  EXPECT_FALSE(ScreenLayout(23, 80).Fits());
  EXPECT_FALSE(ScreenLayout(24, 79).Fits());
  EXPECT_TRUE(ScreenLayout(24, 80).LeavesOutRow24());
  EXPECT_FALSE(ScreenLayout(25, 80).LeavesOutRow24());
}

}  // namespace
