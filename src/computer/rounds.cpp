/*
 * Repeats rounds until the players decline another, then shows the scoreboard.
 */
#include "computer/computer.h"
#include "game/game.h"
#include "input/input.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

void PlayRounds() {
  for (;;) {
    PlayHumanTurns();
    if (Game.ComputerPlays) PlayComputerTurn();
    if (!AskAnotherRound()) break;
    // Counted only after a yes, so the scoreboard divides by the rounds really played, not one
    // more.
    ++Game.RoundNumber;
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
  if (Input.MouseEnabled) SetMouseWindow(25, 77, 25, 79);
  return AnswerYesOrNo(25, 77, 79);
}

}  // namespace Zifferon
