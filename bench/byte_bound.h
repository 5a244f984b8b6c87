// A lower bound of the bytes any program needs to take a terminal from one
// screen to the next: the characters of the cells that changed, the
// cheapest cursor moves between them and the shortest colour changes the
// colour mode allows. Computed from the two screens alone, so it does not
// depend on how the program's output was read.
#pragma once

#include <cstddef>
#include <utility>

#include "screen_recorder.h"

namespace Bench {

// How a colour that is no palette entry is written.
enum class DirectColors { None, Rgb };

// What the terminal shows, with what the program last set: the pen is that
// of the last cell written.
struct TerminalState {
  Screen screen;
  std::pair<int, int> cursor{1, 1};  // row, column, 1-based
  bool cursorVisible = true;
};

class ByteBound {
 public:
  ByteBound(int screenRows, int screenColumns, DirectColors directColors)
      : rows(screenRows), columns(screenColumns), direct(directColors) {}

  // The bytes from before to after, at the least; keeps the pen the last
  // written cell leaves in force for the next step.
  std::size_t Step(const TerminalState& before, const TerminalState& after);

 private:
  std::size_t Changes(const TerminalState& before, const TerminalState& after);
  std::size_t MoveBytes(std::pair<int, int> from, std::pair<int, int> to) const;
  // The shortest SGR from one cell's colours to another's; a blank needs
  // its background alone.
  std::size_t PenBytes(const PtyTest::ScreenCell& from, const PtyTest::ScreenCell& to, bool blank) const;

  int rows;
  int columns;
  DirectColors direct;
  bool penKnown = false;
  PtyTest::ScreenCell pen;
};

}  // namespace Bench
