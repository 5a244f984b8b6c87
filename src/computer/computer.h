// The computer player and the results: the candidate list, the computer's
// turn, the rounds and the scoreboard.
#pragma once

namespace Zifferon {

// Creates the candidate list once at start-up.
void AllocateCandidates();

// Plays the rounds of a game, then shows the scoreboard.
void PlayRounds();

void ResetComputerState();

}  // namespace Zifferon
