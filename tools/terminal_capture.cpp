/*
 * Turns captured terminal text into a fixed grid of coloured character cells. ReadCapture makes
 * one pass over the bytes: SGR sequences change a running Pen, newlines move down a row, and other
 * text is decoded from UTF-8, mapped to a code page 437 byte and stamped into the grid with the
 * pen's current colours. Palette colours are found by searching the game's own PC-to-terminal
 * mapping backwards, so a captured colour comes back as the PC colour that produced it.
 */
#include "terminal_capture.h"

#include <charconv>
#include <optional>

#include "pc/cp437.h"

namespace Tools {

namespace {

const Pc::Rgb DefaultForeground = Pc::VgaColor(7);
const Pc::Rgb DefaultBackground = Pc::VgaColor(0);

// The colour a terminal shows for one of its sixteen own colours, taken as
// the PC colour that the game sends as that colour.
Pc::Rgb AnsiColor(int index) {
  for (int pc = 0; pc < 16; ++pc) {
    if (Hosts::TerminalColor(pc, Hosts::ColorMode::Sixteen) == index) return Pc::VgaColor(pc);
  }
  // Reached when none of the sixteen PC colours is sent as this index.
  return DefaultForeground;
}

Pc::Rgb IndexedColor(int index) { return index < 16 ? AnsiColor(index) : Hosts::FixedColor(index); }

struct Pen {
  Pc::Rgb foreground = DefaultForeground;
  Pc::Rgb background = DefaultBackground;
  int ansiForeground = -1;  // 0-7, which bold makes bright; -1 for any other colour
  bool bold = false;
  bool reverse = false;

  CapturedCell Draw(std::uint8_t code) const {
    Pc::Rgb shownForeground = foreground;
    // Bold is applied here rather than when the SGR code is read, so "1;34" and "34;1" both give
    // colour 4 + 8 = 12, and a later 22 brings back plain 4. It comes before the reverse swap, so
    // a reversed bold cell gets the bright colour as its background.
    if (bold && ansiForeground >= 0) shownForeground = AnsiColor(ansiForeground + 8);
    if (reverse) return {code, background, shownForeground};
    return {code, shownForeground, background};
  }
};

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values;
  std::size_t at = 0;
  // The <= lets empty text yield a single 0, which makes a bare "ESC[m" a reset. An empty field
  // also stays 0, so "1;" gives 1, 0.
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find_first_of(";:", at), text.size());
    int value = 0;
    std::from_chars(text.data() + at, text.data() + end, value);
    values.push_back(value);
    at = end + 1;
  }
  return values;
}

void ApplySgr(Pen& pen, const std::vector<int>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int value = values[i];
    const bool extended = (value == 38 || value == 48) && i + 1 < values.size();
    std::optional<Pc::Rgb> color;
    if (extended && values[i + 1] == 5 && i + 2 < values.size()) {
      color = IndexedColor(values[i + 2]);
      // Skips the colour's own parameters; otherwise the last 1 in "38;5;1" would also be read as
      // bold.
      i += 2;
    } else if (extended && values[i + 1] == 2 && i + 4 < values.size()) {
      color = Pc::Rgb{values[i + 2], values[i + 3], values[i + 4]};
      i += 4;
    }
    if (color) {
      if (value == 38) {
        pen.foreground = *color;
        pen.ansiForeground = -1;
      } else {
        pen.background = *color;
      }
    } else if (value == 0) {
      pen = Pen{};
    } else if (value == 1) {
      pen.bold = true;
    } else if (value == 22) {
      pen.bold = false;
    } else if (value == 7) {
      pen.reverse = true;
    } else if (value == 27) {
      pen.reverse = false;
    } else if (value >= 30 && value <= 37) {
      pen.foreground = AnsiColor(value - 30);
      pen.ansiForeground = value - 30;
    } else if (value == 39) {
      pen.foreground = DefaultForeground;
      pen.ansiForeground = -1;
    } else if (value >= 40 && value <= 47) {
      pen.background = AnsiColor(value - 40);
    } else if (value == 49) {
      pen.background = DefaultBackground;
    } else if (value >= 90 && value <= 97) {
      pen.foreground = AnsiColor(value - 90 + 8);
      // Already bright, so bold must not add another 8.
      pen.ansiForeground = -1;
    } else if (value >= 100 && value <= 107) {
      pen.background = AnsiColor(value - 100 + 8);
    }
  }
}

// One UTF-8 character from the text, or U+FFFD for a broken one.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at++]);
  int more = 0;
  char32_t value = lead;
  if (lead >= 0xF0) {
    more = 3;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    more = 2;
    value = lead & 0x0F;
  } else if (lead >= 0xC0) {
    more = 1;
    value = lead & 0x1F;
  } else if (lead >= 0x80) {
    return U'\uFFFD';
  }
  for (; more > 0; --more) {
    // The byte that breaks a sequence is not consumed, so a newline or escape after a cut-off
    // character still takes effect.
    if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return U'\uFFFD';
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

std::uint8_t CodeOf(char32_t character) {
  if (character >= 0x20 && character < 0x7F) return static_cast<std::uint8_t>(character);
  return Pc::UnicodeToCp437(character).value_or(static_cast<std::uint8_t>('?'));
}

}  // namespace

CapturedScreen ReadCapture(std::string_view capture, int rows, int columns) {
  CapturedScreen screen{rows, columns, {}};
  screen.cells.assign(static_cast<std::size_t>(rows) * columns, Pen{}.Draw(' '));
  // Lives outside the loop because colours carry over from one line to the next until a sequence
  // changes them.
  Pen pen;
  int row = 0;
  int column = 0;
  std::size_t at = 0;
  while (at < capture.size() && row < rows) {
    const char byte = capture[at];
    if (byte == '\033' && at + 1 < capture.size() && capture[at + 1] == '[') {
      // The search starts after the '[', which is itself in the set of final bytes. Sequences
      // ending in anything but 'm' are skipped without effect, and an unfinished one ends the
      // reading.
      const std::size_t end = capture.find_first_of("@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", at + 2);
      if (end == std::string_view::npos) break;
      if (capture[end] == 'm') ApplySgr(pen, Parameters(capture.substr(at + 2, end - at - 2)));
      at = end + 1;
    } else if (byte == '\n') {
      ++row;
      column = 0;
      ++at;
    } else if (byte == '\r' || byte == '\033') {
      ++at;
    } else {
      const char32_t character = NextCharacter(capture, at);
      // Text past the right edge is decoded but dropped. With 80 columns, column 80 of row 0 would
      // otherwise land in cell 80, the first of row 1.
      if (column < columns) screen.cells[static_cast<std::size_t>(row) * columns + column] = pen.Draw(CodeOf(character));
      ++column;
    }
  }
  return screen;
}

}  // namespace Tools
