// What the PC's BIOS puts into the keyboard buffer for a key and the shift
// keys held with it: the facts every host needs to turn its own keys into
// the PC's. The US layout.
#pragma once

#include <optional>

#include "pc/keyboard.h"
#include "pc/scan_codes.h"

namespace Pc {

// The keys without a character of their own, and those whose keystroke
// Shift, Ctrl or Alt change beyond the character.
enum class NamedKey {
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Tab, Enter, Backspace, Esc,
};

struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool operator==(const Modifiers&) const = default;
};

// The keystroke of a named key. Alt wins over Ctrl, Ctrl over Shift; Shift
// with a cursor key is the cursor key. None where the PC has no keystroke
// for the combination.
std::optional<BiosKey> KeystrokeOf(NamedKey key, Modifiers modifiers = {});

// The numeric keypad. With Num Lock on its digit keys and "." type their
// characters; off, they are the cursor keys (keypad 5 gives nothing). Shift
// held turns Num Lock the other way for them, as the BIOS does; a host that
// cannot tell Shift on the keypad leaves it out. The operators and Enter
// are the same either way.
enum class KeypadKey {
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Decimal, Star, Plus, Minus, Slash, Enter,
};
std::optional<BiosKey> KeypadKeystroke(KeypadKey key, bool numLock, bool shift = false);

// The scan code of the key that types an ASCII character on the US layout
// (with or without Shift); 0 for a character no key types alone.
ScanCode::Code ScanCodeOfCharacter(char character);

// A character typed on its own: control characters as Ctrl with a letter
// (8 Backspace, 9 Tab, 13 Enter, 27 Esc, 127 Backspace too) or with \ ] 6 -
// (28 to 31), the printable
// ASCII characters with their key. Characters beyond ASCII have no key on
// the US layout: the caller gives them the code page's character, scan code 0.
std::optional<BiosKey> CharacterKeystroke(char character);

// Alt with the key that types a character: letters, digits, "-" and "=".
std::optional<BiosKey> AltKeystrokeOf(char character);

// A key of the PC's keyboard by its place: its make code, and whether it is
// one of the keys the enhanced keyboard added beside the older ones, sent
// with E0 before the make code (the grey cursor block, the keypad's / and
// Enter). The keypad's digit keys are the make codes of the cursor keys
// they double as.
struct KeyPlace {
  ScanCode::Code makeCode = 0;
  bool grey = false;
  bool operator==(const KeyPlace&) const = default;
};

// The places of the keys whose make code is no BIOS scan code of a
// keystroke.
namespace Place {
inline constexpr KeyPlace CapsLock{58};
inline constexpr KeyPlace NumLock{69};
inline constexpr KeyPlace ScrollLock{70};
inline constexpr KeyPlace F11{87};
inline constexpr KeyPlace F12{88};
// The grey cursor block.
constexpr KeyPlace Grey(ScanCode::Code makeCode) { return KeyPlace{makeCode, true}; }
}  // namespace Place

// INT 09h's table: the keystroke the BIOS stores for a press of the key at
// place with the shift keys held, given the shift-flag byte as the machine
// keeps it (Caps Lock turns Shift round for the letters, Num Lock for the
// keypad's digits). Nothing for the lock keys themselves, the keys the PC
// has no keystroke for with those shift keys, and places it has no key at.
std::optional<BiosKey> KeystrokeAt(KeyPlace place, Modifiers held, std::uint8_t shiftFlags);

// Where a keypad key sits.
KeyPlace PlaceOf(KeypadKey key);

// The toggle of the shift-flag byte whose bit a press of the key at place
// turns round: the lock keys, and Ins (the keypad's 0 where it is Ins).
std::optional<ToggleKey> ToggleAt(KeyPlace place, std::uint8_t shiftFlags, bool shift);

}  // namespace Pc
