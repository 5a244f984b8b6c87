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

// Checks how a TextScreen tells its presenters what to redraw. A presenter keeps the ChangeMark it
// got from Mark when it showed the screen, and later asks what changed since; mark 0 stands for
// having shown nothing yet. One test applies single actions to a fresh screen and checks every
// cell, the other holds two marks of the same screen at once.
constexpr Cell WhiteAOnBlue{'A', Pc::MakeAttribute(15, 1)};

TEST(TextScreenTest, ChangesAreSeenSinceAPresentersMark) {
  struct Case {
    const char* name;
    std::function<void(TextScreen&)> act;  // on a screen just shown
    // Spares listing all 25 * 80 = 2000 places.
    bool allCells;
    std::set<CellPlace> cells;  // the cells changed, unless all are
    // True for a change of the cursor or border too, even when no cell changed.
    bool anything;
    bool border;
  };
  const Case cases[] = {
      {"a new cell", [](TextScreen& s) { s.Put(3, 4, WhiteAOnBlue); }, false, {{3, 4}}, true, false},
      {"a cell as it was", [](TextScreen& s) { s.Put(3, 4, Cell{}); }, false, {}, false, false},
      {"off the screen", [](TextScreen& s) {
         // Each of the three is one step past an edge: rows run from 1 to 25 and columns from 1 to
         // 80.
         s.Put(0, 5, WhiteAOnBlue);
         s.Put(26, 1, WhiteAOnBlue);
         s.Put(1, 81, WhiteAOnBlue);
       }, false, {}, false, false},
      {"teletype output over a row's end", [](TextScreen& s) {
         // From column 79 the two characters fill the row's last two cells; passing its end must
         // not touch any other cell.
         s.MoveCursor(2, 79);
         s.Write('x');
         s.Write('y');
       }, false, {{2, 79}, {2, 80}}, true, false},
      {"a clear of a blank screen", [](TextScreen& s) { s.Clear(); }, false, {}, false, false},
      {"a clear in another background", [](TextScreen& s) {
         // The text stays blank, but Clear fills with the current background, so every cell
         // changes colour.
         s.background = 1;
         s.Clear();
       }, true, {}, true, false},
      {"the cursor alone", [](TextScreen& s) { s.MoveCursor(5, 5); }, false, {}, true, false},
      {"the cursor's shape", [](TextScreen& s) { s.SetCursorShape(4, 7); }, false, {}, true, false},
      {"the border", [](TextScreen& s) { s.SetBorderColor(5); }, false, {}, true, true},
      {"the border as it was", [](TextScreen& s) { s.SetBorderColor(16); }, false, {}, false, false},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    const TextScreen::ChangeMark shown = screen.Mark();
    c.act(screen);
    // Counted rather than checked one by one, so that a fault gives one failure per case instead
    // of up to 2000.
    int wrongCells = 0;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
      for (int column = 1; column <= TextScreen::Columns; ++column) {
        const bool expected = c.allCells || c.cells.contains({row, column});
        if (screen.CellChangedSince(row, column, shown) != expected) ++wrongCells;
      }
    }
    EXPECT_EQ(wrongCells, 0) << c.name;
    // Since mark 0 every cell of the screen counts as changed, so a false answer here can only
    // come from the place being off the screen.
    EXPECT_FALSE(screen.CellChangedSince(0, 1, 0) || screen.CellChangedSince(26, 80, 0) || screen.CellChangedSince(1, 81, 0))
        << c.name;
    EXPECT_EQ(screen.ChangedSince(shown), c.anything) << c.name;
    EXPECT_EQ(screen.BorderChangedSince(shown), c.border) << c.name;
  }
}

// Two presenters of one screen (a window and its spoken lines) each see
// what changed since they showed it; one that has shown nothing sees all.
TEST(TextScreenTest, EachPresenterFollowsItsOwnMark) {
  TextScreen screen;
  EXPECT_TRUE(screen.CellChangedSince(25, 80, 0));
  EXPECT_TRUE(screen.CursorChangedSince(0) && screen.BorderChangedSince(0));
  screen.Put(1, 1, WhiteAOnBlue);
  const TextScreen::ChangeMark first = screen.Mark();
  screen.Put(2, 2, WhiteAOnBlue);
  const TextScreen::ChangeMark second = screen.Mark();
  EXPECT_TRUE(screen.CellChangedSince(2, 2, first));
  EXPECT_FALSE(screen.CellChangedSince(1, 1, first));
  EXPECT_FALSE(screen.ChangedSince(second));
  // Taking marks resets nothing: an older mark still sees the changes that later ones have passed.
  EXPECT_TRUE(screen.CellChangedSince(1, 1, 0));
}

}  // namespace
