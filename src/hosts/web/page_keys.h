// A key pressed on the page, as the browser reports it, turned into the
// BIOS keystroke a PC keyboard would have produced.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pc/input_queue.h"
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

// The key as the machine is told of it, or nothing for a key that stays
// the browser's: anything with Control, Alt or Meta (reload, close,
// history), the function keys, and keys a PC has no keystroke for. (Which
// keys the page keeps for its own controls, Tab among them, the page
// decides.) A key that types a character: the character the player's layout
// gives, with the scan code of the key's place; the numeric keypad: its
// place, which the machine types with the game's Num Lock, as a PC's BIOS
// does.
std::optional<Pc::KeyReport> KeyReportOf(const PageKey& key);

}  // namespace Hosts
