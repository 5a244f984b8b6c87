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
//     it is no click, nor is its release; the buttons held; one change of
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

class InputQueue;

// When a presentation happens.
enum class ShowMoment {
  Waiting,  // the game begins to wait for input: the screen as the player is to answer it
  StillWaiting,  // the game still waits: a blink, a resize, a moved pointer
  Working,  // a frame while the game works (the computer's search)
  Tone,  // a tone was queued: a moment the player should see
};

// How long a sleep may last: until input arrives, or the time, or (for a
// host that draws the cursor's blink itself) the blink. Times are on the
// host's own clock, and the same as time-outs from now in whole
// milliseconds, rounded up so that the time has passed when the sleep ends
// (-1: no limit).
struct Wake {
  // The game waits for input (and not for the time alone): a host whose
  // input is a script hands over its next input now.
  bool forInput = false;
  double atSeconds = -1;
  int timeoutMs = -1;
  double blinkSeconds = -1;  // -1 while the cursor is hidden, or the host does not draw it
  int blinkTimeoutMs = -1;
  // The earlier of the two, for a host that wakes for both.
  int EarliestTimeoutMs() const {
    if (timeoutMs < 0) return blinkTimeoutMs;
    if (blinkTimeoutMs < 0) return timeoutMs;
    return timeoutMs < blinkTimeoutMs ? timeoutMs : blinkTimeoutMs;
  }
  double EarliestSeconds() const {
    if (atSeconds < 0) return blinkSeconds;
    if (blinkSeconds < 0) return atSeconds;
    return atSeconds < blinkSeconds ? atSeconds : blinkSeconds;
  }
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows the machine's screen: the cells changed since this host last
  // showed them (TextScreen's change marks), the cursor, the border, the
  // pointer. The machine calls it once a frame while something changed,
  // and whenever the game begins to wait.
  virtual void Present(ShowMoment moment) = 0;
  // Puts what has arrived into the queue, without blocking. A host whose
  // input reaches the queue as its system calls it back (the page), or
  // whose input never waits (a script), needs none.
  virtual void Collect(InputQueue& queue) { static_cast<void>(queue); }
  // Blocks, never spinning (poll, a condition variable, SDL_WaitEvent),
  // until input has arrived or the wake's time has come.
  virtual void Sleep(const Wake& wake) = 0;

  virtual double MonotonicSeconds() = 0;
  virtual WallClockTime LocalTime() = 0;
  // The console's standard beep when no speaker can sound it.
  virtual void Bell() = 0;
  // The game wrote the keyboard's shift-flag byte; a host that can set the
  // real lock lights does so.
  virtual void ShiftFlagsWritten(std::uint8_t flags) { static_cast<void>(flags); }

  // The host's frame: how often it shows the screen while the game works.
  virtual double FrameSeconds() const { return 1.0 / 60; }
  // Whether the host draws the cursor's blink itself (and so must wake for
  // it); a terminal's or a page's cursor blinks by itself.
  virtual bool DrawsCursorBlink() const { return false; }
  // A time of the host's own by which its sleep must end even without
  // input (a terminal's unfinished escape sequence); negative: none.
  virtual double DeadlineSeconds() { return -1; }
};

}  // namespace Pc
