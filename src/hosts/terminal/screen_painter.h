// Copies the PC's screen onto the terminal through ncurses: the cells that
// changed, the overscan border, the mouse pointer and the cursor.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "hosts/terminal/cell_writer.h"
#include "hosts/terminal/screen_layout.h"
#include "hosts/terminal/terminal_session.h"
#include "pc/machine.h"

namespace Hosts {

class ScreenPainter {
 public:
  // After ncurses has started: the glyphs depend on the terminal's
  // alternate character set.
  explicit ScreenPainter(const TerminalSession& session);

  // Updates the terminal to show the machine's screen: what changed since
  // the last Paint. Flushes the output.
  void Paint(const Pc::Machine& machine, const ScreenLayout& layout);
  // The terminal's contents and cursor state are unknown (resized, back
  // from a stop): the next Paint draws everything.
  void ForgetTerminal();
  // The session found that the terminal takes 24-bit colour: the next
  // Paint draws everything in the exact colours.
  void TakeDirectColor();

  bool ShowingNotice() const { return showingNotice; }

 private:
  struct Glyph {
    bool wide = true;
    wchar_t character = L' ';  // when wide
    unsigned int narrow = ' ';  // a chtype: ACS or ASCII
  };

  void PaintNotice(const ScreenLayout& layout);
  void PaintBorder(const Pc::TextScreen& screen, const ScreenLayout& layout);
  void PaintCell(TerminalCell at, Pc::Cell cell);
  static std::optional<TerminalCell> CursorCell(const Pc::TextScreen& screen, const ScreenLayout& layout);
  void SetCursorShown(bool show);
  void SetCursorShape(const Pc::CursorState& cursor);

  const TerminalSession& session;
  ColorMode penMode;  // the writer's
  std::array<Glyph, 256> glyphs{};
  // On a colour terminal with ECMA-48 sequences and UTF-8 the painter
  // writes the cells itself, in fewer bytes than ncurses' updates; else
  // ncurses draws them.
  std::optional<CellWriter> writer;
  std::array<std::string, 256> glyphBytes;  // UTF-8, for the writer
  bool drawEverything = true;
  Pc::TextScreen::ChangeMark shownMark = 0;  // the screen as last painted
  bool showingNotice = false;
  std::optional<PcCell> pointerDrawnAt;
  std::optional<bool> cursorShown;  // as far as the terminal is known
  std::optional<CursorShape> cursorShapeSent;
};

}  // namespace Hosts
