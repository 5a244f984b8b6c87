// The Linux console's lock lights as the game's shift-flag byte sets them,
// and as found again at the end, read from the bytes the console is given.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/terminal_control/console_locks.h"
#include "pc/keyboard.h"

namespace {

namespace Bits = Pc::ToggleBits;

// The console as a test sees it: its lights as found, and every byte it is
// given.
unsigned char foundFlags = 0;
std::vector<unsigned char> written;

bool ReadFound(unsigned char& flags) {
  flags = foundFlags;
  return true;
}
bool ReadNothing(unsigned char&) { return false; }
void Keep(unsigned char flags) noexcept { written.push_back(flags); }

class ConsoleLocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    written.clear();
    // Scroll Lock lit, and a default of the console's own (Caps Lock's,
    // in the bits above the lights) that the game leaves alone.
    foundFlags = 0x01 | 0x40;
    Hosts::UseConsoleLocksAccess(ReadFound, Keep);
  }
  void TearDown() override { Hosts::UseConsoleLocksAccess(nullptr, nullptr); }
};

TEST_F(ConsoleLocksTest, EachToggleLightsItsOwnLightAndTheLightsComeBackAsFound) {
  ASSERT_TRUE(Hosts::OpenConsoleLocks());
  // Nothing set yet: nothing to put back.
  Hosts::RestoreConsoleLocks();
  Hosts::ReapplyConsoleLocks();
  EXPECT_TRUE(written.empty());

  struct Case {
    const char* name;
    std::uint8_t shiftFlags;
    unsigned char lights;  // Scroll 1, Num 2, Caps 4
  };
  const Case cases[] = {
      {"none", 0, 0x00},
      {"Scroll Lock", Bits::ScrollLock, 0x01},
      {"Num Lock", Bits::NumLock, 0x02},
      {"Caps Lock", Bits::CapsLock, 0x04},
      {"all three, with Insert and Shift", Bits::ScrollLock | Bits::NumLock | Bits::CapsLock | Bits::Insert | 0x03,
       0x07},
  };
  for (const Case& c : cases) {
    written.clear();
    Hosts::SetConsoleLocks(c.shiftFlags);
    EXPECT_EQ(written, std::vector<unsigned char>{static_cast<unsigned char>(0x40 | c.lights)}) << c.name;
  }

  Hosts::SetConsoleLocks(Bits::NumLock);
  written.clear();
  Hosts::RestoreConsoleLocks();  // a stop, or the end
  EXPECT_EQ(written, std::vector<unsigned char>{foundFlags});
  Hosts::ReapplyConsoleLocks();  // back from the stop
  EXPECT_EQ(written, (std::vector<unsigned char>{foundFlags, 0x40 | 0x02}));
}

TEST_F(ConsoleLocksTest, NoConsoleNoLights) {
  Hosts::UseConsoleLocksAccess(ReadNothing, Keep);
  EXPECT_FALSE(Hosts::OpenConsoleLocks());
  Hosts::SetConsoleLocks(Bits::CapsLock);
  Hosts::RestoreConsoleLocks();
  EXPECT_TRUE(written.empty());
}

}  // namespace
