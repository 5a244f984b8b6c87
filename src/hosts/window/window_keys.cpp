#include "hosts/window/window_keys.h"

#include "pc/keystrokes.h"

namespace Hosts {

namespace {

namespace Scan = Pc::ScanCode;

// The keys of the main block that type a character, by their place: the
// PC's key at that place and what it types on the US layout, alone and with
// Shift.
struct TypingKey {
  SDL_Scancode scancode;
  Scan::Code scanCode;
  char normal;
  char shifted;
};
constexpr TypingKey TypingKeys[] = {
    {SDL_SCANCODE_1, Scan::Digit1, '1', '!'},
    {SDL_SCANCODE_2, Scan::Digit2, '2', '@'},
    {SDL_SCANCODE_3, Scan::Digit3, '3', '#'},
    {SDL_SCANCODE_4, Scan::Digit4, '4', '$'},
    {SDL_SCANCODE_5, Scan::Digit5, '5', '%'},
    {SDL_SCANCODE_6, Scan::Digit6, '6', '^'},
    {SDL_SCANCODE_7, Scan::Digit7, '7', '&'},
    {SDL_SCANCODE_8, Scan::Digit8, '8', '*'},
    {SDL_SCANCODE_9, Scan::Digit9, '9', '('},
    {SDL_SCANCODE_0, Scan::Digit0, '0', ')'},
    {SDL_SCANCODE_MINUS, Scan::Minus, '-', '_'},
    {SDL_SCANCODE_EQUALS, Scan::Equals, '=', '+'},
    {SDL_SCANCODE_Q, Scan::Q, 'q', 'Q'},
    {SDL_SCANCODE_W, Scan::W, 'w', 'W'},
    {SDL_SCANCODE_E, Scan::E, 'e', 'E'},
    {SDL_SCANCODE_R, Scan::R, 'r', 'R'},
    {SDL_SCANCODE_T, Scan::T, 't', 'T'},
    {SDL_SCANCODE_Y, Scan::Y, 'y', 'Y'},
    {SDL_SCANCODE_U, Scan::U, 'u', 'U'},
    {SDL_SCANCODE_I, Scan::I, 'i', 'I'},
    {SDL_SCANCODE_O, Scan::O, 'o', 'O'},
    {SDL_SCANCODE_P, Scan::P, 'p', 'P'},
    {SDL_SCANCODE_LEFTBRACKET, Scan::LeftBracket, '[', '{'},
    {SDL_SCANCODE_RIGHTBRACKET, Scan::RightBracket, ']', '}'},
    {SDL_SCANCODE_A, Scan::A, 'a', 'A'},
    {SDL_SCANCODE_S, Scan::S, 's', 'S'},
    {SDL_SCANCODE_D, Scan::D, 'd', 'D'},
    {SDL_SCANCODE_F, Scan::F, 'f', 'F'},
    {SDL_SCANCODE_G, Scan::G, 'g', 'G'},
    {SDL_SCANCODE_H, Scan::H, 'h', 'H'},
    {SDL_SCANCODE_J, Scan::J, 'j', 'J'},
    {SDL_SCANCODE_K, Scan::K, 'k', 'K'},
    {SDL_SCANCODE_L, Scan::L, 'l', 'L'},
    {SDL_SCANCODE_SEMICOLON, Scan::Semicolon, ';', ':'},
    {SDL_SCANCODE_APOSTROPHE, Scan::Apostrophe, '\'', '"'},
    {SDL_SCANCODE_GRAVE, Scan::Backquote, '`', '~'},
    {SDL_SCANCODE_BACKSLASH, Scan::Backslash, '\\', '|'},
    {SDL_SCANCODE_Z, Scan::Z, 'z', 'Z'},
    {SDL_SCANCODE_X, Scan::X, 'x', 'X'},
    {SDL_SCANCODE_C, Scan::C, 'c', 'C'},
    {SDL_SCANCODE_V, Scan::V, 'v', 'V'},
    {SDL_SCANCODE_B, Scan::B, 'b', 'B'},
    {SDL_SCANCODE_N, Scan::N, 'n', 'N'},
    {SDL_SCANCODE_M, Scan::M, 'm', 'M'},
    {SDL_SCANCODE_COMMA, Scan::Comma, ',', '<'},
    {SDL_SCANCODE_PERIOD, Scan::Period, '.', '>'},
    {SDL_SCANCODE_SLASH, Scan::Slash, '/', '?'},
    {SDL_SCANCODE_NONUSBACKSLASH, Scan::SecondBackslash, '\\', '|'},
    {SDL_SCANCODE_SPACE, Scan::Space, ' ', ' '},
};

struct NamedEntry {
  SDL_Scancode scancode;
  Pc::NamedKey key;
};
constexpr NamedEntry NamedKeys[] = {
    {SDL_SCANCODE_UP, Pc::NamedKey::Up},         {SDL_SCANCODE_DOWN, Pc::NamedKey::Down},
    {SDL_SCANCODE_LEFT, Pc::NamedKey::Left},     {SDL_SCANCODE_RIGHT, Pc::NamedKey::Right},
    {SDL_SCANCODE_HOME, Pc::NamedKey::Home},     {SDL_SCANCODE_END, Pc::NamedKey::End},
    {SDL_SCANCODE_PAGEUP, Pc::NamedKey::PageUp}, {SDL_SCANCODE_PAGEDOWN, Pc::NamedKey::PageDown},
    {SDL_SCANCODE_INSERT, Pc::NamedKey::Insert}, {SDL_SCANCODE_DELETE, Pc::NamedKey::Delete},
    {SDL_SCANCODE_F1, Pc::NamedKey::F1},         {SDL_SCANCODE_F2, Pc::NamedKey::F2},
    {SDL_SCANCODE_F3, Pc::NamedKey::F3},         {SDL_SCANCODE_F4, Pc::NamedKey::F4},
    {SDL_SCANCODE_F5, Pc::NamedKey::F5},         {SDL_SCANCODE_F6, Pc::NamedKey::F6},
    {SDL_SCANCODE_F7, Pc::NamedKey::F7},         {SDL_SCANCODE_F8, Pc::NamedKey::F8},
    {SDL_SCANCODE_F9, Pc::NamedKey::F9},         {SDL_SCANCODE_F10, Pc::NamedKey::F10},
    {SDL_SCANCODE_F11, Pc::NamedKey::F11},       {SDL_SCANCODE_F12, Pc::NamedKey::F12},
    {SDL_SCANCODE_TAB, Pc::NamedKey::Tab},       {SDL_SCANCODE_RETURN, Pc::NamedKey::Enter},
    {SDL_SCANCODE_BACKSPACE, Pc::NamedKey::Backspace}, {SDL_SCANCODE_ESCAPE, Pc::NamedKey::Esc},
};

struct KeypadEntry {
  SDL_Scancode scancode;
  Pc::KeypadKey key;
};
constexpr KeypadEntry KeypadKeys[] = {
    {SDL_SCANCODE_KP_0, Pc::KeypadKey::Digit0},      {SDL_SCANCODE_KP_1, Pc::KeypadKey::Digit1},
    {SDL_SCANCODE_KP_2, Pc::KeypadKey::Digit2},      {SDL_SCANCODE_KP_3, Pc::KeypadKey::Digit3},
    {SDL_SCANCODE_KP_4, Pc::KeypadKey::Digit4},      {SDL_SCANCODE_KP_5, Pc::KeypadKey::Digit5},
    {SDL_SCANCODE_KP_6, Pc::KeypadKey::Digit6},      {SDL_SCANCODE_KP_7, Pc::KeypadKey::Digit7},
    {SDL_SCANCODE_KP_8, Pc::KeypadKey::Digit8},      {SDL_SCANCODE_KP_9, Pc::KeypadKey::Digit9},
    {SDL_SCANCODE_KP_PERIOD, Pc::KeypadKey::Decimal}, {SDL_SCANCODE_KP_MULTIPLY, Pc::KeypadKey::Star},
    {SDL_SCANCODE_KP_PLUS, Pc::KeypadKey::Plus},     {SDL_SCANCODE_KP_MINUS, Pc::KeypadKey::Minus},
    {SDL_SCANCODE_KP_DIVIDE, Pc::KeypadKey::Slash},  {SDL_SCANCODE_KP_ENTER, Pc::KeypadKey::Enter},
};

// The lock keys whose press turns a toggle of the BIOS's flags round;
// Num Lock's is NumLockKey's.
std::optional<Pc::ToggleKey> ToggleOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_CAPSLOCK: return Pc::ToggleKey::CapsLock;
    case SDL_SCANCODE_SCROLLLOCK: return Pc::ToggleKey::ScrollLock;
    case SDL_SCANCODE_INSERT: return Pc::ToggleKey::Insert;
    default: return std::nullopt;
  }
}

std::optional<Pc::BiosKey> TypedKeystroke(const TypingKey& key, const Pc::Modifiers& held, bool capsLock) {
  const bool letter = key.normal >= 'a' && key.normal <= 'z';
  if (held.alt) return Pc::AltKeystrokeOf(key.normal);
  if (held.ctrl) {
    // Ctrl with a letter types its control character on the letter's key.
    if (!letter) return std::nullopt;
    return Pc::BiosKey{static_cast<std::uint8_t>(key.normal & 0x1F), key.scanCode};
  }
  bool shifted = held.shift;
  if (letter && capsLock) shifted = !shifted;
  return Pc::BiosKey{static_cast<std::uint8_t>(shifted ? key.shifted : key.normal), key.scanCode};
}

}  // namespace

std::optional<Pc::BiosKey> KeyOfPress(SDL_Scancode scancode, Uint16 modifiers, Pc::Keyboard& keyboard) {
  const Pc::Modifiers held{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0};
  const bool capsLock = keyboard.CapsLockOn();
  if (const std::optional<Pc::ToggleKey> toggle = ToggleOf(scancode)) keyboard.PressToggleKey(*toggle);
  for (const TypingKey& key : TypingKeys) {
    if (key.scancode == scancode) return TypedKeystroke(key, held, capsLock);
  }
  for (const NamedEntry& entry : NamedKeys) {
    if (entry.scancode == scancode) return Pc::KeystrokeOf(entry.key, held);
  }
  for (const KeypadEntry& entry : KeypadKeys) {
    if (entry.scancode == scancode) return Pc::KeypadKeystroke(entry.key, keyboard.NumLockOn(), held.shift);
  }
  return std::nullopt;
}

void NumLockKey::Pressed(SDL_Scancode scancode) {
  if (scancode != SDL_SCANCODE_NUMLOCKCLEAR) {
    otherKeyPressed = true;
  } else if (!down) {
    down = true;
    otherKeyPressed = false;
  }
}

void NumLockKey::Released(SDL_Scancode scancode, Pc::Keyboard& keyboard) {
  if (scancode != SDL_SCANCODE_NUMLOCKCLEAR || !down) return;
  down = false;
  if (otherKeyPressed) return;
  keyboard.PressToggleKey(Pc::ToggleKey::NumLock);
}

}  // namespace Hosts
