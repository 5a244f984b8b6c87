#include "hosts/window/window_keys.h"

#include "pc/keystrokes.h"

namespace Hosts {

namespace {

// The keys of the main block that type a character, by their place on the
// US layout.
struct TypingKey {
  SDL_Scancode scancode;
  char normal;
  char shifted;
};
constexpr TypingKey TypingKeys[] = {
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},           {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},           {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},           {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_BACKSLASH, '\\', '|'},  {SDL_SCANCODE_NONUSBACKSLASH, '\\', '|'},
    {SDL_SCANCODE_SEMICOLON, ';', ':'},   {SDL_SCANCODE_APOSTROPHE, '\'', '"'},
    {SDL_SCANCODE_GRAVE, '`', '~'},       {SDL_SCANCODE_COMMA, ',', '<'},
    {SDL_SCANCODE_PERIOD, '.', '>'},      {SDL_SCANCODE_SLASH, '/', '?'},
    {SDL_SCANCODE_SPACE, ' ', ' '},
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

// The lock keys toggle the BIOS's flags, as its keyboard handler does.
std::optional<std::uint8_t> ToggleOf(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_CAPSLOCK: return Pc::ToggleBits::CapsLock;
    case SDL_SCANCODE_SCROLLLOCK: return Pc::ToggleBits::ScrollLock;
    case SDL_SCANCODE_INSERT: return Pc::ToggleBits::Insert;
    default: return std::nullopt;
  }
}

std::optional<Pc::BiosKey> TypedKeystroke(char normal, char shifted, const Pc::Modifiers& held, bool capsLock) {
  const bool letter = normal >= 'a' && normal <= 'z';
  if (held.alt) return Pc::AltKeystrokeOf(normal);
  if (held.ctrl) {
    // Ctrl with a letter types its control character on the letter's key.
    if (!letter) return std::nullopt;
    return Pc::BiosKey{static_cast<std::uint8_t>(normal & 0x1F), Pc::ScanCodeOfCharacter(normal)};
  }
  bool upper = held.shift;
  if (letter && capsLock) upper = !upper;
  if (letter) return Pc::CharacterKeystroke(upper ? static_cast<char>(normal - 'a' + 'A') : normal);
  return Pc::CharacterKeystroke(held.shift ? shifted : normal);
}

}  // namespace

std::optional<Pc::BiosKey> KeyOfPress(SDL_Scancode scancode, Uint16 modifiers, Pc::Keyboard& keyboard) {
  const Pc::Modifiers held{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0};
  const std::uint8_t flags = keyboard.ShiftFlags();
  if (const std::optional<std::uint8_t> toggle = ToggleOf(scancode)) {
    keyboard.WriteShiftFlags(static_cast<std::uint8_t>(flags ^ *toggle));
  }
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    const char letter = static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
    return TypedKeystroke(letter, letter, held, (flags & Pc::ToggleBits::CapsLock) != 0);
  }
  for (const TypingKey& key : TypingKeys) {
    if (key.scancode == scancode) return TypedKeystroke(key.normal, key.shifted, held, false);
  }
  for (const NamedEntry& entry : NamedKeys) {
    if (entry.scancode == scancode) return Pc::KeystrokeOf(entry.key, held);
  }
  for (const KeypadEntry& entry : KeypadKeys) {
    // Shift turns the keypad's Num Lock round while it is held, as on the PC.
    if (entry.scancode == scancode) return Pc::KeypadKeystroke(entry.key, keyboard.NumLockOn() != held.shift);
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
  keyboard.WriteShiftFlags(static_cast<std::uint8_t>(keyboard.ShiftFlags() ^ Pc::ToggleBits::NumLock));
}

}  // namespace Hosts
