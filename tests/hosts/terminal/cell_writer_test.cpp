// The cell writer's bytes, read back by libvterm: the terminal shows what
// was put, in every colour mode, and the bytes are few.
#include "hosts/terminal/cell_writer.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>
#include <vector>

#include "hosts/terminal/terminal_colors.h"

namespace {

using Hosts::CellWriter;
using Hosts::ColorMode;
using Hosts::Pen;

constexpr int Rows = 12;
constexpr int Columns = 30;

// A libvterm terminal that takes the writer's bytes and can be asked what it shows. It owns the
// terminal, and the screen is part of that, so one vterm_free releases both; a copy would free
// them twice, hence no copying.
class Emulator {
 public:
  Emulator() : terminal(vterm_new(Rows, Columns)) {
    // The line and block glyphs arrive as three-byte UTF-8 and would otherwise be read as separate
    // characters.
    vterm_set_utf8(terminal, 1);
    screen = vterm_obtain_screen(terminal);
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(terminal); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Write(const std::string& bytes) { vterm_input_write(terminal, bytes.data(), bytes.size()); }
  VTermScreenCell Cell(int y, int x) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{y, x}, &cell);
    return cell;
  }
  // The colour is taken by value because libvterm converts it in place.
  Pc::Rgb Rgb(VTermColor color) const {
    vterm_screen_convert_color_to_rgb(screen, &color);
    return Pc::Rgb{color.rgb.red, color.rgb.green, color.rgb.blue};
  }
  // The colour a terminal colour number shows.
  Pc::Rgb Indexed(int index) const {
    VTermColor color;
    vterm_color_indexed(&color, static_cast<uint8_t>(index));
    return Rgb(color);
  }
  std::pair<int, int> Cursor() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
    return {position.row, position.col};
  }

 private:
  VTerm* terminal;
  VTermScreen* screen = nullptr;
};

// The 24-bit mode shares its colorMode with the 256-colour one; direct alone tells them apart.
struct Mode {
  const char* name;
  ColorMode colorMode;
  bool direct;
};
const Mode Modes[] = {
    {"24-bit", ColorMode::Fixed256, true},
    {"256 colours", ColorMode::Fixed256, false},
    {"16 colours", ColorMode::Sixteen, false},
    {"8 colours", ColorMode::Eight, false},
};

// The colour a PC colour is to show as in a mode.
Pc::Rgb Expected(const Emulator& emulator, const Mode& mode, int pcColor) {
  // Direct colour must show the VGA colour itself. The other modes are held to whatever the
  // emulator shows for the number chosen, so its palette need not match the PC's.
  if (mode.direct) return Pc::VgaColor(pcColor);
  return emulator.Indexed(Hosts::TerminalColor(pcColor, mode.colorMode));
}

// Serves ASCII and 0x800 to 0xFFFF, enough for the glyphs here; there is no two-byte form. 0x2550
// becomes E2 95 90.
std::string Utf8(uint32_t character) {
  std::string text;
  if (character < 0x80) {
    text += static_cast<char>(character);
  } else {
    text += static_cast<char>(0xE0 | (character >> 12));
    text += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (character & 0x3F));
  }
  return text;
}

TEST(CellWriter, TheTerminalShowsWhatWasPutInEveryColourMode) {
  // Blanks make up three of the seven, so that erasing and skipping get used often.
  const uint32_t glyphs[] = {' ', ' ', ' ', 'a', 'Z', 0x2550, 0x2588};
  for (const Mode& mode : Modes) {
    for (const bool backColorErase : {true, false}) {
      // libvterm erases in the background in force either way; without bce
      // the writer must not count on it.
      SCOPED_TRACE(std::string(mode.name) + (backColorErase ? "" : ", erasing in the default colour"));
      Emulator emulator;
      CellWriter writer(Hosts::PenParametersFor(mode.colorMode, mode.direct), backColorErase);
      writer.Resize(Rows, Columns);
      // A fixed seed, so a failing round comes back the same on the next run.
      std::mt19937 random(20261221);
      // What the screen should hold. It does not match the border colour of ClearAll below, but
      // round 0 puts every cell before the first check.
      std::vector<uint8_t> attributes(Rows * Columns, 0);
      std::vector<uint32_t> characters(Rows * Columns, ' ');
      writer.ClearAll(Hosts::BorderPen(5, mode.colorMode));
      for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Rounds change a few cells, a row's stretch, or everything.
        const int changes = round % 10 == 0 ? Rows * Columns : static_cast<int>(random() % 40);
        for (int i = 0; i < changes; ++i) {
          // Full rounds (0, 10, 20, 30) go through the cells in order; the others pick them at
          // random.
          const int at = changes == Rows * Columns ? i : static_cast<int>(random() % (Rows * Columns));
          const int length = round % 3 == 0 ? static_cast<int>(random() % 12) + 1 : 1;
          // Runs in one colour, as the game draws them.
          const auto attribute = static_cast<uint8_t>(random() % 128);
          const uint32_t character = glyphs[random() % std::size(glyphs)];
          // A run may go on into the next row but stops at the last cell of the screen.
          for (int k = 0; k < length && at + k < Rows * Columns; ++k) {
            attributes[at + k] = attribute;
            characters[at + k] = character;
            writer.Put((at + k) / Columns, (at + k) % Columns, Utf8(character),
                       Hosts::PenOf(attribute, mode.colorMode));
          }
        }
        const std::pair<int, int> cursor{static_cast<int>(random() % Rows), static_cast<int>(random() % Columns)};
        // The emulator is kept from round to round, so a cell the writer wrongly takes as already
        // shown turns up in the comparison below.
        emulator.Write(writer.Flush(cursor));
        ASSERT_EQ(emulator.Cursor(), cursor);
        for (int y = 0; y < Rows; ++y) {
          for (int x = 0; x < Columns; ++x) {
            const VTermScreenCell cell = emulator.Cell(y, x);
            const uint8_t attribute = attributes[y * Columns + x];
            const uint32_t character = characters[y * Columns + x];
            // libvterm gives 0 for a cell that was erased and not written, which looks the same as
            // a blank.
            const uint32_t shown = cell.chars[0] == 0 ? ' ' : cell.chars[0];
            ASSERT_EQ(shown, character) << "row " << y << " column " << x;
            ASSERT_EQ(emulator.Rgb(cell.bg), Expected(emulator, mode, (attribute >> 4) & 7))
                << "background at row " << y << " column " << x;
            // A blank shows no foreground, and the writer is free to leave the old one in force
            // there.
            if (character == ' ') continue;
            const int foreground = attribute & 0x0F;
            // With eight colours the bright half is told by bold: foreground 12 must show as
            // colour 4 in bold.
            if (mode.colorMode == ColorMode::Eight) {
              ASSERT_EQ(emulator.Rgb(cell.fg), Expected(emulator, mode, foreground & 7))
                  << "row " << y << " column " << x;
              ASSERT_EQ(cell.attrs.bold != 0, foreground >= 8) << "bold at row " << y << " column " << x;
            } else {
              ASSERT_EQ(emulator.Rgb(cell.fg), Expected(emulator, mode, foreground)) << "row " << y << " column " << x;
            }
          }
        }
      }
    }
  }
}

TEST(CellWriter, WritesOnlyWhatChangedWithOneSgrForBothColoursAndNoneForColoursInForce) {
  const Hosts::PenParameters parameters = Hosts::PenParametersFor(ColorMode::Sixteen, false);
  // Pens hold foreground, then background, as PC colour numbers, and the terminal's order differs:
  // PC blue 1 comes out as 44, PC red 4 as 31, PC yellow 14 as 93.
  const Pen whiteOnBlue{15, 1, false};
  const Pen yellowOnBlue{14, 1, false};
  const Pen redOnBlack{4, 0, false};
  struct Case {
    const char* what;
    std::vector<std::tuple<int, int, const char*, Pen>> puts;  // after "ab" in white on blue at 0,0
    std::string expected;
  };
  // Each case starts with the cursor behind the b, at column 2 of row 0, with white on blue in
  // force. Two blanks are shorter than the four bytes of a move by two, so that gap is written;
  // where the gap is blue and the pen's background black, the cursor steps over it instead.
  const Case cases[] = {
      {"the same again", {{0, 0, "a", whiteOnBlue}, {0, 1, "b", whiteOnBlue}}, ""},
      {"a colour in force", {{0, 2, "c", whiteOnBlue}}, "c"},
      {"the foreground alone", {{0, 2, "c", yellowOnBlue}}, "\x1b[93mc"},
      {"both colours in one", {{0, 2, "c", redOnBlack}}, "\x1b[31;40mc"},
      {"a blank keeps the foreground", {{0, 1, " ", Pen{4, 1, false}}}, "\x1b[D "},
      {"a blank already shown", {{0, 2, " ", redOnBlack}, {0, 3, " ", Pen{4, 1, false}}}, "\x1b[40m "},
      {"a gap written again", {{0, 4, "e", whiteOnBlue}}, "  e"},
      {"gaps written again", {{0, 3, "d", whiteOnBlue}, {0, 5, "f", whiteOnBlue}}, " d f"},
      {"the next row", {{1, 0, "x", whiteOnBlue}}, "\x1b[2Hx"},
      {"a gap in another colour", {{0, 2, "c", redOnBlack}, {0, 4, "e", redOnBlack}}, "\x1b[31;40mc\x1b[Ce"},
      {"far away", {{9, 20, "x", whiteOnBlue}}, "\x1b[10;21Hx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellWriter writer(parameters, true);
    writer.Resize(Rows, Columns);
    writer.ClearAll(Pen{0, 1, false});
    writer.Put(0, 0, "a", whiteOnBlue);
    writer.Put(0, 1, "b", whiteOnBlue);
    // Costs no byte in the flush below: the erasing left a blank on blue there, and the differing
    // foreground does not show.
    writer.Put(0, 5, " ", whiteOnBlue);
    // The screen is erased in the border's colours, so only the foreground has to change for the
    // text. With no cursor asked for, it stays where the writing ended.
    EXPECT_EQ(writer.Flush(std::nullopt), "\x1b[0;30;44m\x1b[H\x1b[2J\x1b[97mab");
    for (const auto& [y, x, glyph, pen] : c.puts) writer.Put(y, x, glyph, pen);
    EXPECT_EQ(writer.Flush(std::nullopt), c.expected);
  }
}

TEST(CellWriter, RunsOfBlanksAreErasedWhereThatIsShorter) {
  const Hosts::PenParameters parameters = Hosts::PenParametersFor(ColorMode::Sixteen, false);
  const Pen white{15, 0, false};
  struct Case {
    const char* what;
    bool backColorErase;
    int from;
    int length;
    std::string expected;  // after a row of x
  };
  // The cursor starts at row 5, column 5. Going up five rows lands on column 5 of row 0, while the
  // H form leaves out the row, which then counts as 1. Erasing twelve cells takes five bytes
  // against twelve blanks; erasing four would take four, which saves nothing.
  const Case cases[] = {
      {"to the row's end", true, 10, Columns - 10, "\x1b[;11H\x1b[K"},
      {"inside the row", true, 5, 12, "\x1b[5A\x1b[12X"},
      {"too few to pay", true, 5, 4, "\x1b[5A    "},
      {"a terminal whose erasing loses the colour", false, 10, Columns - 10,
       "\x1b[;11H" + std::string(Columns - 10, ' ')},
  };
  {
    SCOPED_TRACE("a cleared screen without bce");
    CellWriter writer(parameters, false);
    writer.Resize(Rows, Columns);
    writer.ClearAll(white);
    writer.Put(0, 0, " ", white);
    // The blank is written although the screen was just erased: without bce the erased cells may
    // have another background.
    EXPECT_EQ(writer.Flush(std::nullopt), "\x1b[0;97;40m\x1b[H\x1b[2J ");
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CellWriter writer(parameters, c.backColorErase);
    writer.Resize(Rows, Columns);
    writer.ClearAll(Pen{0, 0, false});
    for (int x = 0; x < Columns; ++x) writer.Put(0, x, "x", white);
    // Sends off the row of x and parks the cursor at a known place, from which the moves expected
    // above are reckoned.
    writer.Flush(std::pair{5, 5});
    for (int x = c.from; x < c.from + c.length; ++x) writer.Put(0, x, " ", white);
    EXPECT_EQ(writer.Flush(std::nullopt), c.expected);
  }
}

}  // namespace
