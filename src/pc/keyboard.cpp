#include "pc/keyboard.h"

namespace Pc {

bool Keyboard::Push(BiosKey key) {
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

}  // namespace Pc
