// The BIOS keyboard buffer.
#include <gtest/gtest.h>

#include "pc/keyboard.h"

namespace {

TEST(KeyboardTest, FifteenKeysAreHeldTheSixteenthIsLostOldestComeFirst) {
  Pc::Keyboard keyboard;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keyboard.Push({static_cast<std::uint8_t>('a' + i), 0})) << i;
  EXPECT_FALSE(keyboard.Push({'z', 44}));
  for (int i = 0; i < 15; ++i) {
    const auto key = keyboard.Take();
    ASSERT_TRUE(key.has_value()) << i;
    EXPECT_EQ(key->character, 'a' + i);
  }
  EXPECT_FALSE(keyboard.Take().has_value());
  EXPECT_FALSE(keyboard.KeyWaiting());
}

}  // namespace
