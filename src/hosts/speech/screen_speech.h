// What a listener is told of the PC's screen: the text that changed since
// it was last told, as lines a screen reader or a braille display follows.
// Plain code, for every host that speaks the screen (the lines host, the
// page's live region).
//
// The rules, row by row from the top:
//   - only what changed is said: runs of changed cells, runs a few cells
//     apart joined, each widened to whole words and to the words a single
//     blank ties to them (so a counter that moves says its label too);
//   - frames, rules, blocks and shading are blanks to a listener, and so is
//     text in its own background's colour; a run of nothing else says
//     nothing, and neither does a change of colour alone, unless it
//     highlights;
//   - text in the highlight and field colours (black on white) is set in
//     square brackets, the whole highlight however little of it changed:
//     a moved highlight says "[Instructions]", a field being typed in says
//     its whole text, "[12]", and an empty field "[ ]";
//   - blanks run together into one space, and a word set with a blank
//     between its letters is said as the word;
//   - one line per row that has something to say.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "pc/text_screen.h"

namespace Hosts::Speech {

using ScreenCells = std::array<Pc::Cell, Pc::TextScreen::Rows * Pc::TextScreen::Columns>;

// A blank screen, as the PC starts with.
ScreenCells BlankCells();
ScreenCells CellsOf(const Pc::TextScreen& screen);

// What is said of a screen that showed `before` and now shows `after`.
std::vector<std::string> ChangedLines(const ScreenCells& before, const ScreenCells& after);
// Everything on a screen that would be said, for reading it whole.
std::vector<std::string> ScreenLines(const ScreenCells& screen);

// Remembers what the listener has been told.
class Narrator {
 public:
  // What changed since the last call; at the first, what changed since
  // the PC started.
  std::vector<std::string> Changes(const Pc::TextScreen& screen);

 private:
  ScreenCells heard = BlankCells();
};

}  // namespace Hosts::Speech
