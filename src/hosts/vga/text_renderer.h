// The PC's 80x25 colour text screen drawn pixel by pixel as the VGA draws
// it: cells of 9x16 pixels, 720x400 in all, in the VGA's palette, with the
// border colour in the overscan band around them, the blinking cursor and
// the mouse driver's pointer. No window and no library: the window host, the
// web page and the pictures of the game all draw with it.
//
//   Hosts::Vga::TextRenderer renderer(font);           // psf_font.h, font_file.h
//   const Rect changed = renderer.Draw(machine.screen, machine.mouse.PointerOn(machine.screen),
//                                      Hosts::Vga::CursorBlinkOn(Pc::MonotonicSeconds()));
//   ... copy renderer.Colors() (or only the changed rectangle) to the display.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "hosts/vga/psf_font.h"
#include "pc/mouse_driver.h"
#include "pc/text_screen.h"
#include "pc/wait_time.h"

namespace Hosts::Vga {

constexpr int CellWidth = 9;
constexpr int CellHeight = 16;
// The overscan the VGA's 80x25 timing leaves around the cells: a character
// clock at either side, seven lines above and below.
constexpr int BorderWidth = 9;
constexpr int BorderHeight = 7;
constexpr int ScreenWidth = CellWidth * Pc::TextScreen::Columns;  // 720
constexpr int ScreenHeight = CellHeight * Pc::TextScreen::Rows;   // 400
constexpr int PictureWidth = ScreenWidth + 2 * BorderWidth;
constexpr int PictureHeight = ScreenHeight + 2 * BorderHeight;

// Pixels are 0xFFRRGGBB words (SDL's ARGB8888), row by row, top first.
std::uint32_t PixelOf(int pcColor);

// A part of the picture; empty when nothing is in it.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Rect&) const = default;
};

// The lines 0-15 of a cell the cursor covers, for the game's shape in lines
// 0-7: the VGA BIOS's cursor emulation maps an underline (two lines at the
// bottom, 6-7) to the cell's last two lines and stretches other shapes to
// the 16 lines (4-7 is the lower half). Shapes given in 16 lines stay as
// they are. No lines (top > bottom) when the start is after the end.
struct CursorLines {
  int top = 0;
  int bottom = -1;
  bool operator==(const CursorLines&) const = default;
};
CursorLines EmulatedCursorLines(int startLine, int stopLine);

// The cursor's blink is the PC's (pc/wait_time.h): its waits wake for it.
using Pc::CursorBlinkOn;
using Pc::NextCursorBlinkChange;

// The mouse driver's virtual pixel (x 0-639, y 0-199) under a pixel of the
// picture; a pixel of the band counts as the nearest edge of the screen.
struct VirtualPixel {
  int x = 0;
  int y = 0;
  bool operator==(const VirtualPixel&) const = default;
};
VirtualPixel VirtualPixelAt(int pictureX, int pictureY);

class TextRenderer {
 public:
  explicit TextRenderer(const Font& font);

  // Brings the picture up to the screen as it stands: the cells (the
  // pointer's as the driver shows it), the cursor while it is visible and
  // cursorOn says it is in its shown phase, and the band. Only what differs
  // from the last picture is drawn again: the cells the screen's change
  // marks show changed since, and those the pointer and the cursor leave
  // or reach. Returns the part that changed.
  Rect Draw(const Pc::TextScreen& screen, const std::optional<Pc::TextPointer>& pointer, bool cursorOn);
  // The same part, as the last Draw changed it row by row: for each row of
  // cells it changed, the part of that row (the whole picture once the band
  // changed). Far apart changes (a number at the top of a column, its
  // label at the foot) need not bring the rows between them along.
  const std::vector<Rect>& ChangedRows() const { return changedRows; }
  // The next Draw draws everything (a picture begun anew, a test's check
  // that drawing the changes comes to drawing it whole).
  void Forget() { drawnEverything = false; }

  // The picture's PC colour (0-15) at each pixel, row by row, top first: a
  // quarter of the memory its pixels would take (PixelOf gives them).
  std::span<const std::uint8_t> Colors() const { return colors; }
  std::uint32_t PixelAt(int x, int y) const { return PixelOf(colors[static_cast<std::size_t>(y * PictureWidth + x)]); }
  // The picture's pixels, copied out.
  std::vector<std::uint32_t> Pixels() const;

 private:
  struct DrawnCell {
    Pc::Cell cell;
    CursorLines cursor;
    bool operator==(const DrawnCell&) const = default;
  };

  void DrawCell(int row, int column, const DrawnCell& look);
  // Draws the cell again if it looks other than drawn; the part changed.
  Rect Refresh(int row, int column, const DrawnCell& look, bool always);
  void DrawBand(int color);

  Font font;
  std::vector<std::uint8_t> colors;
  std::array<DrawnCell, Pc::TextScreen::Rows * Pc::TextScreen::Columns> drawn{};
  int bandColor = 0;
  bool drawnEverything = false;
  Pc::TextScreen::ChangeMark drawnMark = 0;  // the screen as last drawn
  std::optional<std::pair<int, int>> pointerDrawnAt;  // row, column
  std::optional<std::pair<int, int>> cursorDrawnAt;
  std::array<Rect, Pc::TextScreen::Rows> rowChanges{};  // in the Draw under way
  std::vector<Rect> changedRows;
};

// The picture of a screen at one moment, drawn whole.
std::vector<std::uint32_t> RenderScreen(const Font& font, const Pc::TextScreen& screen,
                                        const std::optional<Pc::TextPointer>& pointer, bool cursorOn);

}  // namespace Hosts::Vga
