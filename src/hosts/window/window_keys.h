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
// themselves (whose press toggles keyboard's lock flags).
std::optional<Pc::BiosKey> KeyOfPress(SDL_Scancode scancode, Uint16 modifiers, Pc::Keyboard& keyboard);

}  // namespace Hosts
