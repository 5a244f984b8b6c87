/*
 * Translates one terminal input event into a character and scan code by looking it up in constant
 * tables. DecodeKey sends plain characters to DecodeCharacter, which finds the scan code in the
 * keyboard rows through ScanCodeOf, and searches key codes first in KeyCodeTable, then in the
 * keypad table that depends on Num Lock. AltKeyOf uses the same rows for letters. Nothing is kept
 * between calls, and input the tables do not cover comes back as an empty optional.
 */
#include "hosts/terminal/key_table.h"

#include <curses.h>

#include "pc/cp437.h"

namespace Hosts {

// The offsets are a contract with the tables below: 0 to 9 are the digits, 10 the point, 11 to 15
// the keys for *, +, -, / and Enter. Renumbering an entry here without the matching Keypad(n) rows
// would swap keys.
const std::array<KeypadSequence, 16> ApplicationKeypadSequences = {{
    {"\033Op", ApplicationKeypadBase + 0},  {"\033Oq", ApplicationKeypadBase + 1},
    {"\033Or", ApplicationKeypadBase + 2},  {"\033Os", ApplicationKeypadBase + 3},
    {"\033Ot", ApplicationKeypadBase + 4},  {"\033Ou", ApplicationKeypadBase + 5},
    {"\033Ov", ApplicationKeypadBase + 6},  {"\033Ow", ApplicationKeypadBase + 7},
    {"\033Ox", ApplicationKeypadBase + 8},  {"\033Oy", ApplicationKeypadBase + 9},
    {"\033On", ApplicationKeypadBase + 10}, {"\033Oj", ApplicationKeypadBase + 11},
    {"\033Ok", ApplicationKeypadBase + 12}, {"\033Om", ApplicationKeypadBase + 13},
    {"\033Oo", ApplicationKeypadBase + 14}, {"\033OM", ApplicationKeypadBase + 15},
}};

namespace {

using Pc::BiosKey;

constexpr int Keypad(int index) { return ApplicationKeypadBase + index; }

struct KeyCodeEntry {
  int keyCode;
  BiosKey key;
};

// A key is written as {character, scan code}, with character 0 for keys that produce none. Codes
// found here ignore Num Lock, so the keypad's operators and Enter belong here and its digits in
// KeypadTable.
constexpr KeyCodeEntry KeyCodeTable[] = {
    {KEY_UP, {0, 72}},        {KEY_DOWN, {0, 80}},      {KEY_LEFT, {0, 75}},
    {KEY_RIGHT, {0, 77}},     {KEY_HOME, {0, 71}},      {KEY_END, {0, 79}},
    {KEY_PPAGE, {0, 73}},     {KEY_NPAGE, {0, 81}},     {KEY_IC, {0, 82}},
    {KEY_DC, {0, 83}},        {KEY_BACKSPACE, {8, 14}}, {KEY_ENTER, {13, 28}},
    {KEY_BTAB, {0, 15}},
    // Shifted cursor keys are the plain ones, as with Num Lock off.
    {KEY_SR, {0, 72}},        {KEY_SF, {0, 80}},        {KEY_SLEFT, {0, 75}},
    {KEY_SRIGHT, {0, 77}},    {KEY_SHOME, {0, 71}},     {KEY_SEND, {0, 79}},
    {KEY_SPREVIOUS, {0, 73}}, {KEY_SNEXT, {0, 81}},     {KEY_SIC, {0, 82}},
    {KEY_SDC, {0, 83}},
    {KEY_F(1), {0, 59}},      {KEY_F(2), {0, 60}},      {KEY_F(3), {0, 61}},
    {KEY_F(4), {0, 62}},      {KEY_F(5), {0, 63}},      {KEY_F(6), {0, 64}},
    {KEY_F(7), {0, 65}},      {KEY_F(8), {0, 66}},      {KEY_F(9), {0, 67}},
    {KEY_F(10), {0, 68}},     {KEY_F(11), {0, 133}},    {KEY_F(12), {0, 134}},
    // F13-F24 are Shift+F1-F12 as xterm numbers them.
    {KEY_F(13), {0, 84}},     {KEY_F(14), {0, 85}},     {KEY_F(15), {0, 86}},
    {KEY_F(16), {0, 87}},     {KEY_F(17), {0, 88}},     {KEY_F(18), {0, 89}},
    {KEY_F(19), {0, 90}},     {KEY_F(20), {0, 91}},     {KEY_F(21), {0, 92}},
    {KEY_F(22), {0, 93}},     {KEY_F(23), {0, 135}},    {KEY_F(24), {0, 136}},
    {Keypad(11), {'*', 55}},  {Keypad(12), {'+', 78}},  {Keypad(13), {'-', 74}},
    {Keypad(14), {'/', 53}},  {Keypad(15), {13, 28}},
};

// The numeric keypad's digit keys, which Num Lock switches.
struct KeypadEntry {
  int keyCode;
  BiosKey withNumLock;
  std::optional<BiosKey> withoutNumLock;
};

constexpr KeypadEntry KeypadTable[] = {
    {KEY_A1, {'7', 71}, BiosKey{0, 71}},     {KEY_A3, {'9', 73}, BiosKey{0, 73}},
    // The middle key does nothing without Num Lock.
    {KEY_B2, {'5', 76}, std::nullopt},       {KEY_BEG, {'5', 76}, std::nullopt},
    {KEY_C1, {'1', 79}, BiosKey{0, 79}},     {KEY_C3, {'3', 81}, BiosKey{0, 81}},
    {Keypad(0), {'0', 82}, BiosKey{0, 82}},  {Keypad(1), {'1', 79}, BiosKey{0, 79}},
    {Keypad(2), {'2', 80}, BiosKey{0, 80}},  {Keypad(3), {'3', 81}, BiosKey{0, 81}},
    {Keypad(4), {'4', 75}, BiosKey{0, 75}},  {Keypad(5), {'5', 76}, std::nullopt},
    {Keypad(6), {'6', 77}, BiosKey{0, 77}},  {Keypad(7), {'7', 71}, BiosKey{0, 71}},
    {Keypad(8), {'8', 72}, BiosKey{0, 72}},  {Keypad(9), {'9', 73}, BiosKey{0, 73}},
    {Keypad(10), {'.', 83}, BiosKey{0, 83}},
};

// The US keyboard's rows: each character with the scan code of its key,
// counting up from the row's first scan code.
struct KeyRow {
  std::string_view characters;
  std::uint8_t firstScanCode;
};

constexpr KeyRow KeyRows[] = {
    {"1234567890-=", 2}, {"!@#$%^&*()_+", 2}, {"qwertyuiop[]", 16}, {"QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", 30}, {"ASDFGHJKL:\"~", 30}, {"\\zxcvbnm,./", 43}, {"|ZXCVBNM<>?", 43},
    {" ", 57},
};

// The position in the row is the offset from its first scan code: 'e' is at index 2 of the row
// starting at 16, so it gives 18. A character in no row gives 0.
std::uint8_t ScanCodeOf(int character) {
  for (const KeyRow& row : KeyRows) {
    const std::size_t at = row.characters.find(static_cast<char>(character));
    if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.firstScanCode + at);
  }
  return 0;
}

std::optional<BiosKey> DecodeCharacter(int character) {
  switch (character) {
    case 8:
    case 127:
      return BiosKey{8, 14};
    case 9:
      return BiosKey{9, 15};
    case 13:
      return BiosKey{13, 28};
    case 27:
      return EscKey;
    default:
      break;
  }
  // A control character keeps its own value but takes the scan code of its letter: 3 becomes 'c',
  // index 3 of the row starting at 43, giving {3, 46}.
  if (character >= 1 && character <= 26) {
    return BiosKey{static_cast<std::uint8_t>(character), ScanCodeOf('a' + character - 1)};
  }
  if (character >= 32 && character < 127) {
    return BiosKey{static_cast<std::uint8_t>(character), ScanCodeOf(character)};
  }
  // Text beyond ASCII has no key in the rows above, so it carries scan code 0; a character that
  // code page 437 lacks falls through to the empty result.
  if (character >= 128) {
    if (const auto code = Pc::UnicodeToCp437(static_cast<char32_t>(character))) return BiosKey{*code, 0};
  }
  return std::nullopt;
}

}  // namespace

std::optional<BiosKey> DecodeKey(TerminalKey key, bool numLock) {
  if (!key.isKeyCode) return DecodeCharacter(key.value);
  for (const KeyCodeEntry& entry : KeyCodeTable) {
    if (entry.keyCode == key.value) return entry.key;
  }
  for (const KeypadEntry& entry : KeypadTable) {
    if (entry.keyCode == key.value) return numLock ? entry.withNumLock : entry.withoutNumLock;
  }
  return std::nullopt;
}

std::optional<BiosKey> AltKeyOf(int character) {
  // '1' gives 119 + 1 = 120 and '9' gives 128, so '0', '-' and '=' continue at 129 to 131, in
  // their order on the keyboard row.
  if (character >= '1' && character <= '9') return BiosKey{0, static_cast<std::uint8_t>(119 + character - '0')};
  if (character == '0') return BiosKey{0, 129};
  if (character == '-') return BiosKey{0, 130};
  if (character == '=') return BiosKey{0, 131};
  const bool letter = (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
  // Upper and lower case rows start at the same scan code, so 'a' and 'A' both give 30.
  if (letter) return BiosKey{0, ScanCodeOf(character)};
  return std::nullopt;
}

}  // namespace Hosts
