// The real pointer's reports as the driver comes to show them: where its
// pointer stands and which buttons it shows, take by take of the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/fake_host.h"
#include "pc/machine.h"

namespace {

using Pc::MouseDriver;

// What a take hands over: nothing, the pointer moved, or a change of the
// buttons.
enum class Taken { Nothing, Moved, ButtonsChanged };

// One report in table form, which Give turns into a call on the input queue. A place has its row
// first but a motion its x first, so a and b change axes between the kinds.
struct Report {
  enum class Kind { At, Off, By, Held } kind = Kind::Held;
  double a = 0;  // row, or x moved
  double b = 0;  // column, or y moved
  // The whole set of buttons down after the report, one bit each, not the change: 3 is buttons 1
  // and 2 together, and a following 1 means that 2 was released.
  int buttons = 0;
};
// At the middle of a cell, on the screen or off it (its nearest cell).
Report At(int row, int column, int buttons) { return {Report::Kind::At, double(row), double(column), buttons}; }
Report Off(int row, int column, int buttons) { return {Report::Kind::Off, double(row), double(column), buttons}; }
Report By(double dx, double dy, int buttons) { return {Report::Kind::By, dx, dy, buttons}; }
// Held with no buttons is how the table writes a focus loss; Give tells the two apart by the zero.
Report Focus() { return {Report::Kind::Held, 0, 0, 0}; }

void Give(Pc::InputQueue& input, const Report& report) {
  // Of use to At and Off only. A motion's numbers pass through here as well, but its case hands on
  // the raw a and b, fractions included.
  const int x = MouseDriver::CellToPixelX(static_cast<int>(report.b));
  const int y = MouseDriver::CellToPixelY(static_cast<int>(report.a));
  switch (report.kind) {
    case Report::Kind::At: input.PointerAt(x, y, true, report.buttons); break;
    case Report::Kind::Off: input.PointerAt(x, y, false, report.buttons); break;
    case Report::Kind::By: input.PointerMoved(report.a, report.b, report.buttons); break;
    case Report::Kind::Held:
      if (report.buttons == 0) {
        input.FocusLost();
      } else {
        input.ButtonsHeld(report.buttons);
      }
      break;
  }
}

// What a take gives: what it says, then the driver's buttons and cell.
struct Take {
  // Compared with what Bench::Take returns; the other fields are compared with the driver's state
  // after that take.
  Taken taken;
  int buttons;
  int row;
  int column;
};

// In cells counted from 1, both ends included.
struct Window {
  int top, left, bottom, right;
};
constexpr Window Menu{10, 32, 16, 47};  // the main menu's items
// With the whole screen as the window no cell lies outside it, so only the off-screen flag can
// keep a press from being a click.
constexpr Window Screen{1, 1, 25, 80};

// The driver as the game leaves it: the window set, the pointer placed.
void PlaceDriver(MouseDriver& mouse, Window window, int row, int column) {
  mouse.Install(true);
  mouse.Reset();
  // Cells are 8 pixels wide and high, so 8 * n - 1 is the last pixel of cell n. Menu's columns 32
  // to 47 become x from 255 to 375, and its rows 10 to 16 become y from 79 to 127.
  mouse.SetVerticalLimits(8 * window.top - 1, 8 * window.bottom - 1);
  mouse.SetHorizontalLimits(8 * window.left - 1, 8 * window.right - 1);
  // Placed last, because setting the limits moves a pointer that lies outside them.
  mouse.SetPosition(8 * column - 1, 8 * row - 1);
}

// A machine with the fake host, its driver placed.
struct Bench {
  Pc::Machine machine;
  Testing::FakeHost host{machine};
  // The members are built before this body runs, so the host is already attached when the driver
  // is placed.
  Bench(Window window, int row, int column) { PlaceDriver(machine.mouse, window, row, column); }
  Taken Take(Pc::TakeMoment moment = Pc::TakeMoment::Waiting) {
    const int before = machine.mouse.Status().buttons;
    if (!machine.TakeInput(moment)) return Taken::Nothing;
    // Moved means only that something was handed over without a change of the buttons. The pointer
    // may have stood still, as with the late release after a focus loss.
    return machine.mouse.Status().buttons != before ? Taken::ButtonsChanged : Taken::Moved;
  }
};

// Compares by cell rather than by pixel, and as text, so that a failure prints both states
// readably.
std::string Describe(const MouseDriver& mouse) {
  const Pc::MouseStatus status = mouse.Status();
  return "buttons " + std::to_string(status.buttons) + " at " + std::to_string(MouseDriver::RowOfPixel(status.y)) +
         "," + std::to_string(MouseDriver::ColumnOfPixel(status.x));
}

TEST(PointerInputTest, ReportsBecomeTheDriversPointerAndClicksTakeByTake) {
  struct Case {
    const char* name;
    Window window;
    std::vector<Report> reports;
    std::vector<Take> takes;  // then no report is left
  };
  // The motion cases start from pixel 359, 79, the last of cell 10,45. Two moves of 0.6 make 1.2,
  // which reaches 360, the first pixel of column 46; if each were cut to whole pixels the pointer
  // would stay in 45. A move by -400, 900 is held at 255, 127, which is cell 16,32.
  const Case cases[] = {
      {"a press inside, then its release",
       Menu,
       {At(12, 40, 1), At(12, 40, 0)},
       {{Taken::ButtonsChanged, 1, 12, 40}, {Taken::ButtonsChanged, 0, 12, 40}}},
      {"a press outside is no click, nor its release inside",
       Menu,
       {At(5, 5, 1), At(12, 40, 1), At(12, 40, 0)},
       {{Taken::Moved, 0, 12, 40}}},
      {"the pointer is held inside the window; a press there is a click",
       Menu,
       {At(12, 60, 0), At(12, 47, 4), At(12, 47, 0)},
       {{Taken::ButtonsChanged, 4, 12, 47}, {Taken::ButtonsChanged, 0, 12, 47}}},
      {"off the screen a press is no click, even on the window's nearest cell",
       Screen,
       {Off(25, 40, 1), Off(25, 40, 0)},
       {{Taken::Moved, 0, 25, 40}}},
      {"a press and release in one report each are both seen, moves after them wait",
       Menu,
       {At(12, 40, 0), At(12, 40, 1), At(12, 40, 0), At(14, 41, 0)},
       {{Taken::ButtonsChanged, 1, 12, 40}, {Taken::ButtonsChanged, 0, 12, 40}, {Taken::Moved, 0, 14, 41}}},
      {"a release never reported ends with the next report that shows the button up",
       Menu,
       {At(12, 40, 1), At(13, 41, 0)},
       {{Taken::ButtonsChanged, 1, 12, 40}, {Taken::ButtonsChanged, 0, 13, 41}}},
      {"after a press outside whose release was lost, a press inside is a click",
       Menu,
       {At(5, 5, 1), At(12, 40, 0), At(12, 40, 1)},
       {{Taken::ButtonsChanged, 1, 12, 40}}},
      {"a button held since a press outside stays no click as the pointer comes in",
       Menu,
       {At(5, 5, 1), At(12, 40, 1)},
       {{Taken::Moved, 0, 12, 40}}},
      {"a second button pressed outside is no click; the first's release is",
       Menu,
       {At(12, 40, 1), At(3, 3, 3), At(3, 3, 1), At(12, 40, 0)},
       {{Taken::ButtonsChanged, 1, 12, 40}, {Taken::ButtonsChanged, 0, 12, 40}}},
      {"a focus loss lets every button go, and the late release changes nothing",
       Menu,
       {At(12, 40, 3), Focus(), At(12, 40, 0)},
       {{Taken::ButtonsChanged, 3, 12, 40}, {Taken::ButtonsChanged, 0, 12, 40}, {Taken::Moved, 0, 12, 40}}},
      {"a report without a place keeps the pointer where it is",
       Menu,
       {At(12, 40, 0), Report{Report::Kind::Held, 0, 0, 2}},
       {{Taken::ButtonsChanged, 2, 12, 40}}},
      {"a mouse's motion moves the pointer from where the game put it",
       Menu,
       {By(8, 0, 0)},
       {{Taken::Moved, 0, 10, 46}}},
      {"fractions of a pixel moved add up",
       Menu,
       {By(0.6, 0, 0), By(0.6, 0, 0)},
       {{Taken::Moved, 0, 10, 46}}},
      {"a mouse's pointer is held inside the window and its press is a click there",
       Menu,
       {By(-400, 900, 0), By(0, 0, 1), By(-3, -1, 0)},
       {{Taken::ButtonsChanged, 1, 16, 32}, {Taken::ButtonsChanged, 0, 16, 32}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(c.window, 10, 45);
    // Everything is queued before the first take, so the table also shows how takes divide the
    // queue. With the second button pressed outside, the two reports at 3,3 change nothing shown,
    // and the second take runs on to the first button's release.
    for (const Report& report : c.reports) Give(bench.machine.input, report);
    for (std::size_t k = 0; k < c.takes.size(); ++k) {
      const Take& expected = c.takes[k];
      EXPECT_EQ(bench.Take(), expected.taken) << "take " << k + 1;
      EXPECT_EQ(Describe(bench.machine.mouse), "buttons " + std::to_string(expected.buttons) + " at " + std::to_string(expected.row) +
                                     "," + std::to_string(expected.column))
          << "take " << k + 1;
    }
    // The table must list every take: nothing may be left in the queue, and one more take must
    // come back empty.
    EXPECT_TRUE(bench.machine.input.Empty());
    EXPECT_EQ(bench.Take(), Taken::Nothing);
  }
}

TEST(PointerInputTest, TheTakeBeforeTheDiscardLeavesTheButtonsAsTheyAreNow) {
  Bench bench(Menu, 10, 45);
  Pc::InputQueue& input = bench.machine.input;
  // Three changes of the buttons, with the release off the screen. Taken one by one they would
  // need three takes; TakeWaitingInput must go through them all and leave only the last state.
  input.PointerAt(MouseDriver::CellToPixelX(40), MouseDriver::CellToPixelY(12), true, 1);
  input.PointerAt(MouseDriver::CellToPixelX(40), MouseDriver::CellToPixelY(12), false, 0);
  input.PointerAt(MouseDriver::CellToPixelX(41), MouseDriver::CellToPixelY(13), true, 2);
  bench.machine.TakeWaitingInput();
  EXPECT_TRUE(input.Empty());
  EXPECT_EQ(Describe(bench.machine.mouse), "buttons 2 at 13,41");
}

TEST(PointerInputTest, LettingGoReleasesAtOnceAndPressesNothing) {
  Bench bench(Menu, 10, 45);
  Pc::InputQueue& input = bench.machine.input;
  const MouseDriver& mouse = bench.machine.mouse;
  input.PointerAt(MouseDriver::CellToPixelX(40), MouseDriver::CellToPixelY(12), true, 1);
  ASSERT_EQ(bench.Take(), Taken::ButtonsChanged);
  // The argument is the set of buttons still down. Button 2 was not down before, so naming it here
  // must not press it, while button 1 stays held.
  input.LetGo(1 | 2);
  bench.Take();
  EXPECT_EQ(mouse.Status().buttons, 1) << "a release may not press a button";
  input.LetGo(0);
  EXPECT_EQ(bench.Take(), Taken::ButtonsChanged);
  EXPECT_EQ(mouse.Status().buttons, 0);
  EXPECT_EQ(input.ButtonsReported(), 0);
  // A button pressed outside and let go shows no change either.
  input.PointerAt(MouseDriver::CellToPixelX(5), MouseDriver::CellToPixelY(5), true, 1);
  // The press lies outside the window, so the take brings the pointer but no click.
  ASSERT_EQ(bench.Take(), Taken::Moved);
  input.LetGo(0);
  // The release is still handed over, so the result is Moved rather than Nothing, although the
  // driver's buttons were 0 all along.
  EXPECT_EQ(bench.Take(), Taken::Moved);
  EXPECT_EQ(mouse.Status().buttons, 0);
}

}  // namespace
