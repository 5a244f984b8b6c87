// The text screen's change tracking, by which every host redraws only what
// changed since it last showed the screen.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "pc/text_screen.h"

namespace {

using Pc::Cell;
using Pc::TextScreen;
using CellPlace = std::pair<int, int>;  // row, column

constexpr Cell WhiteAOnBlue{'A', Pc::MakeAttribute(15, 1)};

TEST(TextScreenTest, ChangesAreTrackedUntilClearedAndMarkedAllAtOnce) {
  struct Case {
    const char* name;
    std::function<void(TextScreen&)> act;  // on a screen just shown
    bool allCells;
    std::set<CellPlace> cells;  // the cells changed, unless all are
    bool anything;
    bool border;
  };
  const Case cases[] = {
      {"a new cell", [](TextScreen& s) { s.Put(3, 4, WhiteAOnBlue); }, false, {{3, 4}}, true, false},
      {"a cell as it was", [](TextScreen& s) { s.Put(3, 4, Cell{}); }, false, {}, false, false},
      {"off the screen", [](TextScreen& s) {
         s.Put(0, 5, WhiteAOnBlue);
         s.Put(26, 1, WhiteAOnBlue);
         s.Put(1, 81, WhiteAOnBlue);
       }, false, {}, false, false},
      {"teletype output over a row's end", [](TextScreen& s) {
         s.MoveCursor(2, 79);
         s.Write('x');
         s.Write('y');
       }, false, {{2, 79}, {2, 80}}, true, false},
      {"a clear of a blank screen", [](TextScreen& s) { s.Clear(); }, false, {}, false, false},
      {"a clear in another background", [](TextScreen& s) {
         s.background = 1;
         s.Clear();
       }, true, {}, true, false},
      {"the cursor alone", [](TextScreen& s) { s.MoveCursor(5, 5); }, false, {}, true, false},
      {"the cursor's shape", [](TextScreen& s) { s.SetCursorShape(4, 7); }, false, {}, true, false},
      {"the border", [](TextScreen& s) { s.SetBorderColor(5); }, false, {}, true, true},
      {"the border as it was", [](TextScreen& s) { s.SetBorderColor(16); }, false, {}, false, false},
      {"everything marked", [](TextScreen& s) { s.MarkAllChanged(); }, true, {}, true, true},
      {"changes shown", [](TextScreen& s) {
         s.Put(3, 4, WhiteAOnBlue);
         s.SetBorderColor(3);
         s.MarkAllChanged();
         s.ClearChanges();
       }, false, {}, false, false},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.ClearChanges();
    c.act(screen);
    int wrongCells = 0;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
      for (int column = 1; column <= TextScreen::Columns; ++column) {
        const bool expected = c.allCells || c.cells.contains({row, column});
        if (screen.CellChanged(row, column) != expected) ++wrongCells;
      }
    }
    EXPECT_EQ(wrongCells, 0) << c.name;
    EXPECT_FALSE(screen.CellChanged(0, 1) || screen.CellChanged(26, 80) || screen.CellChanged(1, 81)) << c.name;
    EXPECT_EQ(screen.AnythingChanged(), c.anything) << c.name;
    EXPECT_EQ(screen.BorderChanged(), c.border) << c.name;
  }
}

}  // namespace
