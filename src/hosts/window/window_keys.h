// The real keyboard, reported by SDL as scancodes (the key's place, not its
// label), as the places of the PC's US keyboard: what a press types is the
// machine's to say (pc/keystrokes.h), with the machine's own Shift, Ctrl,
// Alt and lock states. In a window the game's lock toggles are the ones
// that count, as on the PC.
#pragma once

#include <SDL.h>

#include <optional>

#include "pc/keystrokes.h"

namespace Hosts {

// The PC's key at the place of scancode, or nothing for a key the PC has no
// counterpart for and for the shift keys themselves. Num Lock's place is
// NumLockKey's.
std::optional<Pc::KeyPlace> PlaceOfScancode(SDL_Scancode scancode);
// The shift keys SDL reports held.
Pc::Modifiers ModifiersOf(Uint16 modifiers);

// Num Lock counts as pressed when it is let go with no other key pressed
// while it was down. Tools that type the keypad's digits (xdotool, remote
// desktops) hold it down around the keypad's key as if it were a modifier,
// toggling the desktop's Num Lock to reach the digit; the digit then comes
// with the game's Num Lock as the game set it.
class NumLockKey {
 public:
  // Any key's press, its repeats too.
  void Pressed(SDL_Scancode scancode);
  // Any key's release: true at the end of a tap of Num Lock.
  bool Released(SDL_Scancode scancode);

 private:
  bool down = false;
  bool otherKeyPressed = false;
};

}  // namespace Hosts
