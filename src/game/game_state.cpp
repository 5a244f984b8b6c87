/*
 * Holds game values as separate variables of the namespace, with one function that returns them
 * all to their starting values.
 */
#include <string>
#include <vector>

#include "game/game.h"

namespace Zifferon {

int GameNumber = 0;
int NumPlayers = 0;
std::vector<std::string> PlayerNames;
bool ComputerPlays = false;
bool SameNumber = false;
int RoundNumber = 0;
std::vector<int> PlayerTotals;
int ComputerTotal = 0;
std::string HiddenNumber;
std::string GuessText;
GuessCounts GuessScore;
int CurrentPlayer = 0;
int AttemptNumber = 0;
int AttemptRow = 0;
int TurnColumn = 0;
std::string ResultText;

// Mirrors the initialisers above one for one; a variable added there needs its line here, or its
// old value survives the reset.
void ResetGameState() {
  GameNumber = 0;
  NumPlayers = 0;
  PlayerNames.clear();
  ComputerPlays = false;
  SameNumber = false;
  RoundNumber = 0;
  PlayerTotals.clear();
  ComputerTotal = 0;
  HiddenNumber.clear();
  GuessText.clear();
  GuessScore = {};
  CurrentPlayer = 0;
  AttemptNumber = 0;
  AttemptRow = 0;
  TurnColumn = 0;
  ResultText.clear();
}

}  // namespace Zifferon
