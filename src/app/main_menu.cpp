/*
 * Runs the main menu for as long as the program lives: it draws the box, waits for a choice and
 * starts a game, the instructions or the quit question. Clicks are first turned into key codes, so
 * one switch serves both mouse and keyboard. App.MenuSelection carries the highlighted item
 * between drawing, clicks and keys, and must be 1 to 3 before the items are drawn.
 */
#include <array>
#include <string>
#include <string_view>

#include "app/app.h"
#include "computer/computer.h"
#include "game/game.h"
#include "input/input.h"
#include "pc/scan_codes.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

namespace {

struct MenuItem {
  int row;
  std::string_view text;
};

constexpr int MenuColumn = 32;
constexpr std::array<MenuItem, 3> MainMenuItems{{
    {10, "Play the Game"},
    {12, "Instructions"},
    {16, "Quit the Program"},
}};

constexpr int EnterCode = 13;
constexpr int SpaceCode = 32;
constexpr int UpScanCode = Pc::ScanCode::Up;
constexpr int DownScanCode = Pc::ScanCode::Down;

void DrawMenuBox() {
  DrawHeaderBar();
  DrawFrame(8, 25, 18, 55, 5, 0);
  Locate(14, 32);
  PrintText(std::string(16, Cp437::DoubleHorizontal));
  App.MenuSelection = 1;
}

void DrawMenuItems() {
  for (int k = 1; k <= static_cast<int>(MainMenuItems.size()); ++k) {
    if (k == App.MenuSelection) {
      SetColor(0, 7);
    } else {
      SetColor(6, 0);
    }
    const MenuItem& item = MainMenuItems[static_cast<std::size_t>(k - 1)];
    Locate(item.row, MenuColumn);
    PrintText(item.text);
  }
}

// A click stands for a key: Enter on an item's row, Down elsewhere.
void TurnClickIntoKey() {
  switch (Input.MouseRow) {
    case 10:
      App.MenuSelection = 1;
      Input.KeyCode = EnterCode;
      break;
    case 12:
      App.MenuSelection = 2;
      Input.KeyCode = EnterCode;
      // The next screen waits for any key or click, so the pointer is confined to its prompt,
      // columns 2 to 29 of row 25.
      SetMouseWindow(25, 2, 25, 29);
      break;
    case 16:
      App.MenuSelection = 3;
      Input.KeyCode = EnterCode;
      SetMouseWindow(17, 47, 17, 49);
      break;
    default:
      Input.KeyCode = DownScanCode;
      break;
  }
}

// The menu item loop; returns the chosen item.
int ChooseMenuItem() {
  for (;;) {
    DrawMenuItems();
    if (Input.MouseEnabled) {
      SetMouseWindow(10, 32, 16, 47);
      SetMousePosition(10, 45);
    }
    GetKeyOrClick();
    if (Input.MouseEnabled && Input.MouseClicked) TurnClickIntoKey();
    switch (Input.KeyCode) {
      case DownScanCode:
      case SpaceCode:
        // Steps down and wraps: 1 gives 2, and 3 gives 3 % 3 + 1 = 1.
        App.MenuSelection = App.MenuSelection % 3 + 1;
        break;
      case UpScanCode:
        // Steps up without going below 1: 1 gives 2 % 3 + 1 = 3, and 3 gives 4 % 3 + 1 = 2.
        App.MenuSelection = (App.MenuSelection + 1) % 3 + 1;
        break;
      case EnterCode:
        return App.MenuSelection;
      default:
        break;
    }
  }
}

}  // namespace

void RunMainMenu() {
  for (;;) {
    DrawMenuBox();
    // A game or the instructions overwrite the screen, so they leave this loop to have the box
    // drawn again. A declined quit stays in it, as ConfirmQuit blanks its own line.
    for (bool backToFullEntry = false; !backToFullEntry;) {
      switch (ChooseMenuItem()) {
        case 1:
          ++Game.GameNumber;
          SetUpGame();
          PlayRounds();
          backToFullEntry = true;
          break;
        case 2:
          ShowInstructions();
          backToFullEntry = true;
          break;
        default:
          ConfirmQuit();  // returns only when the quit was declined
          App.MenuSelection = 1;
          break;
      }
    }
  }
}

void ConfirmQuit() {
  PlayClick();
  Locate(17, 32);
  SetColor(10, 0);
  PrintText("Are you sure?  ");
  SetColor(12);
  PrintText("y/n");
  // The pointer stays in the window the menu left: on "y/n" after a click
  // on the item, over the items after Enter.
  if (AnswerYesOrNo(17, 47, 49)) EndProgram();
  // Blanks columns 32 to 49: 15 characters of question and the 3 of "y/n".
  Locate(17, 32);
  PrintSpaces(18);
}

}  // namespace Zifferon
