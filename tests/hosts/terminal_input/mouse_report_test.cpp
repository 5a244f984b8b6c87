// The buttons a mouse report shows held, in every encoding.
#include <gtest/gtest.h>

#include "hosts/terminal_input/mouse_report.h"

namespace {

using Hosts::MouseReport;

// These are not in the order of the report's codes: code 1 is the middle button, bit 4, and code 2
// the right one, bit 2.
constexpr int Left = 1;  // the driver's bits
constexpr int Right = 2;
constexpr int Middle = 4;

MouseReport Sgr(int code, bool released) { return MouseReport{code, released, true, 10, 5}; }
// Without a released flag, since this form reports a release as code 3, which names no button and
// so lets all of them go.
MouseReport Old(int code) { return MouseReport{code, false, false, 10, 5}; }

TEST(MouseReportTest, EachReportSaysWhichButtonsAreHeld) {
  struct Case {
    const char* name;
    int before;
    MouseReport report;
    int after;
  };
  // The low two bits of a code name the button, 3 meaning none; 4 and 16 are modifiers, 32 is
  // motion and 64 the wheel. So 33 is motion with the middle button, and 35 + 4 + 16 is still
  // motion with none held.
  const Case cases[] = {
      {"SGR left press", 0, Sgr(0, false), Left},
      {"SGR middle press", 0, Sgr(1, false), Middle},
      {"SGR right press", Left, Sgr(2, false), Left | Right},
      {"SGR middle release keeps the others", Left | Middle, Sgr(1, true), Left},
      {"SGR release of a button not held", Left, Sgr(2, true), Left},
      {"SGR motion with the middle button held", 0, Sgr(33, false), Middle},
      {"SGR motion with none held lets a lost release go", Middle | Left, Sgr(35, false), 0},
      {"SGR motion with modifiers and none held", Middle, Sgr(35 + 4 + 16, false), 0},
      {"SGR wheel changes nothing", Middle, Sgr(64, false), Middle},
      {"SGR wheel with motion changes nothing", Left, Sgr(96, false), Left},
      {"old form press", 0, Old(1), Middle},
      {"old form release lets all go", Left | Middle | Right, Old(3), 0},
      {"old form motion with none held", Middle, Old(35), 0},
      {"old form motion with left held", 0, Old(32), Left},
      {"old form wheel", Left, Old(65), Left},
      {"a code beyond the buttons", Right, Old(131), Right},
  };
  for (const Case& c : cases) EXPECT_EQ(Hosts::ButtonsHeldAfter(c.before, c.report), c.after) << c.name;
}

}  // namespace
