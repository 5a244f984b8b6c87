/*
 * Turns one key press reported by the browser into what the machine's input queue takes, or into
 * nothing when the browser keeps the key. KeyReportOf first refuses presses with modifiers that
 * belong to the browser, then looks for the key's place among the named keys, then on the keypad,
 * and last takes the character the key types. The order matters, because keypad keys type
 * characters too. The tables are constant and searched from the top, so a result depends on the
 * key passed in and on nothing kept between calls.
 */
#include "hosts/web/page_keys.h"

namespace Hosts {

namespace {

using Pc::BiosKey;
using Pc::KeypadKey;
using Pc::NamedKey;
namespace Scan = Pc::ScanCode;

struct NamedEntry {
  std::string_view code;
  NamedKey key;
};

// Keys that type no character of their own. The function keys stay the
// browser's.
constexpr NamedEntry NamedKeys[] = {
    {"Enter", NamedKey::Enter},   {"Escape", NamedKey::Esc},       {"Backspace", NamedKey::Backspace},
    {"ArrowUp", NamedKey::Up},    {"ArrowDown", NamedKey::Down},   {"ArrowLeft", NamedKey::Left},
    {"ArrowRight", NamedKey::Right}, {"Home", NamedKey::Home},     {"End", NamedKey::End},
    {"PageUp", NamedKey::PageUp}, {"PageDown", NamedKey::PageDown}, {"Insert", NamedKey::Insert},
    {"Delete", NamedKey::Delete}, {"Tab", NamedKey::Tab},
};

struct KeypadEntry {
  std::string_view code;
  KeypadKey key;
};

// Both Enter keys have an entry, "Enter" above and "NumpadEnter" here, because the browser tells
// them apart by code alone.
constexpr KeypadEntry KeypadKeys[] = {
    {"Numpad0", KeypadKey::Digit0},       {"Numpad1", KeypadKey::Digit1},  {"Numpad2", KeypadKey::Digit2},
    {"Numpad3", KeypadKey::Digit3},       {"Numpad4", KeypadKey::Digit4},  {"Numpad5", KeypadKey::Digit5},
    {"Numpad6", KeypadKey::Digit6},       {"Numpad7", KeypadKey::Digit7},  {"Numpad8", KeypadKey::Digit8},
    {"Numpad9", KeypadKey::Digit9},       {"NumpadDecimal", KeypadKey::Decimal},
    {"NumpadMultiply", KeypadKey::Star},  {"NumpadAdd", KeypadKey::Plus},  {"NumpadSubtract", KeypadKey::Minus},
    {"NumpadDivide", KeypadKey::Slash},   {"NumpadEnter", KeypadKey::Enter},
};

// The scan codes of the keys that type characters, by the key's place on
// the keyboard, whatever the layout prints on it.
struct PlaceEntry {
  std::string_view code;
  Scan::Code scanCode;
};

constexpr PlaceEntry CharacterKeys[] = {
    {"Digit1", Scan::Digit1},     {"Digit2", Scan::Digit2},     {"Digit3", Scan::Digit3},
    {"Digit4", Scan::Digit4},     {"Digit5", Scan::Digit5},     {"Digit6", Scan::Digit6},
    {"Digit7", Scan::Digit7},     {"Digit8", Scan::Digit8},     {"Digit9", Scan::Digit9},
    {"Digit0", Scan::Digit0},     {"Minus", Scan::Minus},       {"Equal", Scan::Equals},
    {"KeyQ", Scan::Q},            {"KeyW", Scan::W},            {"KeyE", Scan::E},
    {"KeyR", Scan::R},            {"KeyT", Scan::T},            {"KeyY", Scan::Y},
    {"KeyU", Scan::U},            {"KeyI", Scan::I},            {"KeyO", Scan::O},
    {"KeyP", Scan::P},            {"BracketLeft", Scan::LeftBracket}, {"BracketRight", Scan::RightBracket},
    {"KeyA", Scan::A},            {"KeyS", Scan::S},            {"KeyD", Scan::D},
    {"KeyF", Scan::F},            {"KeyG", Scan::G},            {"KeyH", Scan::H},
    {"KeyJ", Scan::J},            {"KeyK", Scan::K},            {"KeyL", Scan::L},
    {"Semicolon", Scan::Semicolon}, {"Quote", Scan::Apostrophe}, {"Backquote", Scan::Backquote},
    {"Backslash", Scan::Backslash}, {"KeyZ", Scan::Z},          {"KeyX", Scan::X},
    {"KeyC", Scan::C},            {"KeyV", Scan::V},            {"KeyB", Scan::B},
    {"KeyN", Scan::N},            {"KeyM", Scan::M},            {"Comma", Scan::Comma},
    {"Period", Scan::Period},     {"Slash", Scan::Slash},       {"Space", Scan::Space},
    // The key beside the left Shift on keyboards outside the US.
    {"IntlBackslash", Scan::SecondBackslash},
};

// A place missing from the table gives 0, and the caller still passes the character on with that
// scan code.
Scan::Code ScanCodeAt(std::string_view code) {
  for (const PlaceEntry& entry : CharacterKeys) {
    if (entry.code == code) return entry.scanCode;
  }
  return 0;
}

// The one character a key types, if it types a single printable ASCII one.
std::optional<std::uint8_t> TypedCharacter(std::string_view key) {
  // The length is in bytes: names such as "Enter" fail here, and so does a letter that UTF-8
  // writes in two bytes.
  if (key.size() != 1) return std::nullopt;
  // Unsigned, so that a byte above 127 cannot turn negative before the range check.
  const auto c = static_cast<unsigned char>(key[0]);
  if (c < 32 || c > 126) return std::nullopt;
  return c;
}

}  // namespace

std::optional<Pc::KeyReport> KeyReportOf(const PageKey& key) {
  const int m = key.modifiers;
  const bool altGraph = (m & PageModifiers::AltGraph) != 0;
  // Some systems report AltGr as Control with Alt; it types a character.
  const bool control = (m & PageModifiers::Control) != 0 && !altGraph;
  // For instance, modifiers 22 (2 + 4 + 16) leave both control and alt false, so AltGr+Q on a
  // German layout goes on as "@" with the scan code of Q; modifiers 6 without AltGraph stop at the
  // next line.
  const bool alt = (m & PageModifiers::Alt) != 0 && !altGraph;
  if (control || alt || (m & PageModifiers::Meta) != 0) return std::nullopt;
  const bool shift = (m & PageModifiers::Shift) != 0;

  for (const NamedEntry& entry : NamedKeys) {
    if (entry.code != key.code) continue;
    const std::optional<BiosKey> keystroke = Pc::KeystrokeOf(entry.key, Pc::Modifiers{shift, false, false});
    // A named key without a keystroke ends the search here; it is not tried as a character.
    if (!keystroke) return std::nullopt;
    return Pc::KeyReport(*keystroke);
  }
  for (const KeypadEntry& entry : KeypadKeys) {
    // This has to come before the typed character: "NumpadAdd" types "+", and as its place is not
    // in CharacterKeys it would otherwise go on with scan code 0.
    if (entry.code == key.code) return Pc::KeyReport::At(Pc::PlaceOf(entry.key), Pc::Modifiers{shift, false, false});
  }
  // Shift needs no handling here, as the character already shows it. On a French layout the key at
  // "KeyQ" types "a", which gives 'a' with the scan code of Q.
  if (const auto character = TypedCharacter(key.key)) return Pc::KeyReport(BiosKey{*character, ScanCodeAt(key.code)});
  return std::nullopt;
}

}  // namespace Hosts
