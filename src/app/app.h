// Program flow: start-up, the title screen, the main menu, the instructions
// and the orderly end.
#pragma once

#include <string>

namespace Zifferon {

extern int MenuSelection;  // the highlighted menu item, 1-3

// Start-up, the title and the main menu; returns only through Pc::Terminate.
// Start-up sets the header's labels (screen/furniture.h) and the game number
// (game/game.h), which the screens below read.
void RunProgram();
void ShowTitle();
[[noreturn]] void RunMainMenu();
void ConfirmQuit();
void ShowInstructions();
[[noreturn]] void EndProgram();

// Every global of the program back to its value at program start.
void ResetProgramState();

}  // namespace Zifferon
