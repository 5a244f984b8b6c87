// The PC's keystrokes for its keys with Shift, Ctrl and Alt, and for the
// keypad with Num Lock on and off.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "pc/keystrokes.h"

namespace {

using Pc::BiosKey;
using Pc::KeypadKey;
using Pc::Modifiers;
using Pc::NamedKey;

// Checks the tables that turn a key press into the BIOS pair of character and scan code, or into
// nothing. The same keys are reached by name, by keypad key, by typed character and by place on
// the keyboard, and each way has its own table of cases. Modifiers say what is held down, while
// the lock state comes in separately, as a bool for the keypad or as the shift-flag byte for
// places. The last test covers the keys that turn a toggle, which is asked for apart from the
// keystroke.
constexpr Modifiers Shift{true, false, false};
// The three fields stand in the order Shift, Ctrl, Alt.
constexpr Modifiers Ctrl{false, true, false};
constexpr Modifiers Alt{false, false, true};
constexpr Modifiers CtrlAlt{false, true, true};
constexpr Modifiers CtrlShift{true, true, false};

// Character 0 marks a key that types no character, so a program has to tell it by its scan code.
constexpr BiosKey Extended(int scanCode) { return BiosKey{0, static_cast<std::uint8_t>(scanCode)}; }

// Puts both numbers into the failure message, where a bare character could be unprintable; an
// empty optional reads as "nothing".
std::string Describe(const std::optional<BiosKey>& key) {
  if (!key) return "nothing";
  return "(" + std::to_string(key->character) + "," + std::to_string(key->scanCode) + ")";
}

TEST(KeystrokesTest, NamedKeysWithTheirModifiers) {
  struct Case {
    const char* name;
    NamedKey key;
    Modifiers modifiers;
    std::optional<BiosKey> expected;
  };
  // Where several modifiers are held, Alt wins over Ctrl and Ctrl over Shift. F1 to F10 are 59 to
  // 68, and Shift, Ctrl and Alt add 25, 35 and 45, so Ctrl+F10 is 68 + 35 = 103. F11 and F12 lie
  // outside that run and go up in pairs from 133. Alt with a cursor or editing key adds 80: Home's
  // 71 becomes 151.
  const Case cases[] = {
      {"Up", NamedKey::Up, {}, Extended(72)},
      {"Shift+Up is Up", NamedKey::Up, Shift, Extended(72)},
      {"Shift+Home is Home", NamedKey::Home, Shift, Extended(71)},
      {"Shift+Ins is Ins", NamedKey::Insert, Shift, Extended(82)},
      {"Shift+Del is Del", NamedKey::Delete, Shift, Extended(83)},
      {"Shift+End is End", NamedKey::End, Shift, Extended(79)},
      {"Ctrl+Left", NamedKey::Left, Ctrl, Extended(115)},
      {"Ctrl+Right", NamedKey::Right, Ctrl, Extended(116)},
      {"Ctrl+End", NamedKey::End, Ctrl, Extended(117)},
      {"Ctrl+PgDn", NamedKey::PageDown, Ctrl, Extended(118)},
      {"Ctrl+Home", NamedKey::Home, Ctrl, Extended(119)},
      {"Ctrl+PgUp", NamedKey::PageUp, Ctrl, Extended(132)},
      {"Ctrl+Up", NamedKey::Up, Ctrl, Extended(141)},
      {"Ctrl+Down", NamedKey::Down, Ctrl, Extended(145)},
      {"Ctrl+Ins", NamedKey::Insert, Ctrl, Extended(146)},
      {"Ctrl+Del", NamedKey::Delete, Ctrl, Extended(147)},
      {"Ctrl+Shift+Down is Ctrl+Down", NamedKey::Down, CtrlShift, Extended(145)},
      {"Alt+Home", NamedKey::Home, Alt, Extended(151)},
      {"Alt+Up", NamedKey::Up, Alt, Extended(152)},
      {"Alt+PgUp", NamedKey::PageUp, Alt, Extended(153)},
      {"Alt+Left", NamedKey::Left, Alt, Extended(155)},
      {"Alt+Right", NamedKey::Right, Alt, Extended(157)},
      {"Alt+End", NamedKey::End, Alt, Extended(159)},
      {"Alt+Down", NamedKey::Down, Alt, Extended(160)},
      {"Alt+PgDn", NamedKey::PageDown, Alt, Extended(161)},
      {"Alt+Ins", NamedKey::Insert, Alt, Extended(162)},
      {"Ctrl+Alt+Del is Alt+Del", NamedKey::Delete, CtrlAlt, Extended(163)},
      {"F1", NamedKey::F1, {}, Extended(59)},
      {"F10", NamedKey::F10, {}, Extended(68)},
      {"F11", NamedKey::F11, {}, Extended(133)},
      {"F12", NamedKey::F12, {}, Extended(134)},
      {"Shift+F1", NamedKey::F1, Shift, Extended(84)},
      {"Shift+F10", NamedKey::F10, Shift, Extended(93)},
      {"Ctrl+F1", NamedKey::F1, Ctrl, Extended(94)},
      {"Ctrl+F10", NamedKey::F10, Ctrl, Extended(103)},
      {"Alt+F1", NamedKey::F1, Alt, Extended(104)},
      {"Alt+F10", NamedKey::F10, Alt, Extended(113)},
      {"Shift+F11", NamedKey::F11, Shift, Extended(135)},
      {"Shift+F12", NamedKey::F12, Shift, Extended(136)},
      {"Ctrl+F11", NamedKey::F11, Ctrl, Extended(137)},
      {"Ctrl+F12", NamedKey::F12, Ctrl, Extended(138)},
      {"Alt+F11", NamedKey::F11, Alt, Extended(139)},
      {"Alt+F12", NamedKey::F12, Alt, Extended(140)},
      {"Tab", NamedKey::Tab, {}, BiosKey{9, 15}},
      {"Shift+Tab", NamedKey::Tab, Shift, Extended(15)},
      {"Enter", NamedKey::Enter, {}, BiosKey{13, 28}},
      {"Shift+Enter is Enter", NamedKey::Enter, Shift, BiosKey{13, 28}},
      // Ctrl+Enter is a line feed, no Enter: a field does not take it.
      {"Ctrl+Enter", NamedKey::Enter, Ctrl, BiosKey{10, 28}},
      {"Alt+Enter has none", NamedKey::Enter, Alt, std::nullopt},
      {"Backspace", NamedKey::Backspace, {}, BiosKey{8, 14}},
      {"Ctrl+Backspace", NamedKey::Backspace, Ctrl, BiosKey{127, 14}},
      {"Esc", NamedKey::Esc, {}, BiosKey{27, 1}},
      {"Alt+Esc has none", NamedKey::Esc, Alt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto key = Pc::KeystrokeOf(c.key, c.modifiers);
    EXPECT_EQ(key, c.expected) << c.name << ": got " << Describe(key) << ", expected " << Describe(c.expected);
  }
}

TEST(KeystrokesTest, TheKeypadWithNumLockOnAndOffAndShiftTurningItRound) {
  // The expected keystroke with Num Lock on and off; off is optional because the 5 then gives
  // none.
  struct Case {
    KeypadKey key;
    BiosKey on;
    std::optional<BiosKey> off;
  };
  // Num Lock changes the character and never the scan code: 7 and Home are both 71. The operators
  // and Enter give the same keystroke either way.
  const Case cases[] = {
      {KeypadKey::Digit0, {'0', 82}, Extended(82)},  {KeypadKey::Digit1, {'1', 79}, Extended(79)},
      {KeypadKey::Digit2, {'2', 80}, Extended(80)},  {KeypadKey::Digit3, {'3', 81}, Extended(81)},
      {KeypadKey::Digit4, {'4', 75}, Extended(75)},  {KeypadKey::Digit5, {'5', 76}, std::nullopt},
      {KeypadKey::Digit6, {'6', 77}, Extended(77)},  {KeypadKey::Digit7, {'7', 71}, Extended(71)},
      {KeypadKey::Digit8, {'8', 72}, Extended(72)},  {KeypadKey::Digit9, {'9', 73}, Extended(73)},
      {KeypadKey::Decimal, {'.', 83}, Extended(83)}, {KeypadKey::Star, {'*', 55}, BiosKey{'*', 55}},
      {KeypadKey::Plus, {'+', 78}, BiosKey{'+', 78}}, {KeypadKey::Minus, {'-', 74}, BiosKey{'-', 74}},
      {KeypadKey::Slash, {'/', 53}, BiosKey{'/', 53}}, {KeypadKey::Enter, {13, 28}, BiosKey{13, 28}},
  };
  for (const Case& c : cases) {
    const int index = static_cast<int>(c.key);
    EXPECT_EQ(Pc::KeypadKeystroke(c.key, true), c.on) << "keypad key " << index << " with Num Lock";
    EXPECT_EQ(Pc::KeypadKeystroke(c.key, false), c.off) << "keypad key " << index << " without Num Lock";
    // Shift turns Num Lock round for this one key press, so the expected columns change places in
    // these two checks.
    EXPECT_EQ(Pc::KeypadKeystroke(c.key, true, true), c.off) << "Shift+keypad key " << index << " with Num Lock";
    EXPECT_EQ(Pc::KeypadKeystroke(c.key, false, true), c.on) << "Shift+keypad key " << index << " without Num Lock";
  }
}

TEST(KeystrokesTest, CharactersAndAltWithThemOnTheUsLayout) {
  // What the character gives typed by itself, and what it gives with Alt held.
  struct Case {
    char character;
    std::optional<BiosKey> alone;
    std::optional<BiosKey> withAlt;
  };
  // Alt with a key of the digit row adds 118 to its scan code: '1' is 2 and becomes 120, '=' is 13
  // and becomes 131. Alt with a letter keeps the letter's scan code and drops the character. '!'
  // shares scan code 2 with '1' but has no Alt keystroke. The character 0x7F comes out as
  // Backspace, 8 with scan code 14.
  const Case cases[] = {
      {'a', BiosKey{'a', 30}, Extended(30)}, {'A', BiosKey{'A', 30}, Extended(30)},
      {'q', BiosKey{'q', 16}, Extended(16)}, {'m', BiosKey{'m', 50}, Extended(50)},
      {'1', BiosKey{'1', 2}, Extended(120)}, {'9', BiosKey{'9', 10}, Extended(128)},
      {'0', BiosKey{'0', 11}, Extended(129)}, {'-', BiosKey{'-', 12}, Extended(130)},
      {'=', BiosKey{'=', 13}, Extended(131)}, {'!', BiosKey{'!', 2}, std::nullopt},
      {' ', BiosKey{' ', 57}, std::nullopt}, {'/', BiosKey{'/', 53}, std::nullopt},
      {'\r', BiosKey{13, 28}, std::nullopt}, {'\x7f', BiosKey{8, 14}, std::nullopt},
      {'\x03', BiosKey{3, 46}, std::nullopt},  // Ctrl+C
      {'\x1c', BiosKey{28, 43}, std::nullopt}, {'\x1d', BiosKey{29, 27}, std::nullopt},  // Ctrl+\, Ctrl+]
      {'\x1e', BiosKey{30, 7}, std::nullopt},  {'\x1f', BiosKey{31, 12}, std::nullopt},  // Ctrl+6, Ctrl+-
      {'\x1b', BiosKey{27, 1}, std::nullopt}, {'\0', std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // As an int the code prints as a number in the message, where a control character would not be
    // readable.
    const int code = static_cast<unsigned char>(c.character);
    EXPECT_EQ(Pc::CharacterKeystroke(c.character), c.alone) << "character " << code;
    EXPECT_EQ(Pc::AltKeystrokeOf(c.character), c.withAlt) << "Alt with character " << code;
  }
}

// The BIOS's table by the key's place, with the machine's own lock
// toggles: what every host that sees the PC's keys reports goes through it.
TEST(KeystrokesTest, KeysByPlaceWithTheMachinesShiftFlags) {
  constexpr std::uint8_t Caps = Pc::ToggleBits::CapsLock;
  constexpr std::uint8_t Num = Pc::ToggleBits::NumLock;
  using Pc::KeyPlace;
  namespace Place = Pc::Place;
  // The modifiers held and the lock toggles are separate inputs: held is the keys that are down,
  // flags the machine's shift-flag byte.
  struct Case {
    const char* name;
    KeyPlace place;
    Modifiers held;
    std::uint8_t flags;
    std::optional<BiosKey> expected;
  };
  // Caps Lock turns Shift round for letters only, so Shift with it gives 'a' again while 1 stays
  // 1. The grey keys share numbers with the keypad and must be told apart: grey 72 is Up even with
  // Num Lock on, but plain 72 then types 8. Ctrl+[ keeps its own scan code 26, whereas the bare
  // character 27 is given Esc's scan code 1.
  const Case cases[] = {
      {"a", {30}, {}, 0, BiosKey{'a', 30}},
      {"Shift+a", {30}, Shift, 0, BiosKey{'A', 30}},
      {"a with Caps Lock", {30}, {}, Caps, BiosKey{'A', 30}},
      {"Shift+a with Caps Lock", {30}, Shift, Caps, BiosKey{'a', 30}},
      {"1 with Caps Lock stays 1", {2}, {}, Caps, BiosKey{'1', 2}},
      {"Shift+1", {2}, Shift, 0, BiosKey{'!', 2}},
      {"Ctrl+c", {46}, Ctrl, 0, BiosKey{3, 46}},
      {"Ctrl+[ is Esc's character", {26}, Ctrl, 0, BiosKey{27, 26}},
      {"Ctrl+1 has no keystroke", {2}, Ctrl, 0, std::nullopt},
      {"Alt+x", {45}, Alt, 0, Extended(45)},
      {"Alt+1", {2}, Alt, 0, Extended(120)},
      {"the 102nd key", {86}, Shift, 0, BiosKey{'|', 86}},
      {"Enter", {28}, {}, 0, BiosKey{13, 28}},
      {"Esc", {1}, {}, 0, BiosKey{27, 1}},
      {"F1", {59}, {}, 0, Extended(59)},
      {"Shift+F10", {68}, Shift, 0, Extended(93)},
      {"F12 at its own make code", Place::F12, Alt, 0, Extended(140)},
      {"grey Up", Place::Grey(72), {}, Num, Extended(72)},
      {"grey Ctrl+Right", Place::Grey(77), Ctrl, 0, Extended(116)},
      {"keypad 8 with Num Lock", {72}, {}, Num, BiosKey{'8', 72}},
      {"keypad 8 without", {72}, {}, 0, Extended(72)},
      {"Shift+keypad 8 with Num Lock", {72}, Shift, Num, Extended(72)},
      {"keypad 5 without Num Lock", {76}, {}, 0, std::nullopt},
      {"keypad /", Place::Grey(53), {}, 0, BiosKey{'/', 53}},
      {"keypad Enter", Place::Grey(28), {}, 0, BiosKey{13, 28}},
      {"Caps Lock types nothing", Place::CapsLock, {}, 0, std::nullopt},
      {"no key there", {84}, {}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // The lock keys come through here as well and must give no keystroke; their effect is what
    // ToggleAt reports.
    const std::optional<BiosKey> key = Pc::KeystrokeAt(c.place, c.held, c.flags);
    EXPECT_EQ(key, c.expected) << c.name << ": got " << Describe(key);
  }
}

TEST(KeystrokesTest, TheLockKeysAndInsTurnTheirToggles) {
  using Pc::ToggleKey;
  EXPECT_EQ(Pc::ToggleAt(Pc::Place::CapsLock, 0, false), ToggleKey::CapsLock);
  EXPECT_EQ(Pc::ToggleAt(Pc::Place::NumLock, 0, false), ToggleKey::NumLock);
  EXPECT_EQ(Pc::ToggleAt(Pc::Place::ScrollLock, 0, false), ToggleKey::ScrollLock);
  // Num Lock is on here, yet the grey Ins still turns the Insert toggle, because it has no digit
  // to type.
  EXPECT_EQ(Pc::ToggleAt(Pc::Place::Grey(82), Pc::ToggleBits::NumLock, false), ToggleKey::Insert);
  // The keypad's 0 is Ins only while it types no digit.
  EXPECT_EQ(Pc::ToggleAt(Pc::KeyPlace{82}, 0, false), ToggleKey::Insert);
  // With Num Lock on this place types '0', so typing a number must not turn Insert round.
  EXPECT_EQ(Pc::ToggleAt(Pc::KeyPlace{82}, Pc::ToggleBits::NumLock, false), std::nullopt);
  // An ordinary letter's place has no toggle.
  EXPECT_EQ(Pc::ToggleAt(Pc::KeyPlace{30}, 0, false), std::nullopt);
}

}  // namespace
