// The BIOS keyboard buffer and its shift-flag byte's toggles.
#include <gtest/gtest.h>

#include "pc/keyboard.h"

namespace {

// Drives a fresh Keyboard directly, without a machine. Push fills a queue of fifteen keys and
// reports a refusal by false, and Take empties it in order of arrival. The toggles live in one
// flag byte, which PressToggleKey changes one bit at a time and the lock queries read.
TEST(KeyboardTest, FifteenKeysAreHeldTheSixteenthIsLostOldestComeFirst) {
  Pc::Keyboard keyboard;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keyboard.Push({static_cast<std::uint8_t>('a' + i), 0})) << i;
  EXPECT_FALSE(keyboard.Push({'z', 44}));
  for (int i = 0; i < 15; ++i) {
    const auto key = keyboard.Take();
    ASSERT_TRUE(key.has_value()) << i;
    EXPECT_EQ(key->character, 'a' + i);
  }
  // The refused 'z' must not turn up after the fifteenth key, 'o'.
  EXPECT_FALSE(keyboard.Take().has_value());
  EXPECT_FALSE(keyboard.KeyWaiting());
}

TEST(KeyboardTest, EachToggleKeyTurnsItsOwnBitRoundAndLeavesTheOthers) {
  using Pc::ToggleKey;
  namespace Bit = Pc::ToggleBits;
  struct Case {
    const char* name;
    ToggleKey key;
    std::uint8_t before;
    std::uint8_t after;
  };
  const Case cases[] = {
      {"Num Lock on", ToggleKey::NumLock, 0, Bit::NumLock},
      {"Num Lock off", ToggleKey::NumLock, Bit::NumLock, 0},
      {"Caps Lock beside Num Lock", ToggleKey::CapsLock, Bit::NumLock, Bit::NumLock | Bit::CapsLock},
      {"Scroll Lock off, the rest kept", ToggleKey::ScrollLock, 0xFF, 0xFF & ~Bit::ScrollLock},
      {"Ins", ToggleKey::Insert, Bit::ScrollLock, Bit::ScrollLock | Bit::Insert},
      // The held shift keys' bits are no toggles and stay as written.
      {"Caps Lock with Shift's bits", ToggleKey::CapsLock, 0x03, 0x03 | Bit::CapsLock},
  };
  for (const Case& c : cases) {
    Pc::Keyboard keyboard;
    keyboard.WriteShiftFlags(c.before);
    keyboard.PressToggleKey(c.key);
    EXPECT_EQ(keyboard.ShiftFlags(), c.after) << c.name;
    // The expected lock state is worked out from the after byte, so the query must agree with the
    // flags in every row, also where another key was pressed.
    EXPECT_EQ(keyboard.NumLockOn(), (c.after & Bit::NumLock) != 0) << c.name;
    EXPECT_EQ(keyboard.CapsLockOn(), (c.after & Bit::CapsLock) != 0) << c.name;
  }
}

}  // namespace
