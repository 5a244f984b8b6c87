// Copies the PC's screen onto the terminal through ncurses: the cells that
// changed, the overscan border, the mouse pointer and the cursor.
#pragma once

#include <array>
#include <memory>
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
  ~ScreenPainter();
  ScreenPainter(const ScreenPainter&) = delete;
  ScreenPainter& operator=(const ScreenPainter&) = delete;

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

  // Where the cells go, one of two kinds: ncurses' window, or, on a colour
  // terminal with ECMA-48 sequences and UTF-8, the cell writer's bytes of
  // its own, fewer than ncurses' updates.
  struct Sink;
  struct CursesSink;
  struct WriterSink;

  void PaintNotice(const ScreenLayout& layout);
  static std::optional<TerminalCell> CursorCell(const Pc::TextScreen& screen, const ScreenLayout& layout);
  void SetCursorShown(bool show);
  void SetCursorShape(const Pc::CursorState& cursor);

  const TerminalSession& session;
  std::array<Glyph, 256> glyphs{};
  std::unique_ptr<Sink> sink;
  bool drawEverything = true;
  Pc::TextScreen::ChangeMark shownMark = 0;  // the screen as last painted
  bool showingNotice = false;
  std::optional<PcCell> pointerDrawnAt;
  std::optional<bool> cursorShown;  // as far as the terminal is known
  std::optional<CursorShape> cursorShapeSent;
};

}  // namespace Hosts
