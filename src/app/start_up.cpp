/*
 * Starts the program from fresh state, labels the screen, seeds the random numbers and hands over
 * to the title and the main menu; the other way out resets toggles, colours and screen before
 * terminating.
 */
#include <string>

#include "app/app.h"
#include "app/program_state.h"
#include "computer/computer.h"
#include "game/game.h"
#include "input/input.h"
#include "pc/machine.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

void RunProgram() {
  // Nothing of an earlier run carries over.
  State = ProgramState{};
  Screen.VersionLabel = "v1.5";
  Game.GameNumber = 0;
  const std::string today = DateString();
  // Drops the century: 06-15-1991 would become 06-15-91.
  Screen.DateLabel = today.substr(0, 6) + today.substr(today.size() - 2);
  AllocateCandidates();
  SetColor(0, 0, 5);
  SetCursorVisible(false);
  ClearScreen();
  const std::string now = TimeString();
  // The last two characters must be digits, or std::stoi throws.
  Randomize(Timer() + std::stoi(now.substr(now.size() - 2)));
  ShowTitle();
  RunMainMenu();
}

void EndProgram() {
  KeyboardTogglesOff();
  SetColor(7, 0, 0);
  ClearScreen();
  Pc::Terminate(0);
}

}  // namespace Zifferon
