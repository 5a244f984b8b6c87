/*
 * Works out the character and scan code the BIOS would store for a key. Hosts can come in by a
 * key's name, by a character or by its place on the keyboard; KeystrokeAt, the way in by place,
 * first finds out which sort of key sits there and then mostly passes the work to the functions
 * for named, keypad and Alt keys. The tables at the top serve several of these ways, and KeyRows
 * is read in both directions, from character to scan code and back. Nothing is remembered between
 * calls: the lock state comes in as an argument. An empty result means the key types nothing.
 */
#include "pc/keystrokes.h"

#include <iterator>
#include <string_view>

namespace Pc {

namespace {

namespace Scan = ScanCode;
using Code = ScanCode::Code;

constexpr BiosKey Extended(Code scanCode) { return BiosKey{0, scanCode}; }

// A cursor key's keystrokes: plain (Shift too), with Ctrl, with Alt.
struct CursorKey {
  NamedKey key;
  Code plain;
  Code ctrl;
  Code alt;
};

// Searched by key, so the order of the lines is free.
constexpr CursorKey CursorKeys[] = {
    {NamedKey::Up, Scan::Up, Scan::CtrlUp, Scan::AltUp},
    {NamedKey::Down, Scan::Down, Scan::CtrlDown, Scan::AltDown},
    {NamedKey::Left, Scan::Left, Scan::CtrlLeft, Scan::AltLeft},
    {NamedKey::Right, Scan::Right, Scan::CtrlRight, Scan::AltRight},
    {NamedKey::Home, Scan::Home, Scan::CtrlHome, Scan::AltHome},
    {NamedKey::End, Scan::End, Scan::CtrlEnd, Scan::AltEnd},
    {NamedKey::PageUp, Scan::PageUp, Scan::CtrlPageUp, Scan::AltPageUp},
    {NamedKey::PageDown, Scan::PageDown, Scan::CtrlPageDown, Scan::AltPageDown},
    {NamedKey::Insert, Scan::Insert, Scan::CtrlInsert, Scan::AltInsert},
    {NamedKey::Delete, Scan::Delete, Scan::CtrlDelete, Scan::AltDelete},
};

// The keypad's keys with Num Lock on and off.
struct KeypadEntry {
  BiosKey withNumLock;
  // Empty where the key types nothing with Num Lock off, as for keypad 5.
  std::optional<BiosKey> withoutNumLock;
};

// Indexed by the value of KeypadKey, so the lines must stay in the order of that enum. The
// operators and Enter have the same keystroke in both columns, which makes Num Lock and Shift
// irrelevant to them.
constexpr KeypadEntry KeypadEntries[] = {
    {{'0', Scan::Insert}, Extended(Scan::Insert)},
    {{'1', Scan::End}, Extended(Scan::End)},
    {{'2', Scan::Down}, Extended(Scan::Down)},
    {{'3', Scan::PageDown}, Extended(Scan::PageDown)},
    {{'4', Scan::Left}, Extended(Scan::Left)},
    {{'5', Scan::KeypadCentre}, std::nullopt},
    {{'6', Scan::Right}, Extended(Scan::Right)},
    {{'7', Scan::Home}, Extended(Scan::Home)},
    {{'8', Scan::Up}, Extended(Scan::Up)},
    {{'9', Scan::PageUp}, Extended(Scan::PageUp)},
    {{'.', Scan::Delete}, Extended(Scan::Delete)},
    {{'*', Scan::KeypadStar}, BiosKey{'*', Scan::KeypadStar}},
    {{'+', Scan::KeypadPlus}, BiosKey{'+', Scan::KeypadPlus}},
    {{'-', Scan::KeypadMinus}, BiosKey{'-', Scan::KeypadMinus}},
    {{'/', Scan::Slash}, BiosKey{'/', Scan::Slash}},
    {{13, Scan::Enter}, BiosKey{13, Scan::Enter}},
};

// The US keyboard's rows: each character with the scan code of its key,
// counting up from the row's first scan code.
struct KeyRow {
  std::string_view characters;
  Code firstScanCode;
};

// The rows come in pairs, unshifted and then shifted, with equal length and the same first scan
// code; CharacterAt depends on that. A character's position is its key's distance from the first
// code: "e" is at 2 in its row, so its code is Scan::Q + 2. The space stands last, without a
// partner.
constexpr KeyRow KeyRows[] = {
    {"1234567890-=", Scan::Digit1}, {"!@#$%^&*()_+", Scan::Digit1}, {"qwertyuiop[]", Scan::Q},
    {"QWERTYUIOP{}", Scan::Q},      {"asdfghjkl;'`", Scan::A},      {"ASDFGHJKL:\"~", Scan::A},
    {"\\zxcvbnm,./", Scan::Backslash}, {"|ZXCVBNM<>?", Scan::Backslash}, {" ", Scan::Space},
};

}  // namespace

std::optional<BiosKey> KeystrokeOf(NamedKey key, Modifiers modifiers) {
  for (const CursorKey& cursor : CursorKeys) {
    if (cursor.key != key) continue;
    // Alt is asked before Ctrl, so with both held the Alt code is the one given. Shift is not
    // looked at.
    if (modifiers.alt) return Extended(cursor.alt);
    if (modifiers.ctrl) return Extended(cursor.ctrl);
    return Extended(cursor.plain);
  }
  if (key >= NamedKey::F1 && key <= NamedKey::F12) {
    // Counts from 1, so F3 gives 3. This needs F1 to F12 to stay next to each other in NamedKey.
    const int number = static_cast<int>(key) - static_cast<int>(NamedKey::F1) + 1;
    if (modifiers.alt) return Extended(Scan::FunctionKey(number, Scan::AltF1, Scan::AltF11));
    if (modifiers.ctrl) return Extended(Scan::FunctionKey(number, Scan::CtrlF1, Scan::CtrlF11));
    if (modifiers.shift) return Extended(Scan::FunctionKey(number, Scan::ShiftF1, Scan::ShiftF11));
    return Extended(Scan::FunctionKey(number, Scan::F1, Scan::F11));
  }
  // Shift is left out on purpose: Tab looks at it separately, and Esc is the same with it.
  const bool plain = !modifiers.alt && !modifiers.ctrl;
  switch (key) {
    case NamedKey::Tab:
      if (!plain) return std::nullopt;
      // With Shift the scan code stays but the character becomes 0, which is how a program tells
      // the two apart.
      return modifiers.shift ? Extended(Scan::Tab) : BiosKey{9, Scan::Tab};
    case NamedKey::Enter:
      if (modifiers.alt) return std::nullopt;
      // Ctrl turns the carriage return (13) into a line feed (10).
      return BiosKey{static_cast<std::uint8_t>(modifiers.ctrl ? 10 : 13), Scan::Enter};
    case NamedKey::Backspace:
      if (modifiers.alt) return std::nullopt;
      return BiosKey{static_cast<std::uint8_t>(modifiers.ctrl ? 127 : 8), Scan::Backspace};
    case NamedKey::Esc:
      if (!plain) return std::nullopt;
      return BiosKey{27, Scan::Esc};
    default:
      return std::nullopt;
  }
}

std::optional<BiosKey> KeypadKeystroke(KeypadKey key, bool numLock, bool shift) {
  const KeypadEntry& entry = KeypadEntries[static_cast<int>(key)];
  // Shift reverses Num Lock, so the digit comes when exactly one of them is on. For keypad 7, Num
  // Lock alone gives "7"; Num Lock with Shift gives Home.
  if (numLock != shift) return entry.withNumLock;
  return entry.withoutNumLock;
}

// Both rows of a pair start at the same code, so "=" and "+", each at position 11, give the same
// key. A character on two keys, such as "*", gets the one in the main block.
ScanCode::Code ScanCodeOfCharacter(char character) {
  for (const KeyRow& row : KeyRows) {
    const std::size_t at = row.characters.find(character);
    if (at != std::string_view::npos) return static_cast<Code>(row.firstScanCode + at);
  }
  return 0;
}

std::optional<BiosKey> CharacterKeystroke(char character) {
  // Without the cast, a character beyond ASCII could be negative where char is signed; this way it
  // falls through to the empty result at the end.
  const auto code = static_cast<unsigned char>(character);
  switch (code) {
    case 8:
    case 127:
      return KeystrokeOf(NamedKey::Backspace);
    case 9:
      return KeystrokeOf(NamedKey::Tab);
    case 13:
      return KeystrokeOf(NamedKey::Enter);
    case 27:
      return KeystrokeOf(NamedKey::Esc);
    default:
      break;
  }
  // Code 3 is Ctrl+C: 'a' + 3 - 1 is "c", whose key supplies the scan code.
  if (code >= 1 && code <= 26) {
    return BiosKey{code, ScanCodeOfCharacter(static_cast<char>('a' + code - 1))};
  }
  // Ctrl+\, Ctrl+], Ctrl+6 and Ctrl+- give 28 to 31 with their keys' codes.
  if (code >= 28 && code <= 31) return BiosKey{code, ScanCodeOfCharacter("\\]6-"[code - 28])};
  if (code >= 32 && code < 127) return BiosKey{code, ScanCodeOfCharacter(character)};
  return std::nullopt;
}

std::optional<BiosKey> AltKeystrokeOf(char character) {
  // The Alt codes of 1 to 9 follow one another, so "3" gives Alt1 + 2. Zero comes after 9 on the
  // keyboard but before 1 in ASCII, and so has its own line.
  if (character >= '1' && character <= '9') return Extended(static_cast<Code>(Scan::Alt1 + character - '1'));
  if (character == '0') return Extended(Scan::Alt0);
  if (character == '-') return Extended(Scan::AltMinus);
  if (character == '=') return Extended(Scan::AltEquals);
  const bool letter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
  // Character 0 with the letter's ordinary scan code; upper and lower case give the same result.
  if (letter) return Extended(ScanCodeOfCharacter(character));
  return std::nullopt;
}

}  // namespace Pc

namespace Pc {

namespace {

// What the key at a make code of the main block types, on the US layout,
// alone or with Shift: the rows above, in pairs of normal and shifted.
std::optional<char> CharacterAt(ScanCode::Code makeCode, bool shifted) {
  if (makeCode == ScanCode::SecondBackslash) return shifted ? '|' : '\\';
  if (makeCode == ScanCode::Space) return ' ';
  // Steps from pair to pair. The lone space row has no successor and is never reached, which is
  // why the space is answered above.
  for (std::size_t row = 0; row + 1 < std::size(KeyRows); row += 2) {
    const KeyRow& normal = KeyRows[row];
    if (makeCode < normal.firstScanCode || makeCode >= normal.firstScanCode + normal.characters.size()) continue;
    const KeyRow& chosen = shifted ? KeyRows[row + 1] : normal;
    return chosen.characters[makeCode - normal.firstScanCode];
  }
  return std::nullopt;
}

// The grey cursor block's keys, and the keypad's keys, by make code.
std::optional<NamedKey> GreyKeyAt(ScanCode::Code makeCode) {
  switch (makeCode) {
    case Scan::Home: return NamedKey::Home;
    case Scan::Up: return NamedKey::Up;
    case Scan::PageUp: return NamedKey::PageUp;
    case Scan::Left: return NamedKey::Left;
    case Scan::Right: return NamedKey::Right;
    case Scan::End: return NamedKey::End;
    case Scan::Down: return NamedKey::Down;
    case Scan::PageDown: return NamedKey::PageDown;
    case Scan::Insert: return NamedKey::Insert;
    case Scan::Delete: return NamedKey::Delete;
    default: return std::nullopt;
  }
}

std::optional<KeypadKey> KeypadKeyAt(ScanCode::Code makeCode) {
  // In the order of the make codes from Home to Delete, where minus and plus stand between the
  // rows of digits. Home + 5, for example, is keypad 5. The keypad's / and Enter are absent
  // because they count as grey keys.
  constexpr KeypadKey FromHome[] = {
      KeypadKey::Digit7, KeypadKey::Digit8, KeypadKey::Digit9, KeypadKey::Minus,  KeypadKey::Digit4,
      KeypadKey::Digit5, KeypadKey::Digit6, KeypadKey::Plus,   KeypadKey::Digit1, KeypadKey::Digit2,
      KeypadKey::Digit3, KeypadKey::Digit0, KeypadKey::Decimal,
  };
  if (makeCode == Scan::KeypadStar) return KeypadKey::Star;
  if (makeCode >= Scan::Home && makeCode <= Scan::Delete) return FromHome[makeCode - Scan::Home];
  return std::nullopt;
}

// A typing key with Ctrl: a letter's control character, and those of the
// five other keys that have one.
std::optional<BiosKey> CtrlKeystrokeOf(char normal, Code makeCode) {
  // Keeping the low five bits turns a letter into its control character: "c" is 63 hex and becomes
  // 3.
  if (normal >= 'a' && normal <= 'z') return BiosKey{static_cast<std::uint8_t>(normal & 0x1F), makeCode};
  constexpr std::string_view Others = "[\\]6-";
  // Matches Others position by position: Ctrl+] is at 2 and gives 29.
  constexpr std::uint8_t Characters[] = {27, 28, 29, 30, 31};
  const std::size_t at = Others.find(normal);
  if (at == std::string_view::npos) return std::nullopt;
  return BiosKey{Characters[at], makeCode};
}

}  // namespace

std::optional<BiosKey> KeystrokeAt(KeyPlace place, Modifiers held, std::uint8_t shiftFlags) {
  const Code make = place.makeCode;
  // Has to come first: a grey key shares its make code with another key, and the make code alone
  // would take grey Home for keypad 7 and let Num Lock change it.
  if (place.grey) {
    if (const std::optional<NamedKey> key = GreyKeyAt(make)) return KeystrokeOf(*key, held);
    // The Num Lock argument makes no difference here, as both columns of the table agree for / and
    // Enter.
    if (make == Scan::Slash) return KeypadKeystroke(KeypadKey::Slash, false);
    if (make == Scan::Enter) return KeypadKeystroke(KeypadKey::Enter, false);
    return std::nullopt;
  }
  if (const std::optional<KeypadKey> key = KeypadKeyAt(make)) {
    return KeypadKeystroke(*key, (shiftFlags & ToggleBits::NumLock) != 0, held.shift);
  }
  switch (make) {
    case Scan::Esc: return KeystrokeOf(NamedKey::Esc, held);
    case Scan::Backspace: return KeystrokeOf(NamedKey::Backspace, held);
    case Scan::Tab: return KeystrokeOf(NamedKey::Tab, held);
    case Scan::Enter: return KeystrokeOf(NamedKey::Enter, held);
    // F11 and F12 are matched by their places, since their make codes differ from the scan codes
    // stored for them; KeystrokeOf supplies the latter.
    case Place::F11.makeCode: return KeystrokeOf(NamedKey::F11, held);
    case Place::F12.makeCode: return KeystrokeOf(NamedKey::F12, held);
    default: break;
  }
  if (make >= Scan::F1 && make <= Scan::F10) {
    return KeystrokeOf(static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + make - Scan::F1), held);
  }
  // The unshifted character serves as the key's name, whatever is held; the Alt and Ctrl functions
  // expect it in that form.
  const std::optional<char> normal = CharacterAt(make, false);
  if (!normal) return std::nullopt;
  if (held.alt) return AltKeystrokeOf(*normal);
  if (held.ctrl) return CtrlKeystrokeOf(*normal, make);
  const bool letter = *normal >= 'a' && *normal <= 'z';
  // Caps Lock reverses Shift for letters only. With both on, the A key gives "a"; with Caps Lock
  // alone, the 1 key still gives "1".
  const bool shifted = held.shift != (letter && (shiftFlags & ToggleBits::CapsLock) != 0);
  // The shifted lookup cannot come back empty, because the unshifted one succeeded and the paired
  // rows are equally long.
  return BiosKey{static_cast<std::uint8_t>(*CharacterAt(make, shifted)), make};
}

KeyPlace PlaceOf(KeypadKey key) {
  // In the order of KeypadKey, but ending at Minus. Slash and Enter must therefore be answered
  // before the array is indexed, or they would read past its end.
  constexpr Code Places[] = {
      Scan::Insert, Scan::End, Scan::Down, Scan::PageDown, Scan::Left, Scan::KeypadCentre, Scan::Right, Scan::Home,
      Scan::Up, Scan::PageUp, Scan::Delete, Scan::KeypadStar, Scan::KeypadPlus, Scan::KeypadMinus,
  };
  if (key == KeypadKey::Slash) return Place::Grey(Scan::Slash);
  if (key == KeypadKey::Enter) return Place::Grey(Scan::Enter);
  return KeyPlace{Places[static_cast<int>(key)]};
}

std::optional<ToggleKey> ToggleAt(KeyPlace place, std::uint8_t shiftFlags, bool shift) {
  // The comparison includes the grey mark, so a grey key with the same make code is no lock key.
  if (place == Place::CapsLock) return ToggleKey::CapsLock;
  if (place == Place::NumLock) return ToggleKey::NumLock;
  if (place == Place::ScrollLock) return ToggleKey::ScrollLock;
  if (place.makeCode != Scan::Insert) return std::nullopt;
  // The keypad's 0 is Ins while it types no digit.
  const bool digit = ((shiftFlags & ToggleBits::NumLock) != 0) != shift;
  // Grey Ins turns the toggle round in any state. The keypad's 0 does so with Num Lock off, or
  // with Num Lock on and Shift held.
  if (place.grey || !digit) return ToggleKey::Insert;
  return std::nullopt;
}

}  // namespace Pc
