#include "computer/computer.h"
#include "game/game.h"
#include "input/input.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

void PlayRounds() {
  for (;;) {
    PlayHumanTurns();
    if (ComputerPlays) PlayComputerTurn();
    if (!AskAnotherRound()) break;
    ++RoundNumber;
  }
  ShowScoreboard();
}

bool AskAnotherRound() {
  PlayFanfare();
  Locate(25, 61);
  SetColor(14);
  PrintText("Another Round?");
  SetColor(12);
  PrintText("  y/n");
  for (;;) {
    if (MouseEnabled) SetMouseWindow(25, 77, 25, 79);
    GetKeyOrClick();
    if (MouseEnabled && MouseClicked && MouseRow == 25) {
      KeyText = MouseColumn == 77 ? "y" : MouseColumn == 79 ? "n" : "";
    }
    if (KeyText == "y") return true;
    if (KeyText == "n") return false;
  }
}

}  // namespace Zifferon
