/*
 * Keeps keystrokes in the order they were typed, up to a fixed number, and flips lock bits in the
 * shift-flag byte.
 */
#include "pc/keyboard.h"

namespace Pc {

bool Keyboard::Push(BiosKey key) {
  // A full buffer refuses the new key and keeps the older ones.
  if (static_cast<int>(buffer.size()) >= Capacity) return false;
  buffer.push_back(key);
  return true;
}

std::optional<BiosKey> Keyboard::Take() {
  if (buffer.empty()) return std::nullopt;
  const BiosKey key = buffer.front();
  buffer.pop_front();
  return key;
}

void Keyboard::PressToggleKey(ToggleKey key) {
  std::uint8_t bit = 0;
  switch (key) {
    case ToggleKey::ScrollLock: bit = ToggleBits::ScrollLock; break;
    case ToggleKey::NumLock: bit = ToggleBits::NumLock; break;
    case ToggleKey::CapsLock: bit = ToggleBits::CapsLock; break;
    case ToggleKey::Insert: bit = ToggleBits::Insert; break;
  }
  // Exclusive or changes just this bit.
  shiftFlags = static_cast<std::uint8_t>(shiftFlags ^ bit);
}

}  // namespace Pc
