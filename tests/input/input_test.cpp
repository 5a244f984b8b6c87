// Keys, clicks and the mouse driver.
#include <gtest/gtest.h>

#include <functional>

#include "input/input.h"
#include "screen/console.h"
#include "support/game_test.h"

namespace {

using Hosts::MouseSetup;
using Testing::Ended;
using namespace Zifferon;

// Checks how keys, clicks and pointer positions reach the game, from small conversions up to whole
// waits. The first tests call the conversions and the mouse driver directly. The MouseTest cases
// put moves, presses and keys into the host's script, run an input routine with Run, and then read
// the results from the shared Input record. A script with nothing left shows that the routine went
// on to the last event instead of stopping at an earlier one.
TEST(LowerCaseTest, LettersAndCodePageCapitals) {
  struct Case {
    int code;
    int expected;
  };
  // Plain letters lie 32 apart, but the capitals above 127 have no fixed distance to their small
  // letters: 128 goes up to 135 while 142 goes down to 132. Codes that are no capitals come back
  // unchanged.
  const Case cases[] = {
      {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'@', '@'}, {'[', '['}, {'1', '1'},
      {128, 135}, {142, 132}, {143, 134}, {144, 130}, {153, 148}, {154, 129}, {165, 164},
      {129, 129}, {146, 146}, {72, 104}, {80, 112}, {0, 0}, {255, 255},
  };
  for (const Case& c : cases) EXPECT_EQ(LowerCaseCode(c.code), c.expected) << c.code;
}

TEST(PixelMappingTest, CellsAndPixels) {
  EXPECT_EQ(PixelToCell(0), 1);
  EXPECT_EQ(PixelToCell(7), 1);
  EXPECT_EQ(PixelToCell(8), 2);
  EXPECT_EQ(PixelToCell(639), 80);
  EXPECT_EQ(PixelToCell(199), 25);
  // CellToPixel may pick any of a cell's eight pixels, so the round trip is checked and not the
  // pixel itself.
  for (int cell = 1; cell <= 80; ++cell) EXPECT_EQ(PixelToCell(CellToPixel(cell)), cell);
}

// The pointer shows only while the count is 0. Reset leaves it at -1, the two shows bring it to 0
// and hold it there, the two hides take it to -2, and so the next show reaches only -1 and the
// last one 0.
TEST(MouseDriverTest, ShowAndHideAreCountedAndCappedAtZero) {
  Pc::MouseDriver driver;
  driver.Install(true);
  EXPECT_EQ(driver.Reset(), -1);
  EXPECT_FALSE(driver.PointerVisible());
  driver.ShowPointer();
  EXPECT_TRUE(driver.PointerVisible());
  driver.ShowPointer();  // no higher than 0
  driver.HidePointer();
  EXPECT_FALSE(driver.PointerVisible());
  driver.HidePointer();
  driver.ShowPointer();  // one hide too many outlasts one show
  EXPECT_FALSE(driver.PointerVisible());
  driver.ShowPointer();
  EXPECT_TRUE(driver.PointerVisible());

  Pc::MouseDriver noMouse;
  noMouse.Install(false);
  EXPECT_EQ(noMouse.Reset(), 0);
}

class MouseTest : public Testing::GameTest {
 protected:
  void SetUp() override {
    Restart(MouseSetup::Mouse);
    // Detection switches Input.MouseEnabled on. A test that restarts the host has to detect again
    // for the new setup.
    MouseDetect();
  }
};

TEST_F(MouseTest, WindowConfinesThePointerInclusively) {
  SetMouseWindow(10, 32, 16, 47);
  Host().MoveTo(1, 1);
  // A scripted move happens only when the host is waited on, and ReadMouse then copies the
  // position into Input.
  Host().WaitForInput();
  ReadMouse();
  EXPECT_EQ(Input.MouseRow, 10);
  EXPECT_EQ(Input.MouseColumn, 32);
  Host().MoveTo(25, 80);
  Host().WaitForInput();
  ReadMouse();
  EXPECT_EQ(Input.MouseRow, 16);
  EXPECT_EQ(Input.MouseColumn, 47);

  // A window of a single row: row 3 is forced to 25, while column 20 lies inside and is kept.
  SetMouseWindow(25, 2, 25, 30);
  Host().MoveTo(3, 20);
  Host().WaitForInput();
  ReadMouse();
  EXPECT_EQ(Input.MouseRow, 25);
  EXPECT_EQ(Input.MouseColumn, 20);
}

TEST_F(MouseTest, PositionIsReadBackAsTheSameCell) {
  SetMousePosition(10, 45);
  ReadMouse();
  EXPECT_EQ(Input.MouseRow, 10);
  EXPECT_EQ(Input.MouseColumn, 45);
}

TEST_F(MouseTest, DetectionNeedsADriverAndAMouse) {
  EXPECT_TRUE(Input.MouseEnabled);
  Restart(MouseSetup::DriverWithoutMouse);
  MouseDetect();
  EXPECT_FALSE(Input.MouseEnabled);
  Restart(MouseSetup::None);
  MouseDetect();
  EXPECT_FALSE(Input.MouseEnabled);
  EXPECT_EQ(Machine().mouse.VisibilityCount(), -1);  // never reset
}

TEST_F(MouseTest, KeysAreNormalisedAndTypeAheadIsLost) {
  struct Case {
    Pc::BiosKey key;
    int code;
    std::string text;
  };
  // Letters become small, but an extended key keeps its scan code as its code: Up stays 72, though
  // its text is "H", while a typed H becomes 104.
  const Case cases[] = {
      {{'A', 30}, 97, "a"},  {{'a', 30}, 97, "a"}, {{'Y', 21}, 121, "y"},
      {{0, 72}, 72, "H"},    {{'H', 35}, 104, "h"}, {{0, 32}, 32, " "},  // Alt+D acts as Space
      {{0, 121}, 121, "y"},  {{0, 59}, 59, ";"},   {{142, 0}, 132, "\x84"},
  };
  for (const Case& c : cases) {
    // Push puts the q into the keyboard before the wait begins; the key under test is scripted and
    // arrives during it.
    Machine().keyboard.Push({'q', 16});  // typed ahead: lost
    Host().BiosKeystroke(c.key);
    ASSERT_EQ(Run(GetKeyOrClick), Ended::Returned);
    EXPECT_FALSE(Input.MouseClicked);
    EXPECT_EQ(Input.KeyCode, c.code) << c.text;
    EXPECT_EQ(Input.KeyText, c.text);
  }
}

TEST_F(MouseTest, AClickLeavesTheKeyAsItWasAndEndsAtTheRelease) {
  // Leaves a known key in Input, so that the click can be seen not to change it.
  Host().Key('n');
  ASSERT_EQ(Run(GetKeyOrClick), Ended::Returned);
  Host().ForgetTones();
  // A key and a press seen at the same poll count as a click; the pointer
  // moves while the button is held.
  Host().MoveTo(5, 5).Press().MoveTo(6, 9).Key('x').Release();
  ASSERT_EQ(Run(GetKeyOrClick), Ended::Returned);
  EXPECT_TRUE(Input.MouseClicked);
  EXPECT_EQ(Input.KeyText, "n");
  EXPECT_EQ(Input.KeyCode, 'n');
  EXPECT_EQ(Input.MouseButtons, 0);
  EXPECT_EQ(Input.MouseRow, 6);
  EXPECT_EQ(Input.MouseColumn, 9);
  EXPECT_FALSE(Host().ScriptLeft());
  EXPECT_TRUE(KeyWaiting());  // the key typed during the click stays
  ASSERT_EQ(Host().Tones().size(), 1u);  // the tick after the release
  EXPECT_EQ(Host().Tones()[0].frequencyHz, 4000);
  EXPECT_EQ(Machine().mouse.VisibilityCount(), -1);  // one show, one hide
}

TEST_F(MouseTest, WaitKeyOrClickNeedsAFreshKeyAndAKeyIsNoClick) {
  // Set beforehand to show that a key clears it.
  Input.MouseClicked = true;
  Machine().keyboard.Push({'q', 16});  // typed ahead: lost
  Host().Key('k');
  ASSERT_EQ(Run(WaitKeyOrClick), Ended::Returned);
  EXPECT_FALSE(Input.MouseClicked);
  EXPECT_FALSE(Host().ScriptLeft());  // the wait took the k, not the q
  EXPECT_FALSE(KeyWaiting());
  EXPECT_TRUE(Host().Tones().empty());
}

TEST_F(MouseTest, AYesOrNoIsItsKeyOrAClickOnItsLetter) {
  // The question's answers on row 17: y at 47, the slash at 48, n at 49.
  struct Case {
    const char* name;
    bool mouse;
    std::function<void(Hosts::HeadlessHost&)> script;
    bool answer;
  };
  const Case cases[] = {
      {"y", true, [](Hosts::HeadlessHost& h) { h.Key('y'); }, true},
      {"Shift+N", true, [](Hosts::HeadlessHost& h) { h.Key('N'); }, false},
      {"other keys wait", true, [](Hosts::HeadlessHost& h) { h.Keys("x1\r").ExtendedKey(21).Key('Y'); }, true},
      {"a click on y", true, [](Hosts::HeadlessHost& h) { h.Click(17, 47); }, true},
      {"a click on n", true, [](Hosts::HeadlessHost& h) { h.Click(17, 49); }, false},
      {"a click on the slash waits", true, [](Hosts::HeadlessHost& h) { h.Click(17, 48).Key('n'); }, false},
      {"a click on another row waits", true, [](Hosts::HeadlessHost& h) { h.Click(16, 47).Key('y'); }, true},
      {"a click without the mouse in use", false, [](Hosts::HeadlessHost& h) { h.Click(17, 47).Key('n'); }, false},
  };
  for (const Case& c : cases) {
    Restart(MouseSetup::Mouse);
    MouseDetect();
    // Must come after MouseDetect, which would switch the mouse on again.
    Input.MouseEnabled = c.mouse;
    c.script(Host());
    // Starts as the wrong answer, so a run that ends without one can't pass by chance.
    bool answer = !c.answer;
    ASSERT_EQ(Run([&answer] { answer = AnswerYesOrNo(17, 47, 49); }), Ended::Returned) << c.name;
    EXPECT_EQ(answer, c.answer) << c.name;
    // Proves that the last event gave the answer. The click on the slash at column 48 is passed
    // over, and only the n after it ends the wait.
    EXPECT_FALSE(Host().ScriptLeft()) << c.name;
  }
}

TEST_F(MouseTest, WithoutTheMouseAButtonIsIgnored) {
  Input.MouseEnabled = false;
  Input.MouseClicked = true;
  Host().Press().Release().Key('k');
  ASSERT_EQ(Run(WaitKeyOrClick), Ended::Returned);
  // With the mouse in use, the same key would have cleared it.
  EXPECT_TRUE(Input.MouseClicked);  // left as it was
  EXPECT_FALSE(Host().ScriptLeft());
  EXPECT_FALSE(KeyWaiting());
}

}  // namespace
