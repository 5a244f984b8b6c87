// Where a press of the real pointer counts: every wait of the game, with a
// real pointer that can leave the mouse's window, as a terminal's, a
// window's and a page's can. A wait for any key or click goes on at a press
// anywhere on the screen; a wait that reads where the click is takes only a
// press inside the window, since a press outside is held to the window's
// nearest cell and would answer what the player never pointed at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "game/game.h"
#include "input/input.h"
#include "support/game_test.h"

namespace {

using Hosts::MouseSetup;
using Testing::Ended;

enum class Wait {
  AnyKeyOrClick,  // the title's "Press any key to continue... ", its window row 25, columns 2-30
  Menu,           // the main menu, its window rows 10-16, columns 32-47
  MenuAfterAnyClick,  // the same, reached by a press outside the title's window
  YesOrNo,        // "Are you sure?  y/n", its window row 17, columns 47-49
  Players,        // "How many players?" "1 2 3 4", its window row 15, columns 34-41
};

struct Press {
  int row;
  int column;
  bool onScreen = true;
};

class ClickPlacesTest : public Testing::GameTest {
 protected:
  // Plays the way to the wait, then the real pointer's press and release at
  // the place, and tells what the player sees then.
  std::string Outcome(Wait wait, Press press) {
    Restart(MouseSetup::Mouse);
    if (wait == Wait::Players) {
      Zifferon::MouseDetect();
    } else {
      Host().Key('y');  // the mouse is wanted
    }
    if (wait == Wait::Menu || wait == Wait::YesOrNo) Host().Key(' ');
    if (wait == Wait::MenuAfterAnyClick) PressAt({12, 40});
    if (wait == Wait::YesOrNo) PressAt({16, 40});  // the quit item, by the mouse, which sets the window
    PressAt(press);
    switch (wait) {
      case Wait::AnyKeyOrClick:
        return Run(Zifferon::ShowTitle) == Ended::Returned ? "goes on" : "waits";
      case Wait::Menu:
      case Wait::MenuAfterAnyClick:
        EXPECT_EQ(RunProgram(), Ended::ScriptSpent);
        if (Text(4, 2, 8) == "Zifferon") return "the instructions";
        if (Text(17, 32, 13) == "Are you sure?") return "the quit question";
        return "item " + std::to_string(Highlighted()) + " highlighted";
      case Wait::YesOrNo: {
        const Ended ended = RunProgram();
        if (ended == Ended::ProgramExit) return "quits";
        return Text(17, 32, 18) == "Are you sure?  y/n" ? "asks" : "answered no";
      }
      case Wait::Players:
        Run(Zifferon::SetUpGame);
        return Zifferon::Game.NumPlayers == 0 ? "asks" : std::to_string(Zifferon::Game.NumPlayers) + " players";
    }
    return "";
  }

 private:
  void PressAt(Press press) {
    Host()
        .RealPointer(press.row, press.column, 0, press.onScreen)
        .RealPointer(press.row, press.column, 1, press.onScreen)
        .RealPointer(press.row, press.column, 0, press.onScreen);
  }

  int Highlighted() {
    const int rows[] = {10, 12, 16};
    for (int k = 1; k <= 3; ++k) {
      if (Bg(rows[k - 1], 32) == 7) return k;
    }
    return 0;
  }
};

TEST_F(ClickPlacesTest, AnyClickGoesOnWhereverItIsAndAChoiceTakesOnlyAPressInsideItsWindow) {
  struct Case {
    const char* name;
    Wait wait;
    Press press;
    const char* expected;
  };
  const Case cases[] = {
      {"any key or click: on the prompt", Wait::AnyKeyOrClick, {25, 10}, "goes on"},
      {"any key or click: the middle of the screen", Wait::AnyKeyOrClick, {12, 40}, "goes on"},
      {"any key or click: another cell, far from the prompt", Wait::AnyKeyOrClick, {1, 80}, "goes on"},
      {"any key or click: beside the screen is no click", Wait::AnyKeyOrClick, {25, 80, false}, "waits"},
      {"the menu: on an item", Wait::Menu, {12, 40}, "the instructions"},
      {"the menu: another cell of its window, between the items", Wait::Menu, {14, 40}, "item 2 highlighted"},
      {"the menu: outside, below the last item", Wait::Menu, {20, 40}, "item 1 highlighted"},
      {"the menu: outside, above the first item", Wait::Menu, {5, 40}, "item 1 highlighted"},
      {"the menu after a wait that took a click outside: outside", Wait::MenuAfterAnyClick, {20, 40},
       "item 1 highlighted"},
      {"the menu after a wait that took a click outside: on an item", Wait::MenuAfterAnyClick, {16, 40},
       "the quit question"},
      {"y/n: on the y", Wait::YesOrNo, {17, 47}, "quits"},
      {"y/n: on the n", Wait::YesOrNo, {17, 49}, "answered no"},
      {"y/n: another cell, the slash", Wait::YesOrNo, {17, 48}, "asks"},
      {"y/n: outside, beside the y", Wait::YesOrNo, {17, 30}, "asks"},
      {"y/n: outside, far off", Wait::YesOrNo, {3, 3}, "asks"},
      {"players: on the 2", Wait::Players, {15, 36}, "2 players"},
      {"players: another cell, the blank behind the 4", Wait::Players, {15, 41}, "4 players"},
      {"players: outside, beside the 4", Wait::Players, {15, 60}, "asks"},
      {"players: outside, far off", Wait::Players, {5, 5}, "asks"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome(c.wait, c.press), c.expected) << c.name;
  }
}

}  // namespace
