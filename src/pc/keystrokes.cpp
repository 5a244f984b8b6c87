#include "pc/keystrokes.h"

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
  std::optional<BiosKey> withoutNumLock;
};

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

constexpr KeyRow KeyRows[] = {
    {"1234567890-=", Scan::Digit1}, {"!@#$%^&*()_+", Scan::Digit1}, {"qwertyuiop[]", Scan::Q},
    {"QWERTYUIOP{}", Scan::Q},      {"asdfghjkl;'`", Scan::A},      {"ASDFGHJKL:\"~", Scan::A},
    {"\\zxcvbnm,./", Scan::Backslash}, {"|ZXCVBNM<>?", Scan::Backslash}, {" ", Scan::Space},
};

}  // namespace

std::optional<BiosKey> KeystrokeOf(NamedKey key, Modifiers modifiers) {
  for (const CursorKey& cursor : CursorKeys) {
    if (cursor.key != key) continue;
    if (modifiers.alt) return Extended(cursor.alt);
    if (modifiers.ctrl) return Extended(cursor.ctrl);
    return Extended(cursor.plain);
  }
  if (key >= NamedKey::F1 && key <= NamedKey::F12) {
    const int number = static_cast<int>(key) - static_cast<int>(NamedKey::F1) + 1;
    if (modifiers.alt) return Extended(Scan::FunctionKey(number, Scan::AltF1, Scan::AltF11));
    if (modifiers.ctrl) return Extended(Scan::FunctionKey(number, Scan::CtrlF1, Scan::CtrlF11));
    if (modifiers.shift) return Extended(Scan::FunctionKey(number, Scan::ShiftF1, Scan::ShiftF11));
    return Extended(Scan::FunctionKey(number, Scan::F1, Scan::F11));
  }
  const bool plain = !modifiers.alt && !modifiers.ctrl;
  switch (key) {
    case NamedKey::Tab:
      if (!plain) return std::nullopt;
      return modifiers.shift ? Extended(Scan::Tab) : BiosKey{9, Scan::Tab};
    case NamedKey::Enter:
      if (modifiers.alt) return std::nullopt;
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
  if (numLock != shift) return entry.withNumLock;
  return entry.withoutNumLock;
}

ScanCode::Code ScanCodeOfCharacter(char character) {
  for (const KeyRow& row : KeyRows) {
    const std::size_t at = row.characters.find(character);
    if (at != std::string_view::npos) return static_cast<Code>(row.firstScanCode + at);
  }
  return 0;
}

std::optional<BiosKey> CharacterKeystroke(char character) {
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
  if (code >= 1 && code <= 26) {
    return BiosKey{code, ScanCodeOfCharacter(static_cast<char>('a' + code - 1))};
  }
  // Ctrl+\, Ctrl+], Ctrl+6 and Ctrl+- give 28 to 31 with their keys' codes.
  if (code >= 28 && code <= 31) return BiosKey{code, ScanCodeOfCharacter("\\]6-"[code - 28])};
  if (code >= 32 && code < 127) return BiosKey{code, ScanCodeOfCharacter(character)};
  return std::nullopt;
}

std::optional<BiosKey> AltKeystrokeOf(char character) {
  if (character >= '1' && character <= '9') return Extended(static_cast<Code>(Scan::Alt1 + character - '1'));
  if (character == '0') return Extended(Scan::Alt0);
  if (character == '-') return Extended(Scan::AltMinus);
  if (character == '=') return Extended(Scan::AltEquals);
  const bool letter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
  if (letter) return Extended(ScanCodeOfCharacter(character));
  return std::nullopt;
}

}  // namespace Pc
