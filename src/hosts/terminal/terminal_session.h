// The terminal from the program's start to its end: finding out what it
// can do, putting it into the program's modes with ncurses, following its
// size, and giving it back.
#pragma once

#include <string>

#include "hosts/terminal/cursor_style.h"
#include "hosts/terminal_input/input_decoder.h"
#include "hosts/terminal_input/key_table.h"
#include "hosts/terminal/screen_layout.h"
#include "hosts/terminal/terminal_colors.h"

struct screen;

namespace Hosts {

struct TerminalCapabilities {
  ColorMode colorMode = ColorMode::None;
  bool unicode = false;  // the locale is UTF-8
  // The terminal takes 24-bit colour: COLORTERM says so, or the terminfo
  // flags RGB or Tc, or the terminal itself when asked.
  bool directColor = false;
  // Cursor moves and SGR are ECMA-48's, so that the painter may write the
  // cells itself; erases take the background in force (bce).
  bool ansi = false;
  bool backColorErase = false;
  bool mouse = false;  // the terminal reports the mouse
  bool cursorStyle = false;  // DECSCUSR can set the cursor's shape
};

class TerminalSession {
 public:
  // Throws TerminalError, having written nothing, when the terminal cannot
  // show the screen. Must be made after the signal handlers are in place.
  TerminalSession();
  ~TerminalSession();  // endwin and the modes ncurses does not know about
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  const TerminalCapabilities& Capabilities() const { return capabilities; }
  // The sequences of this terminal's keys: the common forms and those of
  // its description.
  const KeyMap& Keys() const { return keys; }
  // The terminal's whole size, and the part of it drawn on.
  ScreenLayout Layout() const;

  // The window changed size: tells ncurses the part drawn on.
  void FollowWindowSize();
  // Back from a stop: the terminal's contents are unknown.
  void Reentered();

  std::string CursorStyleBytes(CursorShape shape) const;

  // The terminal's answers to the question put at the start, whether it
  // takes 24-bit colour; true when they show that it does, and the screen
  // is to be drawn again in the exact colours. Answers that come after the
  // device attributes (or after no question) change nothing.
  bool FollowAnswers(const TerminalAnswers& answers);
  // Whether the question was put and its answer is still to come.
  bool AwaitsAnswer() const { return directColorAsked; }

  // Mouse reports on or off. The host asks for them only while the game
  // looks at the mouse, so that the rest of the time (and for the whole run
  // once the player has declined the mouse) the terminal's own mouse, text
  // selection included, works as usual. Writes only on a change.
  void SetMouseReporting(bool on);

 private:
  TerminalCapabilities capabilities;
  KeyMap keys;
  std::string cursorStyleFormat;  // Ss, or DECSCUSR itself
  std::string leaveModes;  // what endwin leaves on: mouse motion, cursor style
  std::string mouseOn;  // the report modes, when the terminal has a mouse
  bool mouseReporting = false;
  bool directColorAsked = false;  // and not yet answered
  std::string clearOnLeaving;  // "" where the terminal has a screen of the user's to go back to
  screen* ncursesScreen = nullptr;
  int reportedRows = 0;  // the terminal's whole size
  int reportedColumns = 0;
};

}  // namespace Hosts
