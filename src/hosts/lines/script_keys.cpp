#include "hosts/lines/script_keys.h"

#include <limits>
#include <string>
#include <vector>

namespace Hosts {

void ScriptKeys::Feed(std::string_view bytes, double nowSeconds) {
  // Line feeds become the carriage return a terminal sends for Enter; one
  // after a carriage return (a CR LF line end) goes.
  std::string typed;
  typed.reserve(bytes.size());
  for (const char byte : bytes) {
    if (byte == '\n') {
      if (!afterReturn) typed += '\r';
    } else {
      typed += byte;
    }
    afterReturn = byte == '\r';
  }
  std::vector<InputEvent> events;
  decoder.Feed(typed, nowSeconds, events);
  Take(events);
}

void ScriptKeys::Expire(double nowSeconds) {
  std::vector<InputEvent> events;
  decoder.Expire(nowSeconds, events);
  Take(events);
}

void ScriptKeys::End() { Expire(std::numeric_limits<double>::infinity()); }

std::optional<Pc::BiosKey> ScriptKeys::Next() {
  if (keys.empty()) return std::nullopt;
  const Pc::BiosKey key = keys.front();
  keys.pop_front();
  return key;
}

void ScriptKeys::Take(const std::vector<InputEvent>& events) {
  for (const InputEvent& event : events) {
    if (event.kind != InputEvent::Kind::Key) continue;
    // The keypad as with Num Lock on: a script's digits are digits.
    if (const auto key = event.key.Keystroke(Pc::ToggleBits::NumLock)) keys.push_back(*key);
  }
}

}  // namespace Hosts
