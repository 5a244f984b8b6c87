#include "hosts/terminal_input/mouse_report.h"

namespace Hosts {

namespace {
constexpr int MotionBit = 32;
constexpr int WheelBits = 64 | 128;  // the wheel, and buttons 8-11
constexpr int NoButton = 3;
}  // namespace

int DriverButtonBit(int button) {
  // xterm numbers the buttons left, middle, right; the driver left, right, middle.
  switch (button) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 2;
    default: return 0;
  }
}

int ButtonsHeldAfter(int held, const MouseReport& report) {
  if (report.code < 0 || (report.code & WheelBits) != 0) return held;
  const int button = report.code & 3;
  if (button == NoButton) {
    // Motion with nothing held, or the old forms' release of every button.
    return (report.code & MotionBit) != 0 || !report.sgr || report.released ? 0 : held;
  }
  const int bit = DriverButtonBit(button);
  if (report.released && (report.code & MotionBit) == 0) return held & ~bit;
  return held | bit;
}

}  // namespace Hosts
