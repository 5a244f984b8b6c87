// What a host provides to the stand-in PC: a place to show the screen, real
// input, a clock and a way to wait. The terminal, window and headless hosts
// implement it; the game never sees a host, only the machine.
//
// Between the host and the machine (pc/machine.h) only this passes:
//
// The host reads, to present the PC:
//   - the screen's changed cells: TextScreen::CellChanged and At, then
//     ClearChanges once shown (MarkAllChanged when the host lost its picture);
//   - the cursor: TextScreen::Cursor (place, visibility, scan lines 0-7);
//   - the border (overscan) colour: TextScreen::BorderColor, BorderChanged;
//   - the pointer: MouseDriver::PointerOn (its cell and how the cell shows),
//     and whether it shows at all, PointerVisible;
//   - the speaker's queue (the sound host) and the keyboard's lock toggles,
//     Keyboard::NumLockOn, which decide what the keypad types.
// Colours are the VGA's (pc/vga_palette.h), characters code page 437
// (pc/cp437.h), time the PC's clock (pc/clock.h).
//
// The host writes, as the player acts:
//   - keys: Keyboard::Push, as BIOS (character, scan code) pairs;
//   - pointer moves, in virtual pixels: MouseDriver::HostMoveTo;
//   - buttons: MouseDriver::HostSetButtons;
//   - a resize or a lost picture: TextScreen::MarkAllChanged, so that the
//     next showing draws everything.
// and becomes the machine's host by setting Machine::host for its lifetime.
#pragma once

#include <cstdint>

#include "pc/clock.h"

namespace Pc {

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen as it stands, then blocks until new input has been put
  // into the keyboard buffer or the mouse driver (a key, a move, a button).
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
  // Before the type-ahead is thrown away: takes in, without waiting, the
  // input that has arrived but not been taken yet, so that it goes too (the
  // mouse's buttons as they are now). A host whose input never waits
  // outside the machine does nothing.
  virtual void TakeWaitingInput() {}
};

}  // namespace Pc
