/*
 * Keeps one PC colour a pixel in step with a text screen, and makes 32-bit pixels of them only on
 * the way out. Draw repaints the band when its colour changed, then passes the cells that may look
 * different to Refresh, which compares each with its look as last drawn and calls DrawCell on a
 * difference. Those looks, the screen's change mark and the last places of pointer and cursor
 * carry over from one Draw to the next. They describe one screen, so Forget must come before
 * drawing another.
 */
#include "hosts/vga/text_renderer.h"

#include <algorithm>

#include "pc/vga_palette.h"

namespace Hosts::Vga {

namespace {

// The line-drawing codes, whose ninth column continues their eighth so that
// horizontal lines join from cell to cell.
bool RepeatsEighthColumn(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

// An empty part must not count: its 0,0 corner would stretch the result to the picture's top left.
Rect Union(Rect a, Rect b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return Rect{left, top, right - left, bottom - top};
}

// Rows and columns count from 1: row 2, column 3 starts at x 9 + 2 * 9 = 27, y 7 + 16 = 23.
Rect CellRect(int row, int column) {
  return Rect{BorderWidth + (column - 1) * CellWidth, BorderHeight + (row - 1) * CellHeight, CellWidth,
              CellHeight};
}

}  // namespace

std::uint32_t PixelOf(int pcColor) {
  const Pc::Rgb rgb = Pc::VgaColor(pcColor);
  return 0xFF000000u | static_cast<std::uint32_t>(rgb.red) << 16 | static_cast<std::uint32_t>(rgb.green) << 8 |
         static_cast<std::uint32_t>(rgb.blue);
}

CursorLines EmulatedCursorLines(int startLine, int stopLine) {
  if (startLine > stopLine || startLine < 0) return CursorLines{};
  if (stopLine >= 8) return CursorLines{startLine, std::min(stopLine, CellHeight - 1)};
  if (stopLine == startLine + 1 && stopLine == 7) return CursorLines{CellHeight - 2, CellHeight - 1};
  return CursorLines{2 * startLine, 2 * stopLine + 1};
}

VirtualPixel VirtualPixelAt(int pictureX, int pictureY) {
  const int x = std::clamp(pictureX - BorderWidth, 0, ScreenWidth - 1);
  const int y = std::clamp(pictureY - BorderHeight, 0, ScreenHeight - 1);
  // A cell is 9x16 pixels here and 8x8 virtual pixels to the driver.
  const int column = x / CellWidth;
  const int row = y / CellHeight;
  const int cellsPixel = Pc::MouseDriver::PixelsPerCell;
  // Nine picture columns share eight virtual ones: columns 0 and 1 of a cell both give 0, column 8
  // gives 64 / 9 = 7. Two lines share each virtual line.
  return VirtualPixel{column * cellsPixel + (x % CellWidth) * cellsPixel / CellWidth,
                      row * cellsPixel + (y % CellHeight) * cellsPixel / CellHeight};
}

// The font is copied, so the caller's need not outlive the renderer.
TextRenderer::TextRenderer(const Font& cellFont)
    : font(cellFont), colors(static_cast<std::size_t>(PictureWidth * PictureHeight), 0) {}

std::vector<std::uint32_t> TextRenderer::Pixels() const {
  std::vector<std::uint32_t> pixels(colors.size());
  std::transform(colors.begin(), colors.end(), pixels.begin(), [](std::uint8_t color) { return PixelOf(color); });
  return pixels;
}

Rect TextRenderer::Draw(const Pc::TextScreen& screen, const std::optional<Pc::TextPointer>& pointer,
                        bool cursorOn) {
  Rect changed;
  rowChanges.fill(Rect{});
  const bool everything = !drawnEverything;
  drawnEverything = true;
  if (everything || screen.BorderColor() != bandColor) {
    DrawBand(screen.BorderColor());
    changed = Rect{0, 0, PictureWidth, PictureHeight};
  }
  const auto refresh = [&](int row, int column, const DrawnCell& look, bool always) {
    const Rect part = Refresh(row, column, look, always);
    if (part.Empty()) return;
    changed = Union(changed, part);
    Rect& rowChange = rowChanges[static_cast<std::size_t>(row - 1)];
    rowChange = Union(rowChange, part);
  };
  const Pc::CursorState& cursor = screen.Cursor();
  const CursorLines cursorLines = EmulatedCursorLines(cursor.startLine, cursor.stopLine);
  std::optional<std::pair<int, int>> pointerAt;
  if (pointer) pointerAt = std::make_pair(pointer->row, pointer->column);
  std::optional<std::pair<int, int>> cursorAt;
  if (cursor.visible && cursorOn) cursorAt = std::make_pair(cursor.row, cursor.column);
  const auto lookAt = [&](int row, int column) {
    DrawnCell look{screen.At(row, column), CursorLines{}};
    // An absent pointer or cursor equals no place, so these tests need no check of their own.
    if (pointerAt == std::make_pair(row, column)) look.cell = pointer->shown;
    if (cursorAt == std::make_pair(row, column)) look.cursor = cursorLines;
    return look;
  };
  if (everything || screen.ChangedSince(drawnMark)) {
    for (int row = 1; row <= Pc::TextScreen::Rows; ++row) {
      for (int column = 1; column <= Pc::TextScreen::Columns; ++column) {
        if (!everything && !screen.CellChangedSince(row, column, drawnMark)) continue;
        // A first drawing can't rely on the comparison: a cell may equal its untouched entry in
        // drawn though its pixels were never painted.
        refresh(row, column, lookAt(row, column), everything);
      }
    }
  }
  // The cells the pointer and the cursor leave and reach.
  for (const auto& at : {pointerDrawnAt, pointerAt, cursorDrawnAt, cursorAt}) {
    // The screen's marks needn't tell of these moves. A cell met twice, here or in the loop above,
    // matches its stored look the second time and costs nothing.
    if (at) refresh(at->first, at->second, lookAt(at->first, at->second), false);
  }
  changedRows.clear();
  // Cells never reach into the band, so only a band repaint gives this rectangle.
  if (changed == Rect{0, 0, PictureWidth, PictureHeight}) {
    changedRows.push_back(changed);
  } else {
    for (const Rect& rowChange : rowChanges) {
      if (!rowChange.Empty()) changedRows.push_back(rowChange);
    }
  }
  drawnMark = screen.Mark();
  pointerDrawnAt = pointerAt;
  cursorDrawnAt = cursorAt;
  return changed;
}

Rect TextRenderer::Refresh(int row, int column, const DrawnCell& look, bool always) {
  DrawnCell& before = drawn[static_cast<std::size_t>((row - 1) * Pc::TextScreen::Columns + column - 1)];
  if (!always && look == before) return Rect{};
  before = look;
  DrawCell(row, column, look);
  return CellRect(row, column);
}

void TextRenderer::DrawCell(int row, int column, const DrawnCell& look) {
  const Rect at = CellRect(row, column);
  const auto foreground = static_cast<std::uint8_t>(look.cell.Foreground());
  const auto background = static_cast<std::uint8_t>(look.cell.Background());
  const std::uint8_t code = look.cell.character;
  for (int line = 0; line < CellHeight; ++line) {
    std::uint8_t* out = &colors[static_cast<std::size_t>((at.y + line) * PictureWidth + at.x)];
    // Without a cursor the lines are 0 to -1, which no line meets.
    if (line >= look.cursor.top && line <= look.cursor.bottom) {
      std::fill(out, out + CellWidth, foreground);
      continue;
    }
    for (int x = 0; x < Font::Width; ++x) out[x] = font.PixelSet(code, x, line) ? foreground : background;
    out[Font::Width] = RepeatsEighthColumn(code) ? out[Font::Width - 1] : background;
  }
}

void TextRenderer::DrawBand(int color) {
  bandColor = color;
  const auto pixel = static_cast<std::uint8_t>(color);
  for (int y = 0; y < PictureHeight; ++y) {
    std::uint8_t* line = &colors[static_cast<std::size_t>(y * PictureWidth)];
    if (y < BorderHeight || y >= BorderHeight + ScreenHeight) {
      std::fill(line, line + PictureWidth, pixel);
    } else {
      std::fill(line, line + BorderWidth, pixel);
      std::fill(line + BorderWidth + ScreenWidth, line + PictureWidth, pixel);
    }
  }
}

// A new renderer has drawn nothing yet, so its first Draw covers the whole picture.
std::vector<std::uint32_t> RenderScreen(const Font& font, const Pc::TextScreen& screen,
                                        const std::optional<Pc::TextPointer>& pointer, bool cursorOn) {
  TextRenderer renderer(font);
  renderer.Draw(screen, pointer, cursorOn);
  return renderer.Pixels();
}

}  // namespace Hosts::Vga
