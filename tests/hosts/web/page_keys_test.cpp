// The browser's keys as the PC's keyboard types them.
#include <gtest/gtest.h>

#include <optional>

#include "hosts/web/page_keys.h"

namespace {

using Hosts::PageKey;
using Pc::BiosKey;
namespace Mod = Hosts::PageModifiers;

// The keystroke the machine types for a key the page reports, with the
// game's Num Lock.
std::optional<BiosKey> BiosKeyOf(const PageKey& key, bool numLock) {
  const std::optional<Pc::KeyReport> report = Hosts::KeyReportOf(key);
  // No report means that the page's key is not one for the machine, which the cases write as
  // nullopt.
  if (!report) return std::nullopt;
  // Only Num Lock is passed in here. Shift has to come from the report itself, which is how Shift
  // can reverse Num Lock on the keypad.
  return report->Keystroke(numLock ? Pc::ToggleBits::NumLock : 0);
}

// A PageKey holds the key's place, the text the browser gives for it and the modifiers held. The
// expected BiosKey is a character and a scan code, and nullopt means that nothing is typed.
TEST(PageKeysTest, KeysTheGameReadsAndKeysLeftToTheBrowser) {
  struct Case {
    const char* name;
    PageKey key;
    bool numLock;
    std::optional<BiosKey> expected;
  };
  // The scan code follows the place and the character the text, so KeyY with "z" is 'z' with 21.
  // Keys without a character, such as Up, give 0 and their scan code. Control, Alt or Meta leaves
  // a key to the browser, but AltGr, which arrives here as Control and Alt with AltGraph, still
  // types its character. On the keypad the text is ignored: Numpad7 with "7" but Num Lock off is
  // {0, 71}. A text of several bytes, such as the UTF-8 letter near the end, types nothing.
  const Case cases[] = {
      {"a letter", {"KeyA", "a", 0}, false, BiosKey{'a', 30}},
      {"a capital", {"KeyA", "A", Mod::Shift}, false, BiosKey{'A', 30}},
      // The character is the layout's, the scan code the key's place.
      {"z on a German layout", {"KeyY", "z", 0}, false, BiosKey{'z', 21}},
      {"a digit", {"Digit7", "7", 0}, false, BiosKey{'7', 8}},
      // The printable ends, and the codes just beyond them.
      {"space", {"Space", " ", 0}, false, BiosKey{' ', 57}},
      {"a tilde", {"Backquote", "~", Mod::Shift}, false, BiosKey{'~', 41}},
      {"the control character below space", {"KeyX", "\x1f", 0}, false, std::nullopt},
      {"delete's character", {"KeyX", "\x7f", 0}, false, std::nullopt},
      {"the key beside the left Shift", {"IntlBackslash", "<", 0}, false, BiosKey{'<', 86}},
      {"AltGr's @", {"KeyQ", "@", Mod::Control | Mod::Alt | Mod::AltGraph}, false, BiosKey{'@', 16}},
      {"Enter", {"Enter", "Enter", 0}, false, BiosKey{13, 28}},
      {"the keypad's Enter", {"NumpadEnter", "Enter", 0}, false, BiosKey{13, 28}},
      {"Esc", {"Escape", "Escape", 0}, false, BiosKey{27, 1}},
      {"Backspace", {"Backspace", "Backspace", 0}, false, BiosKey{8, 14}},
      {"Up", {"ArrowUp", "ArrowUp", 0}, false, BiosKey{0, 72}},
      {"Shift+Down", {"ArrowDown", "ArrowDown", Mod::Shift}, false, BiosKey{0, 80}},
      {"Del", {"Delete", "Delete", 0}, false, BiosKey{0, 83}},
      // The keypad follows the game's Num Lock, whatever the browser types.
      {"keypad 7, Num Lock on", {"Numpad7", "Home", 0}, true, BiosKey{'7', 71}},
      {"keypad 7, Num Lock off", {"Numpad7", "7", 0}, false, BiosKey{0, 71}},
      {"Shift+keypad 7, Num Lock on", {"Numpad7", "7", Mod::Shift}, true, BiosKey{0, 71}},
      {"Shift+keypad 7, Num Lock off", {"Numpad7", "Home", Mod::Shift}, false, BiosKey{'7', 71}},
      {"keypad 5, Num Lock off", {"Numpad5", "Clear", 0}, false, std::nullopt},
      {"keypad point", {"NumpadDecimal", ".", 0}, true, BiosKey{'.', 83}},
      {"keypad plus", {"NumpadAdd", "+", 0}, false, BiosKey{'+', 78}},
      {"F5", {"F5", "F5", 0}, false, std::nullopt},
      {"F1", {"F1", "F1", 0}, false, std::nullopt},
      {"Ctrl+W", {"KeyW", "w", Mod::Control}, false, std::nullopt},
      {"Ctrl+R", {"KeyR", "r", Mod::Control}, false, std::nullopt},
      {"Alt+Left", {"ArrowLeft", "ArrowLeft", Mod::Alt}, false, std::nullopt},
      {"Alt+2", {"Digit2", "2", Mod::Alt}, false, std::nullopt},
      {"Meta+C", {"KeyC", "c", Mod::Meta}, false, std::nullopt},
      {"Tab", {"Tab", "Tab", 0}, false, BiosKey{9, 15}},
      {"Shift alone", {"ShiftLeft", "Shift", Mod::Shift}, false, std::nullopt},
      {"a dead key", {"Quote", "Dead", 0}, false, std::nullopt},
      {"a letter beyond ASCII", {"Semicolon", "\xc3\xb6", 0}, false, std::nullopt},
      {"nothing at all", {"", "", 0}, false, std::nullopt},
  };
  // The cases are independent, so a wrong one is reported by name and the rest still run.
  for (const Case& c : cases) EXPECT_EQ(BiosKeyOf(c.key, c.numLock), c.expected) << c.name;
}

}  // namespace
