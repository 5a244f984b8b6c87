#include "hosts/web/page_keys.h"

namespace Hosts {

namespace {

using Pc::BiosKey;

struct CodeEntry {
  std::string_view code;
  BiosKey key;
};

// Keys that type no character of their own.
constexpr CodeEntry NamedKeys[] = {
    {"Enter", {13, 28}},     {"NumpadEnter", {13, 28}}, {"Escape", {27, 1}},      {"Backspace", {8, 14}},
    {"ArrowUp", {0, 72}},    {"ArrowDown", {0, 80}},    {"ArrowLeft", {0, 75}},   {"ArrowRight", {0, 77}},
    {"Home", {0, 71}},       {"End", {0, 79}},          {"PageUp", {0, 73}},      {"PageDown", {0, 81}},
    {"Insert", {0, 82}},     {"Delete", {0, 83}},       {"NumpadAdd", {'+', 78}}, {"NumpadSubtract", {'-', 74}},
    {"NumpadMultiply", {'*', 55}}, {"NumpadDivide", {'/', 53}},
};

// The keypad's keys that Num Lock switches between a digit and a cursor key.
struct KeypadEntry {
  std::string_view code;
  BiosKey withNumLock;
  std::optional<BiosKey> withoutNumLock;
};

constexpr KeypadEntry KeypadKeys[] = {
    {"Numpad7", {'7', 71}, BiosKey{0, 71}}, {"Numpad8", {'8', 72}, BiosKey{0, 72}},
    {"Numpad9", {'9', 73}, BiosKey{0, 73}}, {"Numpad4", {'4', 75}, BiosKey{0, 75}},
    // The middle key does nothing without Num Lock.
    {"Numpad5", {'5', 76}, std::nullopt},   {"Numpad6", {'6', 77}, BiosKey{0, 77}},
    {"Numpad1", {'1', 79}, BiosKey{0, 79}}, {"Numpad2", {'2', 80}, BiosKey{0, 80}},
    {"Numpad3", {'3', 81}, BiosKey{0, 81}}, {"Numpad0", {'0', 82}, BiosKey{0, 82}},
    {"NumpadDecimal", {'.', 83}, BiosKey{0, 83}},
};

// The scan codes of the keys that type characters, by their place on the
// keyboard.
struct PlaceEntry {
  std::string_view code;
  std::uint8_t scanCode;
};

constexpr PlaceEntry CharacterKeys[] = {
    {"Digit1", 2},        {"Digit2", 3},         {"Digit3", 4},      {"Digit4", 5},      {"Digit5", 6},
    {"Digit6", 7},        {"Digit7", 8},         {"Digit8", 9},      {"Digit9", 10},     {"Digit0", 11},
    {"Minus", 12},        {"Equal", 13},         {"KeyQ", 16},       {"KeyW", 17},       {"KeyE", 18},
    {"KeyR", 19},         {"KeyT", 20},          {"KeyY", 21},       {"KeyU", 22},       {"KeyI", 23},
    {"KeyO", 24},         {"KeyP", 25},          {"BracketLeft", 26}, {"BracketRight", 27}, {"KeyA", 30},
    {"KeyS", 31},         {"KeyD", 32},          {"KeyF", 33},       {"KeyG", 34},       {"KeyH", 35},
    {"KeyJ", 36},         {"KeyK", 37},          {"KeyL", 38},       {"Semicolon", 39},  {"Quote", 40},
    {"Backquote", 41},    {"Backslash", 43},     {"KeyZ", 44},       {"KeyX", 45},       {"KeyC", 46},
    {"KeyV", 47},         {"KeyB", 48},          {"KeyN", 49},       {"KeyM", 50},       {"Comma", 51},
    {"Period", 52},       {"Slash", 53},         {"Space", 57},      {"IntlBackslash", 86},
};

std::uint8_t ScanCodeAt(std::string_view code) {
  for (const PlaceEntry& entry : CharacterKeys) {
    if (entry.code == code) return entry.scanCode;
  }
  return 0;
}

// The one character a key types, if it types a single printable ASCII one.
std::optional<std::uint8_t> TypedCharacter(std::string_view key) {
  if (key.size() != 1) return std::nullopt;
  const auto c = static_cast<unsigned char>(key[0]);
  if (c < 32 || c > 126) return std::nullopt;
  return c;
}

}  // namespace

std::optional<BiosKey> BiosKeyOf(const PageKey& key, bool numLock) {
  const int m = key.modifiers;
  const bool altGraph = (m & PageModifiers::AltGraph) != 0;
  // Some systems report AltGr as Control with Alt; it types a character.
  const bool control = (m & PageModifiers::Control) != 0 && !altGraph;
  const bool alt = (m & PageModifiers::Alt) != 0 && !altGraph;
  if (control || alt || (m & PageModifiers::Meta) != 0) return std::nullopt;

  for (const CodeEntry& entry : NamedKeys) {
    if (entry.code == key.code) return entry.key;
  }
  for (const KeypadEntry& entry : KeypadKeys) {
    if (entry.code != key.code) continue;
    // Shift turns the keypad the other way, as on a PC.
    const bool digits = numLock != ((m & PageModifiers::Shift) != 0);
    return digits ? entry.withNumLock : entry.withoutNumLock;
  }
  if (const auto character = TypedCharacter(key.key)) return BiosKey{*character, ScanCodeAt(key.code)};
  return std::nullopt;
}

}  // namespace Hosts
