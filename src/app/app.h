// Program flow: start-up, the title screen, the main menu, the instructions
// and the orderly end.
#pragma once

#include <string>

namespace Zifferon {

extern std::string VersionLabel;  // "v1.5"
extern std::string DateLabel;     // mm-dd-yy, the date at start-up
extern int GameNumber;            // games started since the program started
extern int MenuSelection;         // the highlighted menu item, 1-3

// Start-up, the title and the main menu; returns only through Pc::Terminate.
void RunProgram();
void ShowTitle();
[[noreturn]] void RunMainMenu();
void ConfirmQuit();
void ShowInstructions();
[[noreturn]] void EndProgram();

// The keyboard's lock toggles, written as a whole byte.
void KeyboardTogglesOff();
void NumLockOn();

// Every global of the program back to its value at program start.
void ResetProgramState();

}  // namespace Zifferon
