// Terminal keys to BIOS keystrokes: the key table, Num Lock on the keypad,
// and what an ESC means.
#include <gtest/gtest.h>

#include <curses.h>

#include <random>
#include <vector>

#include "hosts/terminal/key_decoder.h"

namespace {

using Hosts::KeyDecoder;
using Hosts::TerminalKey;
using Pc::BiosKey;

// Each test feeds terminal keys to a KeyDecoder and compares the BIOS keystrokes that come out.
// Most are tables handed to Check, which gives every case a new decoder through Decode, so no
// state passes from one case to the next. Decode gathers what Feed returns for each key and then
// what InputDrained releases, since an ESC has to be held back until the decoder knows what
// follows it. The last test instead keeps one decoder through a long random stream, to show that
// leftover state does no harm.
struct Input {
  TerminalKey key;
  // Inputs that give no time all arrive at 0, so an ESC and the key after it count as typed
  // together.
  double seconds = 0;  // when it was read
};

constexpr TerminalKey Char(int character) { return TerminalKey{false, character}; }
constexpr TerminalKey Code(int keyCode) { return TerminalKey{true, keyCode}; }
// As the cases use it, index 0 to 9 is the digit on the key, 10 the point and 12 the plus.
constexpr TerminalKey Keypad(int index) { return Code(Hosts::ApplicationKeypadBase + index); }
constexpr BiosKey Extended(int scanCode) { return BiosKey{0, static_cast<std::uint8_t>(scanCode)}; }

// Feeds the inputs in order, then tells the decoder ncurses has no more.
std::vector<BiosKey> Decode(const std::vector<Input>& inputs, bool numLock) {
  KeyDecoder decoder;
  std::vector<BiosKey> keys;
  for (const Input& input : inputs) {
    // One Feed may give no key or several: an ESC gives nothing yet, as it may turn out to be Alt.
    for (const BiosKey& key : decoder.Feed(input.key, input.seconds, numLock)) keys.push_back(key);
  }
  // Without this the case "Esc alone" would give nothing, as no later key comes to settle the ESC.
  for (const BiosKey& key : decoder.InputDrained()) keys.push_back(key);
  return keys;
}

// Shows numbers, so control characters stay readable in a failure: Esc and then x reads
// (27,1)(120,45).
std::string Describe(const std::vector<BiosKey>& keys) {
  std::string text;
  for (const BiosKey& key : keys) text += "(" + std::to_string(key.character) + "," + std::to_string(key.scanCode) + ")";
  return text.empty() ? "nothing" : text;
}

struct Case {
  const char* name;
  std::vector<Input> inputs;
  std::vector<BiosKey> expected;
  bool numLock = false;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::vector<BiosKey> keys = Decode(c.inputs, c.numLock);
    EXPECT_EQ(keys, c.expected) << c.name << ": got " << Describe(keys) << ", expected " << Describe(c.expected);
  }
}

// The scan code is that of the physical key, so '#' has the 4 of the 3 key and Ctrl+A the 30 of
// the A key. Characters with no key of their own, such as 130, have scan code 0. 0x263A is code
// page 437's glyph for code 1, and must not come out as Ctrl+A.
TEST(KeyDecoderTest, OrdinaryAndControlKeys) {
  Check({
      {"letter", {{Char('a')}}, {{'a', 30}}},
      {"capital", {{Char('Q')}}, {{'Q', 16}}},
      {"digit", {{Char('7')}}, {{'7', 8}}},
      {"shifted digit", {{Char('#')}}, {{'#', 4}}},
      {"space", {{Char(' ')}}, {{' ', 57}}},
      {"Enter (carriage return)", {{Char(13)}}, {{13, 28}}},
      {"keypad Enter", {{Code(KEY_ENTER)}}, {{13, 28}}},
      {"Backspace as DEL", {{Char(127)}}, {{8, 14}}},
      {"Backspace as ^H", {{Char(8)}}, {{8, 14}}},
      {"Backspace key code", {{Code(KEY_BACKSPACE)}}, {{8, 14}}},
      {"Tab", {{Char(9)}}, {{9, 15}}},
      {"Shift+Tab", {{Code(KEY_BTAB)}}, {Extended(15)}},
      {"Ctrl+A", {{Char(1)}}, {{1, 30}}},
      {"Ctrl+S reaches the game", {{Char(19)}}, {{19, 31}}},
      {"Ctrl+Q reaches the game", {{Char(17)}}, {{17, 16}}},
      {"e acute is code page 437 130", {{Char(0xE9)}}, {{130, 0}}},
      {"pound sign", {{Char(0xA3)}}, {{156, 0}}},
      {"a character code page 437 lacks", {{Char(0x20AC)}}, {}},
      {"a glyph of a control code is no control key", {{Char(0x263A)}}, {}},
      {"NUL", {{Char(0)}}, {}},
  });
}

// F1 to F10 run from 59 to 68 without a gap, but F11 and F12 are 133 and 134, so one formula does
// not cover all twelve.
TEST(KeyDecoderTest, ExtendedKeysAreCharacterZeroAndAScanCode) {
  Check({
      {"Home", {{Code(KEY_HOME)}}, {Extended(71)}},
      {"Up", {{Code(KEY_UP)}}, {Extended(72)}},
      {"PgUp", {{Code(KEY_PPAGE)}}, {Extended(73)}},
      {"Left", {{Code(KEY_LEFT)}}, {Extended(75)}},
      {"Right", {{Code(KEY_RIGHT)}}, {Extended(77)}},
      {"End", {{Code(KEY_END)}}, {Extended(79)}},
      {"Down", {{Code(KEY_DOWN)}}, {Extended(80)}},
      {"PgDn", {{Code(KEY_NPAGE)}}, {Extended(81)}},
      {"Ins", {{Code(KEY_IC)}}, {Extended(82)}},
      {"Del", {{Code(KEY_DC)}}, {Extended(83)}},
      {"F1", {{Code(KEY_F(1))}}, {Extended(59)}},
      {"F10", {{Code(KEY_F(10))}}, {Extended(68)}},
      {"F11", {{Code(KEY_F(11))}}, {Extended(133)}},
      {"F12", {{Code(KEY_F(12))}}, {Extended(134)}},
      {"Shift+Left", {{Code(KEY_SLEFT)}}, {Extended(75)}},
      {"a key code nobody maps", {{Code(KEY_MAX + 40)}}, {}},
      {"mouse and resize are not keys", {{Code(KEY_MOUSE)}, {Code(KEY_RESIZE)}}, {}},
  });
}

// Num Lock changes the character and leaves the scan code: keypad 7 is ('7',71) with it on and
// (0,71) with it off. Keypad 5 has no cursor meaning, so it gives nothing when off. KEY_HOME
// ignores the state, as it is not a keypad code.
TEST(KeyDecoderTest, NumLockTurnsTheKeypadIntoDigits) {
  Check({
      {"keypad 7, Num Lock on", {{Code(KEY_A1)}}, {{'7', 71}}, true},
      {"keypad 7, Num Lock off", {{Code(KEY_A1)}}, {Extended(71)}, false},
      {"keypad 3, Num Lock on", {{Code(KEY_C3)}}, {{'3', 81}}, true},
      {"keypad 3, Num Lock off", {{Code(KEY_C3)}}, {Extended(81)}, false},
      {"keypad 5, Num Lock on", {{Code(KEY_B2)}}, {{'5', 76}}, true},
      {"keypad 5, Num Lock off", {{Code(KEY_B2)}}, {}, false},
      {"application keypad 0, on", {{Keypad(0)}}, {{'0', 82}}, true},
      {"application keypad 0, off", {{Keypad(0)}}, {Extended(82)}, false},
      {"application keypad 8, on", {{Keypad(8)}}, {{'8', 72}}, true},
      {"application keypad 8, off", {{Keypad(8)}}, {Extended(72)}, false},
      {"application keypad point, on", {{Keypad(10)}}, {{'.', 83}}, true},
      {"application keypad point, off", {{Keypad(10)}}, {Extended(83)}, false},
      {"keypad plus either way", {{Keypad(12)}}, {{'+', 78}}, false},
      {"the cursor keys proper stay cursor keys", {{Code(KEY_HOME)}}, {Extended(71)}, true},
  });
}

// Alt gives character 0 and the key's scan code, the same for x and X; the digit row has codes of
// its own, 121 for 2 up to 129 for 0. A dropped sequence must take its whole tail along, or the
// digits and the ~ would reach the game as typed keys.
TEST(KeyDecoderTest, EscapeAloneWithAltOrAsNoise) {
  // Long enough for the decoder to take the ESC as a key by itself, where 0.001 still makes it
  // Alt.
  constexpr double Later = 0.2;
  Check({
      {"Esc alone", {{Char(27)}}, {{27, 1}}},
      {"Alt+X", {{Char(27), 0}, {Char('x'), 0.001}}, {Extended(45)}},
      {"Alt+Shift+X", {{Char(27)}, {Char('X')}}, {Extended(45)}},
      {"Alt+2", {{Char(27)}, {Char('2')}}, {Extended(121)}},
      {"Alt+0", {{Char(27)}, {Char('0')}}, {Extended(129)}},
      {"Esc, then x a moment later", {{Char(27), 0}, {Char('x'), Later}}, {{27, 1}, {'x', 45}}},
      {"Esc twice", {{Char(27)}, {Char(27)}}, {{27, 1}, {27, 1}}},
      {"Alt+punctuation is dropped", {{Char(27)}, {Char('!')}}, {}},
      {"Alt with a cursor key is the key", {{Char(27)}, {Code(KEY_UP)}}, {Extended(72)}},
      {"an unknown control sequence is dropped",
       {{Char(27)}, {Char('[')}, {Char('2')}, {Char('0')}, {Char('0')}, {Char('~')}, {Char('a')}},
       {{'a', 30}}},
      {"an unknown SS3 key is dropped", {{Char(27)}, {Char('O')}, {Char('z')}, {Char('b')}}, {{'b', 48}}},
      {"ESC O alone is Alt+Shift+O", {{Char(27)}, {Char('O')}}, {Extended(24)}},
      {"an unfinished sequence is given up",
       {{Char(27), 0}, {Char('['), 0}, {Char('1'), 0}, {Char('q'), Later}},
       {{'q', 16}}},
  });
}

// Any stream of key results, however garbled, gives only well-formed keys
// and leaves the decoder able to read the next key typed after a pause.
TEST(KeyDecoderTest, GarbageNeverBreaksTheDecoder) {
  // The fixed seed repeats the same stream on every run with the same standard library, so a
  // failing round can be found again.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> pick(0, 9);
  std::uniform_int_distribution<int> character(0, 0x2FFF);
  // Goes past KEY_MAX to include codes that no key has.
  std::uniform_int_distribution<int> keyCode(0, KEY_MAX + 100);
  std::uniform_int_distribution<int> ascii(0x20, 0x7E);
  KeyDecoder decoder;
  double seconds = 0;
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 50; ++i) {
      // Of ten values three are ESC and one is '[', so that many sequences are begun and broken
      // off.
      const int kind = pick(random);
      TerminalKey key;
      if (kind < 3) key = Char(27);
      else if (kind < 5) key = Char(ascii(random));
      else if (kind < 7) key = Char(character(random));
      else if (kind < 8) key = Char('[');
      else key = Code(keyCode(random));
      // Steps of 0 to 0.018 seconds; time never runs backwards.
      seconds += pick(random) * 0.002;
      for (const BiosKey& bios : decoder.Feed(key, seconds, pick(random) < 5)) {
        // Either half may be 0, as in (130,0) or (0,71), but both at once would be no key.
        EXPECT_TRUE(bios.character != 0 || bios.scanCode != 0);
      }
    }
    // Settles whatever the garbage left pending; the keys it gives are not looked at.
    decoder.InputDrained();
    seconds += 1;
    const std::vector<BiosKey> expected = {BiosKey{'k', 37}};
    // The k must come out of Feed at once and alone, with nothing left over from the garbage
    // before it.
    EXPECT_EQ(decoder.Feed(Char('k'), seconds, false), expected) << "round " << round;
  }
}

}  // namespace
