// A terminal's screen as `tmux capture-pane -p -e` prints it (text with
// SGR colour sequences), read back into cells of code page 437 characters
// and colours, so that it can be drawn as a picture.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "hosts/terminal/terminal_colors.h"

namespace Tools {

struct CapturedCell {
  std::uint8_t code = ' ';  // code page 437
  Pc::Rgb foreground;
  Pc::Rgb background;
  bool operator==(const CapturedCell&) const = default;
};

struct CapturedScreen {
  int rows = 0;
  int columns = 0;
  std::vector<CapturedCell> cells;  // row by row
  const CapturedCell& At(int row, int column) const { return cells[static_cast<std::size_t>(row) * columns + column]; }
};

// Cells the capture leaves out (past a line's end, below its last line) are
// blanks in the terminal's default colours, which are taken as the PC's
// light grey on black. Characters without a code page 437 code show as '?'.
CapturedScreen ReadCapture(std::string_view capture, int rows, int columns);

}  // namespace Tools
