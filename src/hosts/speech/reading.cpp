/*
 * Turns a text screen into a Reading, through the reader installed at run time or, while none is,
 * by listing the rows that show text.
 */
#include "hosts/speech/reading.h"

#include <utility>

#include "pc/cp437.h"

namespace Hosts::Speech {

namespace {

ScreenReader& TheReader() {
  // Built on first use, so a reader can be installed even during another file's static
  // initialisation.
  static ScreenReader reader;
  return reader;
}

// Shading, the box-drawing characters and the blocks (176-223) draw; so do
// the PC's two blanks, 0 and 255.
bool Furniture(std::uint8_t code) { return (code >= 176 && code <= 223) || code == 0 || code == 255; }

}  // namespace

void SetScreenReader(ScreenReader reader) { TheReader() = std::move(reader); }

Reading ReadScreen(const Pc::TextScreen& screen, Wording wording) {
  if (TheReader()) return TheReader()(screen, wording);
  return PlainRows(screen);
}

Reading PlainRows(const Pc::TextScreen& screen) {
  Reading reading;
  for (int row = 1; row <= Pc::TextScreen::Rows; ++row) {
    std::string text;
    for (int column = 1; column <= Pc::TextScreen::Columns; ++column) {
      const Pc::Cell cell = screen.At(row, column);
      // Text in its background's colour can't be seen, so it counts as blank.
      const bool blank = Furniture(cell.character) || cell.Foreground() == cell.Background() || cell.character == ' ';
      if (blank) {
        // Leading blanks vanish and a run becomes one space: blank, A, line, blank, B gives "A B".
        if (!text.empty() && text.back() != ' ') text += ' ';
      } else {
        text += Pc::Cp437ToUtf8(cell.character);
      }
    }
    // Runs are already collapsed, so at most one space trails.
    if (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) reading.facts.push_back(Fact{"row" + std::to_string(row), text, false, ""});
  }
  return reading;
}

}  // namespace Hosts::Speech
