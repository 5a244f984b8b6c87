// A key pressed on the page, as the browser reports it, turned into the
// BIOS keystroke a PC keyboard would have produced.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/keyboard.h"
#include "pc/keystrokes.h"

namespace Hosts {

// Bits of PageKey::modifiers, as the page packs KeyboardEvent's flags.
namespace PageModifiers {
constexpr int Shift = 1;
constexpr int Control = 2;
constexpr int Alt = 4;
constexpr int Meta = 8;
constexpr int AltGraph = 16;
}  // namespace PageModifiers

struct PageKey {
  std::string_view code;  // KeyboardEvent.code: the key's place, "KeyA", "Numpad7"
  std::string_view key;   // KeyboardEvent.key: what it types, "a", "Enter"
  int modifiers = 0;
};

// The keystroke, or nothing for a key that stays the browser's: anything
// with Control, Alt or Meta (reload, close, history), the function keys,
// and keys a PC has no keystroke for. (Which keys the page keeps for its
// own controls, Tab among them, the page decides.) The scan code comes from the key's place, the character
// from what the key types in the player's layout; the numeric keypad
// follows the game's Num Lock, as a PC's BIOS does.
std::optional<Pc::BiosKey> BiosKeyOf(const PageKey& key, bool numLock);

}  // namespace Hosts
