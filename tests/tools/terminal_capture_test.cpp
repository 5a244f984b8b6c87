/*
 * Feeds short terminal captures with escape sequences to ReadCapture and looks at single cells of
 * the screen it returns. The first test goes through a table of colours, characters and blank
 * places; the second covers what does not fit on the screen and a sequence that breaks off.
 */
#include "terminal_capture.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using Hosts::FixedColor;
using Pc::VgaColor;

// One capture and the cell to look at in it, rows and columns counted from 0; name tells the cases
// apart in a failure.
struct Case {
  const char* name;
  std::string_view capture;
  int row;
  int column;
  Tools::CapturedCell expected;
};

TEST(TerminalCapture, CellsTakeTheColoursInForce) {
  // The terminal numbers red 1 and blue 4, VGA the other way round: bold 31 becomes 4 + 8 = 12,
  // and 32 on 44 reversed becomes 1 on 2. A box character of three UTF-8 bytes still fills one
  // cell.
  const Case cases[] = {
      {"256 colours", "\033[38;5;203m\033[48;5;16mA", 0, 0, {'A', FixedColor(203), FixedColor(16)}},
      {"24-bit colours", "\033[38;2;1;2;3;48;2;4;5;6mB", 0, 0, {'B', {1, 2, 3}, {4, 5, 6}}},
      {"bold makes an eight-colour foreground bright", "\033[1;31mC", 0, 0, {'C', VgaColor(12), VgaColor(0)}},
      {"reverse swaps the colours", "\033[7;32;44mD", 0, 0, {'D', VgaColor(1), VgaColor(2)}},
      {"bright sixteen colours", "\033[93;100mE", 0, 0, {'E', VgaColor(14), VgaColor(8)}},
      {"a reset is the default colours", "\033[31;44m\033[0mF", 0, 0, {'F', VgaColor(7), VgaColor(0)}},
      {"colours carry on into the next line", "\033[38;5;87mx\nG", 1, 0, {'G', FixedColor(87), VgaColor(0)}},
      {"UTF-8 back to code page 437", "a\xe2\x95\x94\xe2\x96\x80", 0, 1, {201, VgaColor(7), VgaColor(0)}},
      {"the character after a wide sequence", "a\xe2\x95\x94\xe2\x96\x80", 0, 2, {223, VgaColor(7), VgaColor(0)}},
      {"no code page 437 code", "\xe2\x82\xac", 0, 0, {'?', VgaColor(7), VgaColor(0)}},
      {"past the line's end", "\033[41mab", 0, 5, {' ', VgaColor(7), VgaColor(0)}},
      {"below the last line", "ab\n", 2, 0, {' ', VgaColor(7), VgaColor(0)}},
      {"other sequences take no cell", "\033[2Ja\033[?25lb", 0, 1, {'b', VgaColor(7), VgaColor(0)}},
  };
  for (const Case& c : cases) {
    const Tools::CapturedScreen screen = Tools::ReadCapture(c.capture, 3, 8);
    EXPECT_EQ(screen.At(c.row, c.column), c.expected) << c.name;
  }
}

TEST(TerminalCapture, TextBeyondTheScreenAndACutSequenceAreDropped) {
  // With 4 columns, e to j are dropped and do not wrap, so k opens row 1; l and m find no row
  // left.
  const Tools::CapturedScreen screen = Tools::ReadCapture("abcdefghij\nk\nl\nm\033[38;5", 2, 4);
  ASSERT_EQ(screen.cells.size(), 8u);
  EXPECT_EQ(screen.At(0, 3).code, 'd');
  EXPECT_EQ(screen.At(1, 0).code, 'k');
}

}  // namespace
