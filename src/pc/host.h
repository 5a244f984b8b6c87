// What a host is to the stand-in PC, and the rules every host keeps.
//
// The game (src/app, screen, input, game, computer) runs on the stand-in PC
// (pc/machine.h) and sees no host. Of the game only the console services
// (screen/console.cpp) reach one, through Machine::host: for the waits, the
// clock, the bell and the lock toggles. A host presents the machine to a
// player: it shows the PC's screen, turns the player's input into the PC's,
// keeps the time and blocks while the game waits.
//
// The hosts, each a library of its own in a folder of src/hosts:
//   - terminal: a text terminal, through ncursesw; the bytes a terminal
//     sends are decoded by terminal_input and the terminal is given back by
//     terminal_control, for every host that takes a terminal over;
//   - window: a window of its own through SDL2 (sdl loads it at run time),
//     the VGA's picture drawn by vga;
//   - web: the page, in WebAssembly, drawn by vga, around it the page's
//     script (web/);
//   - lines: the screen as lines of text, for screen readers, saying what
//     speech finds changed (the page says the same);
//   - headless: no screen and no player: a script of input, for the tests
//     and for the game that becomes the icon; its script sets the mouse
//     driver's state itself, as a test wants it, past Pc::PointerInput;
//   - sound: no Host but a companion to one: the speaker's queue made heard
//     through SDL2's audio (the page plays the tones itself).
// An entry point (src/main.cpp, src/web_main.cpp) makes one the machine's
// host and runs the program; only the entry points (and the build's tools
// in tools/, which draw the icons from a game played headless) include both
// the game and the hosts.
//
// What a host reports to the PC, raw, as the player acts:
//   - keys: Keyboard::Push, as BIOS (character, scan code) pairs, made with
//     the PC's tables (pc/keystrokes.h, pc/scan_codes.h) from the key's
//     place and the game's Num Lock (Keyboard::NumLockOn), Shift on the
//     keypad included (KeypadKeystroke). A host whose keyboard is the PC's
//     own (the window) gives it the presses of the lock keys as well
//     (Keyboard::PressToggleKey); one that sees only what another
//     keyboard typed (a terminal's, a browser's) leaves the flags as the
//     game wrote them;
//   - the pointer: where the real pointer is, in virtual pixels of the
//     80x25 cells (or, for a mouse that reports movement, how far it moved),
//     and which buttons are held, to Pc::PointerInput (pc/pointer_input.h)
//     as often as the system tells them, a focus loss as every button let
//     go; at each take the host hands the reports on with GiveTo;
//   - a resize or a lost picture: TextScreen::MarkAllChanged, so that the
//     next showing draws everything.
// What the PC decides from that, and no host again:
//   - what the mouse driver shows (Pc::PointerInput): the pointer held
//     inside the driver's window; a press while the real pointer is outside
//     it is no click, nor is its release, but while the game waits for any
//     click (MouseDriver::PressAnywhereClicks); the buttons held; one change of
//     the buttons handed over per take, so that a press and its release
//     reported together are both seen;
//   - how long a wait may sleep while the host blinks the cursor (its
//     time-out in whole milliseconds: WaitLimitSeconds and TimeoutMs in
//     pc/wait_time.h);
//   - when the speaker's tones play (Speaker, by the PC's clock).
// What a host reads from the PC to present it, showing only what changed:
//   - the screen's changed cells: TextScreen::CellChanged and At, then
//     ClearChanges once shown; a showing writes those cells and no others
//     (all of them after MarkAllChanged);
//   - the cursor: TextScreen::Cursor (place, visibility, scan lines 0-7);
//   - the border (overscan) colour: TextScreen::BorderColor, BorderChanged;
//   - the pointer: MouseDriver::PointerOn (its cell and how the cell shows),
//     nothing while it is hidden;
//   - the speaker's queue (the sound host, the page);
//   - the lock toggles the game writes, through ShiftFlagsWritten below.
// Colours are the VGA's (pc/vga_palette.h), characters code page 437
// (pc/cp437.h), time the PC's clock (pc/clock.h).
//
// A host becomes the machine's host by setting Machine::host for its
// lifetime, and gives back what it took (the terminal as it was found, the
// window closed) on every way out, an exception's too.
//
// A new host goes into a folder of its own, src/hosts/<name>: a class
// derived from Host built as the library zifferon_<name> (CMakeLists.txt,
// behind an option ZIFFERON_<NAME>, or with the host whose libraries it
// needs, as lines with the terminal), chosen by an entry point, its tests
// in tests/hosts/<name> (tests/CMakeLists.txt names the host folders it
// builds). It may use the PC and the hosts' shared parts (vga,
// terminal_input, terminal_control, speech, sdl), never the game
// (tests/layering.cmake checks). The headless host is the smallest one to
// start from; the terminal host shows how the pointer is reported.
#pragma once

#include <cstdint>

#include "pc/clock.h"

namespace Pc {

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen as it stands, then blocks (never spinning: poll, a
  // condition variable, SDL_WaitEvent) until new input has been put into
  // the keyboard buffer or the mouse driver (a key, a move, a button).
  virtual void WaitForInput() = 0;
  // Shows the screen as it stands, without waiting.
  virtual void ShowScreen() = 0;
  // Blocks until MonotonicSeconds() reaches the given time; input that
  // arrives meanwhile is taken in, and what the game drew is shown. The
  // processor (pc/processor.h) pays its work's time through it a frame at a
  // time, so a host shows the screen at its frame rate while the game works.
  virtual void WaitUntil(double monotonicSeconds) = 0;
  virtual double MonotonicSeconds() = 0;
  virtual WallClockTime LocalTime() = 0;
  // The console's standard beep when no speaker can sound it.
  virtual void Bell() = 0;
  // The game wrote the keyboard's shift-flag byte; a host that can set the
  // real lock toggles does so.
  virtual void ShiftFlagsWritten(std::uint8_t flags) = 0;
  // Before the type-ahead is thrown away (every wait of the game begins so):
  // takes in, without waiting, the input that has arrived but not been
  // taken yet, so that a key typed while the game was busy goes too, and the
  // mouse's buttons are as they are now. Every host whose input waits
  // outside the machine (a terminal's bytes, SDL's event queue, the page's
  // events) takes it in here; only one whose input never waits (the
  // headless host's script) does nothing.
  virtual void TakeWaitingInput() {}
};

}  // namespace Pc
