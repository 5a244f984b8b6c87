// What a host is to the stand-in PC, all of it: what it is given, what it
// gives, and the rules every host keeps.
//
// The game (src/app, screen, input, game, computer) runs on the stand-in PC
// (pc/machine.h) and sees no host. Its waits, its clocks, its bell and its
// lock toggles go to the machine (through screen/console.cpp), and the
// machine holds the one wait: it shows what changed, takes what has arrived
// and sleeps, calling on its host for each. A host is left with primitives:
//   - Present: show the screen (below: what to read);
//   - Collect: put what has arrived into the machine's input queue
//     (pc/input_queue.h) without blocking;
//   - Sleep: block until input arrives or the Wake's time;
//   - the clocks, the bell, the lock lights, its frame and its deadline.
// The rules of what input means are the machine's, not the host's: the
// order of keys and clicks and one change of the buttons per take, the
// type-ahead's discard, the queue's one limit, the pointer held in the
// driver's window and a press outside it no click but while the game
// waits for any click (MouseDriver::PressAnywhereClicks; pc/pointer_input.h),
// what a key types with the machine's own Shift, Ctrl, Alt and lock
// toggles (pc/keystrokes.h), how long a wait may sleep and when the screen
// is shown (once a frame of the host while something changed, and whenever
// the game begins to wait).
//
// A host's life:
//   - it makes itself the machine's host: machine.host = this, for its
//     lifetime, given back (machine.host = nullptr) in its destructor;
//   - it says whether a mouse driver is installed and finds a mouse:
//     machine.mouse.Install(withMouse); without the call there is no
//     driver, and the game plays with the keyboard alone;
//   - a host that makes the speaker heard sets machine.speaker.audible
//     (the console's beep is then a tone, else Bell) and may follow each
//     tone as it is queued with machine.speaker.SetListener;
//   - it gives back what it took (the terminal as it was found, the window
//     closed) on every way out, an exception's too.
//
// What a host reports, raw, into the queue (Collect, or as its system calls
// it back while it sleeps):
//   - keys: a key of the PC's keyboard by its place with the shift keys it
//     saw held (KeyPressed), the lock keys' presses too; or, where it sees
//     only what another keyboard typed (a terminal's, a browser's system
//     keyboard), the keystroke it typed (Typed, a BIOS pair: character and
//     scan code, pc/keystrokes.h's CharacterKeystroke makes one);
//   - the pointer: where the real one is, in virtual pixels of the 80x25
//     cells (8 to a cell, MouseDriver::CellToPixelX and Y for a cell's
//     middle), or how far a mouse moved, with the buttons held (or the one
//     pressed or let go); a focus loss; LetGo while the player cannot see
//     what a click would do;
//   - Resized: its picture is to be shown again whole (a resize, a lost
//     picture, a terminal come back from a stop);
//   - Ended(status): the player ended the program (a closed window, a gone
//     terminal). A script's host may set the driver's state past the
//     pointer's rules (DriverPosition, DriverButtons).
//
// What a host reads to present the machine, showing only what changed:
//   - the screen (machine.screen, pc/text_screen.h): its cells with At,
//     those changed since the host's own mark with CellChangedSince (the
//     host keeps Mark() as it showed them, 0 at first and after a lost
//     picture: everything), the cursor (Cursor: place, visibility, scan
//     lines 0-7), the border (overscan) colour (BorderColor);
//   - the pointer: machine.mouse.PointerOn(screen), its cell and how the
//     cell shows, nothing while it is hidden; whether the game reads the
//     mouse: machine.mouse.TakeStatusRead, as a wait begins;
//   - the speaker's queue (machine.speaker.Schedule), for a host that
//     plays it;
//   - the lock toggles the game writes, through ShiftFlagsWritten.
// Every take goes through one function, Machine::TakeInput, and past
// Machine::takeListener (pc/take.h) if one is set: a journal records each
// take (keys, the lock toggles, the driver's pointer and buttons, the
// clock, the end) and each reading of the time of day; a replay puts its
// recorded takes in place of the host's input, at the same moments.
//
// Colours are the VGA's (pc/vga_palette.h), characters code page 437
// (pc/cp437.h), time the host's own monotonic clock (pc/clock.h reads the
// system's).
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
//     and for the game that becomes the icon;
//   - replay: plays a file of keys and prints the last screen;
//   - sound: no Host but a companion to one: the speaker's queue made heard
//     through SDL2's audio (the page plays the tones itself).
// An entry point (src/main.cpp, src/web_main.cpp) makes one the machine's
// host and runs the program; only the entry points (and the build's tools
// in tools/, which draw the icons from a game played headless) include both
// the game and the hosts. Adding a host to the program is one entry of
// HostChoices in src/main.cpp: its option, its help and how it plays.
//
// A new host goes into a folder of its own, src/hosts/<name>: a class
// derived from Host built as the library zifferon_<name> (CMakeLists.txt,
// behind an option ZIFFERON_<NAME>, or with the host whose libraries it
// needs, as lines with the terminal), its tests in tests/hosts/<name>
// (tests/CMakeLists.txt names the host folders it builds). It may use the
// PC and the hosts' shared parts (vga, terminal_input, terminal_control,
// speech, sdl), never the game (tests/layering.cmake checks).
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
  // whose input never waits (a script), needs none. The machine calls it
  // before each take, but while the game works only after a sleep.
  virtual void Collect(InputQueue& queue) { static_cast<void>(queue); }
  // Blocks, never spinning (poll, a condition variable, SDL_WaitEvent),
  // until input has arrived or the wake's time has come; input that
  // arrived since the last Collect ends it at once.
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
