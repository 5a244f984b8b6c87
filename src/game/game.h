// Game play: the rules, the shared game state, the set-up dialogs and the
// human players' turns.
#pragma once

namespace Zifferon {

// Asks for the players, their names and whether the computer plays.
void SetUpGame();

void ResetGameState();

}  // namespace Zifferon
