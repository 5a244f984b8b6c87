// The computer player and the results: the candidate list, the computer's
// turn, the rounds and the scoreboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zifferon {

// Every value a hidden number can take, indices 1-720 in ascending order
// (element 0 is unused). An entry is a live candidate or the strike mark.
constexpr int CandidateCount = 720;
constexpr std::string_view StrikeMark = "x";
struct ComputerState {
  std::vector<std::string> CandidateList;  // empty until start-up allocates it
  bool operator==(const ComputerState&) const = default;
};
// The computer player's part of the program's state.
extern ComputerState& Computer;

// Creates the candidate list once at start-up, every entry empty.
void AllocateCandidates();
// Fills all 720 entries; afterwards every entry is live.
void BuildCandidates();
// Sets GuessText to a live entry drawn at random, showing every index drawn
// and then the candidate at AttemptRow, TurnColumn.
void PickCandidate();
// Strikes every live entry that would have scored differently from
// GuessScore against GuessText, had it been the hidden number.
void EliminateCandidates();

// The computer's turn in its "Me!" column of the round screen.
void PlayComputerTurn();

// Plays the rounds of a game, then shows the scoreboard.
void PlayRounds();
// The question that ends every round; true for y.
bool AskAnotherRound();
// The averages of the game; ends the game.
void ShowScoreboard();

// 100 for one attempt in the average round, 10 less for every further one.
double AverageScore(int totalAttempts, int rounds);

}  // namespace Zifferon
