// The real keyboard, reported by SDL as scancodes (the key's place, not its
// label), typed on the PC's US keyboard: the BIOS keys a press gives, with
// the PC's own Shift, Ctrl, Alt and lock states. In a window the game's
// lock toggles are the ones that count, as on the PC: the keypad follows
// the game's Num Lock, and the lock keys toggle the game's flags.
#pragma once

#include <SDL.h>

#include <optional>

#include "pc/keyboard.h"

namespace Hosts {

// The key a press of scancode gives with the modifiers held, or nothing
// for a key the PC has no counterpart for and for the shift and lock keys
// themselves (whose press toggles keyboard's lock flags; Num Lock's is
// NumLockKey's).
std::optional<Pc::BiosKey> KeyOfPress(SDL_Scancode scancode, Uint16 modifiers, Pc::Keyboard& keyboard);

// Num Lock toggles the game's flag when it is let go with no other key
// pressed while it was down. Tools that type the keypad's digits (xdotool,
// remote desktops) hold it down around the keypad's key as if it were a
// modifier, toggling the desktop's Num Lock to reach the digit; the digit
// then comes with the game's Num Lock as the game set it.
class NumLockKey {
 public:
  // Any key's press, its repeats too.
  void Pressed(SDL_Scancode scancode);
  // Any key's release: the end of a tap of Num Lock toggles keyboard's flag.
  void Released(SDL_Scancode scancode, Pc::Keyboard& keyboard);

 private:
  bool down = false;
  bool otherKeyPressed = false;
};

}  // namespace Hosts
