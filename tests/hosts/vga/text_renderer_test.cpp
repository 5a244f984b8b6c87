// The VGA text picture: cells against the font's bits and the palette, the
// ninth column, the band, the cursor and the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/vga/font_file.h"
#include "hosts/vga/text_renderer.h"
#include "pc/vga_palette.h"
#include "support/game_test.h"

namespace {

using Hosts::Vga::CursorLines;
using Hosts::Vga::Font;
using Hosts::Vga::PixelOf;
using Hosts::Vga::Rect;
using Hosts::Vga::TextRenderer;

// Loads the installed font once, on the first call, and hands every test the same object, which
// lives until the program ends. If loading fails, the failure is recorded only in the test that
// called first; later tests silently get a default Font{}.
const Font& ConsoleFont() {
  static const Font font = [] {
    std::string error;
    std::optional<Font> loaded = Hosts::Vga::LoadFont(Hosts::Vga::ConsoleFontPath, error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded.value_or(Font{});
  }();
  return font;
}

// The picture position of the first text cell's top left pixel. The band lies outside the 720x400
// pixels that start here.
constexpr int Left = Hosts::Vga::BorderWidth;
constexpr int Top = Hosts::Vga::BorderHeight;

// Rows and columns count from 1, as on the screen, and a cell is 9x16 picture pixels: column 5
// starts at Left + 36 and row 3 at Top + 32.
int CellX(int column) { return Left + (column - 1) * 9; }
int CellY(int row) { return Top + (row - 1) * 16; }

// Whether a drawn cell shows a character in its colours, pixel by pixel as
// the font has it; the ninth column, cursor lines aside, is checked apart.
::testing::AssertionResult CellShows(const TextRenderer& picture, int row, int column, Pc::Cell cell,
                                     CursorLines cursor = {}) {
  const Font& font = ConsoleFont();
  const std::uint32_t foreground = PixelOf(cell.Foreground());
  const std::uint32_t background = PixelOf(cell.Background());
  for (int line = 0; line < 16; ++line) {
    // A range whose top lies past its bottom, such as {0, -1}, matches no line, so it stands for
    // no cursor.
    const bool cursorLine = line >= cursor.top && line <= cursor.bottom;
    for (int x = 0; x < 9; ++x) {
      // On a cursor line all nine pixels take the foreground colour, whatever the character's own
      // bits are.
      bool set = cursorLine;
      if (!cursorLine && x < 8) set = font.PixelSet(cell.character, x, line);
      // The font is only 8 pixels wide. For codes C0h to DFh the ninth pixel repeats the eighth (x
      // 7); for other codes it is background.
      if (!cursorLine && x == 8) set = cell.character >= 0xC0 && cell.character <= 0xDF && font.PixelSet(cell.character, 7, line);
      const std::uint32_t expected = set ? foreground : background;
      const std::uint32_t got = picture.PixelAt(CellX(column) + x, CellY(row) + line);
      if (got != expected) {
        // Stops at the first wrong pixel, so a bad cell gives one message; the colours in it are
        // in hexadecimal.
        return ::testing::AssertionFailure() << "cell " << row << "," << column << " (code " << int{cell.character}
                                             << ") pixel " << x << "," << line << ": " << std::hex << got
                                             << " instead of " << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Walks the whole picture but compares only pixels outside the text area, so the text may hold
// anything.
bool BandIs(const TextRenderer& picture, int color) {
  const std::uint32_t pixel = PixelOf(color);
  for (int y = 0; y < Hosts::Vga::PictureHeight; ++y) {
    for (int x = 0; x < Hosts::Vga::PictureWidth; ++x) {
      const bool inBand = x < Left || x >= Left + 720 || y < Top || y >= Top + 400;
      if (inBand && picture.PixelAt(x, y) != pixel) return false;
    }
  }
  return true;
}

// Draws what the real game has put on its screen. The ASSERT inside the helper leaves only the
// helper: after the first wrong cell the band goes unchecked, but the calling test carries on.
class GameScreensTest : public Testing::GameTest {
 protected:
  // Every cell of the machine's screen as drawn, and the band.
  void ExpectPictureOfScreen() {
    TextRenderer picture(ConsoleFont());
    // Without a pointer and in the cursor's dark half, each cell must look just as the screen
    // memory says, so CellShows needs no cursor lines.
    picture.Draw(Machine().screen, std::nullopt, false);
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_TRUE(CellShows(picture, row, column, Machine().screen.At(row, column)));
      }
    }
    EXPECT_TRUE(BandIs(picture, Machine().screen.BorderColor()));
  }
};

TEST_F(GameScreensTest, TheTitleAndTheRoundScreenCellByCell) {
  RunProgram();  // the title, waiting for a key
  // Makes sure the program stopped on the title, as the pixel checks would pass for whatever
  // screen was there.
  ASSERT_EQ(Text(4, 4, 26), "Mouse support is available");
  EXPECT_EQ(Machine().screen.BorderColor(), 5);  // magenta
  ExpectPictureOfScreen();

  Restart(Hosts::MouseSetup::None);
  // The keys are given before the program runs, so that it finds them waiting and gets as far as
  // the round.
  Host().Keys(" \r1Ann\ryn");  // with the computer, on a number of its own
  RunProgram();
  ASSERT_EQ(Text(21, 6, 9), "Attempt 1");
  // 201 is C9h, a double corner within C0h to DFh, so this screen also exercises the joined ninth
  // column.
  ASSERT_EQ(Char(4, 5), 201);  // the player's frame
  ExpectPictureOfScreen();
}

TEST(TextRendererTest, TheNinthColumnJoinsLineDrawingOnly) {
  Pc::TextScreen screen;
  // C0h and DFh are the ends of the joining range, BFh and E0h the codes just outside it. CDh
  // comes twice so that two neighbouring cells can be checked for a gap.
  const std::uint8_t codes[] = {0xCD, 0xCD, 0xC4, 0xDB, 0xDF, 0xC0, 'A', 0xBA, 0xB0, 0xE0, 0xBF};
  // Attribute 1Eh is foreground 14 on background 1, the two colours expected below.
  for (int i = 0; i < 11; ++i) screen.Put(1, 1 + i, Pc::Cell{codes[i], 0x1E});
  TextRenderer picture(ConsoleFont());
  picture.Draw(screen, std::nullopt, false);
  const Font& font = ConsoleFont();
  for (int i = 0; i < 11; ++i) {
    const std::uint8_t code = codes[i];
    const bool joins = code >= 0xC0 && code <= 0xDF;
    for (int line = 0; line < 16; ++line) {
      const std::uint32_t ninth = picture.PixelAt(CellX(1 + i) + 8, CellY(1) + line);
      const bool eighthSet = font.PixelSet(code, 7, line);
      EXPECT_EQ(ninth, joins && eighthSet ? PixelOf(14) : PixelOf(1)) << "code " << int{code} << " line " << line;
    }
  }
  // The double line runs on without a gap across its two cells.
  int continuousLines = 0;
  for (int line = 0; line < 16; ++line) {
    bool whole = true;
    // Covers 18 pixels, both cells with their ninth columns. CDh has two full lines, so exactly
    // two must run through; a blank ninth column would leave none.
    for (int x = CellX(1); x < CellX(2) + 9; ++x) whole = whole && picture.PixelAt(x, CellY(1) + line) == PixelOf(14);
    continuousLines += whole;
  }
  EXPECT_EQ(continuousLines, 2);
}

TEST(TextRendererTest, CursorShapesAsTheBiosEmulatesThem) {
  struct Case {
    int start;
    int stop;
    CursorLines lines;
  };
  // Shapes given in 8 lines are doubled: 4-7 becomes 4*2 = 8 to 7*2+1 = 15. The underline 6-7 is
  // the exception, 14-15 and not 12-15.
  const Case cases[] = {
      {6, 7, {14, 15}},  // the underline: the cell's last two lines
      {4, 7, {8, 15}},   // the lower half
      {0, 7, {0, 15}},
      {2, 3, {4, 7}},
      {13, 15, {13, 15}},  // already in 16 lines
      {7, 6, {0, -1}},     // start after stop: none
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hosts::Vga::EmulatedCursorLines(c.start, c.stop), c.lines) << c.start << "-" << c.stop;
  }

  Pc::TextScreen screen;
  screen.Put(12, 40, Pc::Cell{'x', 0x0C});
  screen.MoveCursor(12, 40);
  screen.SetCursorVisible(true);
  TextRenderer picture(ConsoleFont());
  // Only the first two shapes are drawn; the others are checked as line numbers above.
  for (const Case& c : {cases[0], cases[1]}) {
    screen.SetCursorShape(c.start, c.stop);
    picture.Draw(screen, std::nullopt, true);
    EXPECT_TRUE(CellShows(picture, 12, 40, Pc::Cell{'x', 0x0C}, c.lines)) << c.start << "-" << c.stop;
    picture.Draw(screen, std::nullopt, false);  // the blink's dark half
    EXPECT_TRUE(CellShows(picture, 12, 40, Pc::Cell{'x', 0x0C})) << c.start << "-" << c.stop;
  }
  screen.SetCursorVisible(false);
  // A hidden cursor stays hidden even in the lit half of the blink.
  picture.Draw(screen, std::nullopt, true);
  EXPECT_TRUE(CellShows(picture, 12, 40, Pc::Cell{'x', 0x0C}));
}

TEST(TextRendererTest, CursorBlinksEightFramesOnAndEightOffAt70Hz) {
  struct Case {
    double frame;
    bool on;
  };
  // A full blink takes 16 frames, and a change belongs to the half it begins: frame 8 is already
  // dark. The last case is 1600 seconds in, where 112008.5 leaves 8.5 after whole blinks, so dark.
  const Case cases[] = {{0, true}, {7.9, true}, {8, false}, {15.9, false}, {16, true}, {7000 * 16 + 8.5, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Hosts::Vga::CursorBlinkOn(c.frame / 70), c.on) << "frame " << c.frame;
  }
  // The result is a point in time, not a delay: asked at frame 8.5, it is frame 16 and not 7.5
  // frames.
  EXPECT_DOUBLE_EQ(Hosts::Vga::NextCursorBlinkChange(0), 8.0 / 70);
  EXPECT_DOUBLE_EQ(Hosts::Vga::NextCursorBlinkChange(8.5 / 70), 16.0 / 70);
}

// Each Draw is compared with the one before it on the same renderer, so the steps build on each
// other and their order matters. Draw returns one rectangle round all changes, ChangedRows one for
// each row that has any.
TEST(TextRendererTest, RedrawsOnlyWhatChanged) {
  Pc::TextScreen screen;
  screen.Put(3, 5, Pc::Cell{'a', 0x07});
  TextRenderer picture(ConsoleFont());
  const Rect whole{0, 0, Hosts::Vga::PictureWidth, Hosts::Vga::PictureHeight};
  EXPECT_EQ(picture.Draw(screen, std::nullopt, true), whole);
  EXPECT_TRUE(BandIs(picture, 0));
  EXPECT_TRUE(picture.Draw(screen, std::nullopt, true).Empty());

  screen.Put(3, 5, Pc::Cell{'b', 0x07});
  EXPECT_EQ(picture.Draw(screen, std::nullopt, true), (Rect{CellX(5), CellY(3), 9, 16}));
  EXPECT_TRUE(CellShows(picture, 3, 5, Pc::Cell{'b', 0x07}));

  // The pointer, as the driver shows its cell, then moved on: both cells.
  const Pc::TextPointer pointer{3, 5, Pc::MouseDriver::UnderPointer(Pc::Cell{'b', 0x07})};
  EXPECT_EQ(picture.Draw(screen, pointer, true), (Rect{CellX(5), CellY(3), 9, 16}));
  EXPECT_TRUE(CellShows(picture, 3, 5, Pc::Cell{'b', 0x70}));
  const Pc::TextPointer moved{4, 7, Pc::MouseDriver::UnderPointer(screen.At(4, 7))};
  // Columns 5 to 7 and rows 3 to 4 enclose the cell the pointer left and the one it entered: 27x32
  // pixels, though only two cells changed.
  EXPECT_EQ(picture.Draw(screen, moved, true), (Rect{CellX(5), CellY(3), 3 * 9, 2 * 16}));
  EXPECT_EQ(picture.ChangedRows(), (std::vector<Rect>{{CellX(5), CellY(3), 9, 16}, {CellX(7), CellY(4), 9, 16}}));
  EXPECT_TRUE(CellShows(picture, 3, 5, Pc::Cell{'b', 0x07}));
  EXPECT_TRUE(CellShows(picture, 4, 7, Pc::Cell{' ', 0x70}));

  // Far apart in rows: the part between them changed in none.
  screen.Put(5, 10, Pc::Cell{'c', 0x07});
  screen.Put(5, 12, Pc::Cell{'d', 0x07});
  screen.Put(21, 9, Pc::Cell{'e', 0x07});
  // Columns 9 to 12 and rows 5 to 21 give 4 by 17 cells.
  EXPECT_EQ(picture.Draw(screen, moved, true), (Rect{CellX(9), CellY(5), 4 * 9, 17 * 16}));
  // Within a row the rectangle runs from the first changed cell to the last, so row 5 includes the
  // untouched column 11.
  EXPECT_EQ(picture.ChangedRows(), (std::vector<Rect>{{CellX(10), CellY(5), 3 * 9, 16}, {CellX(9), CellY(21), 9, 16}}));
  EXPECT_TRUE(picture.Draw(screen, moved, true).Empty());
  EXPECT_TRUE(picture.ChangedRows().empty());

  screen.SetBorderColor(13);
  EXPECT_EQ(picture.Draw(screen, moved, true), whole);
  EXPECT_EQ(picture.ChangedRows(), std::vector<Rect>{whole});
  EXPECT_TRUE(BandIs(picture, 13));
  EXPECT_TRUE(CellShows(picture, 3, 5, Pc::Cell{'b', 0x07}));
  // Nothing on the screen has changed since the last Draw; forgetting alone must bring back a
  // whole repaint.
  picture.Forget();
  EXPECT_EQ(picture.Draw(screen, moved, true), whole);

  // A picture drawn in one go must equal the one built up by partial redraws, which shows that no
  // stale pixels remain.
  EXPECT_EQ(Hosts::Vga::RenderScreen(ConsoleFont(), screen, moved, true), picture.Pixels());
}

TEST(TextRendererTest, PicturePixelsToTheDriversVirtualPixels) {
  struct Case {
    int x;
    int y;
    Hosts::Vga::VirtualPixel expected;
  };
  // Nine picture pixels across make 8 virtual ones and two lines make one, rounded down: 4 * 8 / 9
  // gives 3, and 719 * 8 / 9 gives 639. Points outside the text are held to its nearest edge.
  const Case cases[] = {
      {Left, Top, {0, 0}},
      {Left + 8, Top + 15, {7, 7}},           // the cell's last pixel
      {Left + 9, Top + 16, {8, 8}},           // the next cell's first
      {Left + 4, Top + 2, {3, 1}},
      {Left + 719, Top + 399, {639, 199}},
      {0, 0, {0, 0}},                         // the band: the nearest edge
      {Hosts::Vga::PictureWidth - 1, Hosts::Vga::PictureHeight - 1, {639, 199}},
      {-50, 5000, {0, 199}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hosts::Vga::VirtualPixelAt(c.x, c.y), c.expected) << "pixel " << c.x << "," << c.y;
  }
}

}  // namespace
