/*
 * Draws the PC's text screen on the terminal incrementally. Paint asks the screen what changed
 * since the mark it last painted and hands those cells to a sink, either ncurses' window or the
 * program's own byte writer, which the constructor chooses by the terminal's capabilities. On too
 * small a terminal PaintNotice draws a message through ncurses instead, and leaving it forces a
 * full redraw. Cursor visibility and shape are cached as optionals, where empty means unknown;
 * ForgetTerminal empties them and requests a full redraw.
 */
#include "hosts/terminal/screen_painter.h"

#include <curses.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/terminal/narrow_glyphs.h"
#include "hosts/terminal/terminal_colors.h"
#include "hosts/terminal_control/terminal_restore.h"
#include "pc/cp437.h"

namespace Hosts {

namespace {

// The ACS_ names read a table that ncurses fills when it starts, so the values cannot be kept in a
// constant table.
chtype AcsCharacter(AcsGlyph glyph) {
  switch (glyph) {
    case AcsGlyph::VerticalLine: return ACS_VLINE;
    case AcsGlyph::HorizontalLine: return ACS_HLINE;
    case AcsGlyph::UpperLeftCorner: return ACS_ULCORNER;
    case AcsGlyph::UpperRightCorner: return ACS_URCORNER;
    case AcsGlyph::LowerLeftCorner: return ACS_LLCORNER;
    case AcsGlyph::LowerRightCorner: return ACS_LRCORNER;
    case AcsGlyph::LeftTee: return ACS_LTEE;
    case AcsGlyph::RightTee: return ACS_RTEE;
    case AcsGlyph::TopTee: return ACS_TTEE;
    case AcsGlyph::BottomTee: return ACS_BTEE;
    case AcsGlyph::Cross: return ACS_PLUS;
    case AcsGlyph::Checkerboard: return ACS_CKBOARD;
    case AcsGlyph::Block: return ACS_BLOCK;
    case AcsGlyph::Diamond: return ACS_DIAMOND;
    case AcsGlyph::Bullet: return ACS_BULLET;
    case AcsGlyph::Degree: return ACS_DEGREE;
    case AcsGlyph::PlusMinus: return ACS_PLMINUS;
    case AcsGlyph::LessEqual: return ACS_LEQUAL;
    case AcsGlyph::GreaterEqual: return ACS_GEQUAL;
    case AcsGlyph::Pi: return ACS_PI;
    case AcsGlyph::Sterling: return ACS_STERLING;
    case AcsGlyph::UpArrow: return ACS_UARROW;
    case AcsGlyph::DownArrow: return ACS_DARROW;
    case AcsGlyph::LeftArrow: return ACS_LARROW;
    case AcsGlyph::RightArrow: return ACS_RARROW;
    case AcsGlyph::None: break;
  }
  return ' ';
}

// Whether the locale's character set has a character, so that the
// terminal, which uses the same set, can show it.
bool LocaleHas(wchar_t character) {
  // A character the locale cannot encode makes wcrtomb return (size_t)-1; the zeroed state makes
  // each test independent of the one before.
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, character, &state) != static_cast<std::size_t>(-1);
}

attr_t AttributesOf(const CellLook& look) {
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.reverse) attributes |= A_REVERSE;
  return attributes;
}

// The notice's words, wrapped to the terminal's width.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  // Words are added while they fit, counting 1 for the joining space. A word wider than the width
  // still gets a line to itself, uncut, because the check is skipped when the line is empty.
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// Paint drives a sink in a fixed order: Begin if a full redraw is due, Border if it changed, the
// changed cells, then Show once.
struct ScreenPainter::Sink {
  virtual ~Sink() = default;
  // Everything is to be drawn anew, on a terminal of the layout's size, in
  // the border's colour.
  virtual void Begin(const ScreenLayout& layout, int borderColor) = 0;
  virtual void Border(const ScreenLayout& layout, int borderColor) = 0;
  virtual void Cell(TerminalCell at, Pc::Cell cell) = 0;
  // Shows what was drawn, the cursor at its cell if it shows.
  virtual void Show(const std::optional<TerminalCell>& cursor) = 0;
  // The notice was drawn through ncurses, over whatever was there.
  virtual void Overdrawn() {}
};

struct ScreenPainter::CursesSink final : Sink {
  explicit CursesSink(const ScreenPainter& owner) : painter(owner) {}

  void Begin(const ScreenLayout&, int) override {}
  void Border(const ScreenLayout& layout, int borderColor) override {
    const int pair = BorderPair(borderColor, painter.session.Capabilities().colorMode);
    cchar_t blank{};
    const wchar_t space[] = {L' ', L'\0'};
    setcchar(&blank, space, A_NORMAL, static_cast<short>(pair), nullptr);
    for (const TerminalSpan& span : layout.BorderSpans()) mvhline_set(span.y, span.x, &blank, span.length);
  }
  void Cell(TerminalCell at, Pc::Cell cell) override {
    const CellLook look = LookOf(cell.attribute, painter.session.Capabilities().colorMode);
    // A blank look swaps the character for a space, so the text is hidden without relying on the
    // colours.
    const Glyph& glyph = painter.glyphs[look.blank ? ' ' : cell.character];
    if (glyph.wide) {
      cchar_t shown{};
      const wchar_t text[] = {glyph.character, L'\0'};
      setcchar(&shown, text, AttributesOf(look), static_cast<short>(look.pair), nullptr);
      mvadd_wch(at.y, at.x, &shown);
    } else {
      mvaddch(at.y, at.x,
              static_cast<chtype>(glyph.narrow | AttributesOf(look) | static_cast<attr_t>(COLOR_PAIR(look.pair))));
    }
  }
  void Show(const std::optional<TerminalCell>& cursor) override {
    // doupdate leaves the terminal's cursor where the window's cursor is, so the move has to come
    // before the refresh.
    if (cursor) wmove(stdscr, cursor->y, cursor->x);
    wnoutrefresh(stdscr);
    doupdate();
  }

  const ScreenPainter& painter;
};

struct ScreenPainter::WriterSink final : Sink {
  WriterSink(const ScreenPainter& painter, bool directColor)
      : penMode(PenMode(painter.session.Capabilities().colorMode, directColor)),
        writer(PenParametersFor(painter.session.Capabilities().colorMode, directColor),
               painter.session.Capabilities().backColorErase) {
    // Encodes the 256 characters once, so that Cell just looks them up. This reads painter.glyphs,
    // which must already be filled with a wide character in each entry; that holds because this
    // sink is chosen only when unicode is set.
    for (int code = 0; code < 256; ++code) {
      glyphBytes[code] = Pc::Utf8Of(static_cast<char32_t>(painter.glyphs[code].character));
    }
  }

  void Begin(const ScreenLayout& layout, int borderColor) override {
    // What ncurses still holds (its start, a clear after a resize) goes
    // out before the writer's bytes, and its window counts as shown, so
    // that reading a key does not draw it over the writer's cells.
    wnoutrefresh(stdscr);
    doupdate();
    writer.Resize(layout.TerminalRows(), layout.TerminalColumns());
    writer.ClearAll(BorderPen(borderColor, penMode));
  }
  void Border(const ScreenLayout& layout, int borderColor) override {
    const Pen pen = BorderPen(borderColor, penMode);
    for (const TerminalSpan& span : layout.BorderSpans()) writer.Fill(span.y, span.x, span.length, pen);
  }
  void Cell(TerminalCell at, Pc::Cell cell) override {
    writer.Put(at.y, at.x, glyphBytes[cell.character], PenOf(cell.attribute, penMode));
  }
  void Show(const std::optional<TerminalCell>& cursor) override {
    std::optional<std::pair<int, int>> place;
    if (cursor) place = std::make_pair(cursor->y, cursor->x);
    TerminalRestore::WriteToTerminal(writer.Flush(place));
  }
  // ncurses has not seen what the writer drew.
  void Overdrawn() override { clearok(curscr, TRUE); }

  // Fixed when the sink is built, so a change to direct colour needs a new sink, as
  // TakeDirectColor makes.
  ColorMode penMode;
  CellWriter writer;
  std::array<std::string, 256> glyphBytes;  // UTF-8
};

ScreenPainter::ScreenPainter(const TerminalSession& terminalSession) : session(terminalSession) {
  const bool unicode = session.Capabilities().unicode;
  for (int code = 0; code < 256; ++code) {
    Glyph& glyph = glyphs[code];
    const auto character = static_cast<wchar_t>(Pc::Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    // Without unicode the glyphs can be mixed: a code the locale can encode stays wide, and the
    // rest get an ACS symbol or ASCII.
    if (unicode || LocaleHas(character)) {
      glyph.character = character;
      continue;
    }
    const NarrowGlyph narrow = Cp437ToNarrow(static_cast<std::uint8_t>(code));
    glyph.wide = false;
    glyph.narrow = narrow.acs != AcsGlyph::None ? AcsCharacter(narrow.acs)
                                                : static_cast<chtype>(static_cast<unsigned char>(narrow.ascii));
  }
  const TerminalCapabilities& capabilities = session.Capabilities();
  // The sink comes last, since WriterSink copies the glyphs. The byte writer needs all three
  // conditions; otherwise ncurses does the drawing.
  if (unicode && capabilities.ansi && capabilities.colorMode != ColorMode::None) {
    sink = std::make_unique<WriterSink>(*this, capabilities.directColor);
  } else {
    sink = std::make_unique<CursesSink>(*this);
  }
}

// Defined here because destroying the unique_ptr needs the complete Sink type, which the header
// only declares.
ScreenPainter::~ScreenPainter() = default;

void ScreenPainter::TakeDirectColor() {
  // Ignored while the ncurses sink is in use, or when the session does not report direct colour.
  // The new sink has drawn nothing yet, hence the ForgetTerminal below.
  if (!dynamic_cast<WriterSink*>(sink.get()) || !session.Capabilities().directColor) return;
  sink = std::make_unique<WriterSink>(*this, true);
  ForgetTerminal();
}

void ScreenPainter::ForgetTerminal() {
  drawEverything = true;
  // Empty differs from false: either value then counts as a change, so the next SetCursorShown
  // reaches curs_set.
  cursorShown.reset();
  cursorShapeSent.reset();
}

void ScreenPainter::Paint(const Pc::Machine& machine, const ScreenLayout& layout) {
  const Pc::TextScreen& screen = machine.screen;
  if (!layout.Fits()) {
    PaintNotice(layout);
    shownMark = screen.Mark();
    return;
  }
  if (showingNotice || drawEverything) {
    showingNotice = false;
    drawEverything = false;
    // Back to the mark's starting value, so that the tests below treat the screen as wholly
    // changed. The old pointer position is dropped, since that cell is redrawn anyway.
    shownMark = 0;
    pointerDrawnAt.reset();
    sink->Begin(layout, screen.BorderColor());
  }
  // Hidden before the cells change under it.
  const std::optional<TerminalCell> cursorAt = CursorCell(screen, layout);
  if (!cursorAt) SetCursorShown(false);
  if (screen.BorderChangedSince(shownMark)) sink->Border(layout, screen.BorderColor());

  const std::optional<Pc::TextPointer> pointer = machine.mouse.PointerOn(screen);
  std::optional<PcCell> pointerAt;
  if (pointer) pointerAt = PcCell{pointer->row, pointer->column};
  for (int row = 1; row <= Pc::TextScreen::Rows; ++row) {
    for (int column = 1; column <= Pc::TextScreen::Columns; ++column) {
      const PcCell cell{row, column};
      const bool underPointer = pointerAt == cell;
      // A moved pointer affects two cells even if the text did not change. Going from column 10 to
      // 11 of row 5, cell (5, 10) is redrawn with its own contents and (5, 11) with the pointer's.
      const bool pointerMoved = pointerAt != pointerDrawnAt && (underPointer || pointerDrawnAt == cell);
      if (!screen.CellChangedSince(row, column, shownMark) && !pointerMoved) continue;
      const auto at = layout.TerminalCellOf(cell);
      if (!at) continue;
      sink->Cell(*at, underPointer ? pointer->shown : screen.At(row, column));
    }
  }
  pointerDrawnAt = pointerAt;
  shownMark = screen.Mark();
  sink->Show(cursorAt);
  // Shown only now, in its new shape and place.
  if (cursorAt) {
    SetCursorShape(screen.Cursor());
    SetCursorShown(true);
  }
}

void ScreenPainter::PaintNotice(const ScreenLayout& layout) {
  if (!showingNotice) {
    showingNotice = true;
    // Told before the drawing below, so that the coming doupdate repaints the whole terminal if
    // the writer's cells are on it.
    sink->Overdrawn();
    const ColorMode mode = session.Capabilities().colorMode;
    const CellLook look = LookOf(Pc::MakeAttribute(7, 0), mode);
    // werase fills with the background set here, which gives the blank area the notice's colours.
    // The background goes back to a plain space after the text, so that later ncurses drawing does
    // not inherit them.
    wbkgdset(stdscr, ' ' | COLOR_PAIR(look.pair));
    werase(stdscr);
    const std::string text = "Zifferon needs a terminal of at least 80x24 (this one is " +
                             std::to_string(layout.ReportedColumns()) + "x" +
                             std::to_string(layout.ReportedRows()) + ").";
    const std::vector<std::string> lines = WrapWords(text, layout.TerminalColumns());
    const int top = std::max(0, (layout.TerminalRows() - static_cast<int>(lines.size())) / 2);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int left = std::max(0, (layout.TerminalColumns() - static_cast<int>(lines[i].size())) / 2);
      // Cut at the terminal's width, for a word WrapWords left too long.
      mvaddnstr(top + static_cast<int>(i), left, lines[i].c_str(), layout.TerminalColumns());
    }
    wbkgdset(stdscr, ' ');
    SetCursorShown(false);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

std::optional<TerminalCell> ScreenPainter::CursorCell(const Pc::TextScreen& screen,
                                                      const ScreenLayout& layout) {
  const Pc::CursorState& cursor = screen.Cursor();
  if (!cursor.visible) return std::nullopt;
  // A visible cursor on an omitted row 24 also yields nothing, so Paint hides it.
  return layout.TerminalCellOf(PcCell{cursor.row, cursor.column});
}

void ScreenPainter::SetCursorShown(bool show) {
  if (cursorShown == show) return;
  // ncurses skips a change to what it believes is already so; after a
  // stop that belief can be wrong, so the capability then goes out directly.
  // curs_set sends at once, outside the updates.
  const int wanted = show ? 1 : 0;
  // curs_set returns the previous setting, so a result equal to the wanted one means ncurses saw
  // no change. Its error value -1 matches neither 0 nor 1, so a terminal that cannot change its
  // cursor gets nothing extra.
  if (curs_set(wanted) == wanted && !cursorShown.has_value()) {
    const char* capability = tigetstr(show ? "cnorm" : "civis");
    // tigetstr returns null for a capability the terminal lacks and (char*)-1 for a name that is
    // not a string capability.
    if (capability != nullptr && capability != reinterpret_cast<char*>(-1)) {
      TerminalRestore::WriteToTerminal(capability);
    }
  }
  cursorShown = show;
}

void ScreenPainter::SetCursorShape(const Pc::CursorState& cursor) {
  const CursorShape shape = CursorShapeOf(cursor.startLine, cursor.stopLine);
  // Compared after the conversion, so two line ranges that map to one shape send no bytes.
  if (cursorShapeSent == shape) return;
  // Straight to the terminal: ncurses has flushed, and its own putp output
  // does not keep its place among the updates.
  TerminalRestore::WriteToTerminal(session.CursorStyleBytes(shape));
  cursorShapeSent = shape;
}

}  // namespace Hosts
