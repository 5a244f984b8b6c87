// What the terminal reports for a key, as ncurses decodes it, turned into
// the BIOS keystroke a PC keyboard would have produced.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "pc/keyboard.h"

namespace Hosts {

// A key of the terminal's input: an ncurses KEY_ code, or a character.
struct TerminalKey {
  bool isKeyCode = false;
  int value = 0;
};

constexpr Pc::BiosKey EscKey{27, 1};

// The numeric keypad's application-mode sequences (ESC O p .. y and so on).
// Terminal descriptions name only some of them; the host gives the others
// these key codes with define_key.
struct KeypadSequence {
  std::string_view sequence;
  int keyCode = 0;
};
constexpr int ApplicationKeypadBase = 0x6000;
extern const std::array<KeypadSequence, 16> ApplicationKeypadSequences;

// A key on its own, without the ESC that may have come before it. The
// keypad's digit keys give digits while the game has Num Lock on.
std::optional<Pc::BiosKey> DecodeKey(TerminalKey key, bool numLock);

// The key Alt and a character make, for letters, digits, '-' and '='.
std::optional<Pc::BiosKey> AltKeyOf(int character);

}  // namespace Hosts
