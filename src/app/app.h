// Program flow: start-up, the title screen, the main menu, the instructions
// and the orderly end.
#pragma once

#include <string>

namespace Zifferon {

struct AppState {
  int MenuSelection = 0;  // the highlighted menu item, 1-3
  bool operator==(const AppState&) const = default;
};
// The program flow's part of the program's state.
extern AppState& App;

// Start-up, the title and the main menu; returns only through Pc::Terminate.
// Start-up sets the header's labels (screen/furniture.h) and the game number
// (game/game.h), which the screens below read.
void RunProgram();
void ShowTitle();
[[noreturn]] void RunMainMenu();
void ConfirmQuit();
void ShowInstructions();
[[noreturn]] void EndProgram();

}  // namespace Zifferon
