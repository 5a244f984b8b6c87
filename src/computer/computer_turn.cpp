#include "computer/computer.h"
#include "game/game.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

namespace {
constexpr int ComputerColumn = 68;
}  // namespace

void PlayComputerTurn() {
  PlayFanfare();
  Locate(25, 30);
  PrintSpaces(13);  // the last human player's "Player # of #"
  TurnColumn = ComputerColumn;
  AttemptRow = 4;
  DrawFrame(AttemptRow, TurnColumn - 2, 20, TurnColumn + 8, 5, 0);
  Locate(AttemptRow - 1, TurnColumn);
  SetColor(11);
  PrintText("Me!");
  BuildCandidates();
  AttemptNumber = 0;
  // With the same number the single player's is already in HiddenNumber.
  if (!SameNumber) MakeHiddenNumber();
  do {
    ++AttemptNumber;
    ++AttemptRow;
    PlayClick();
    Locate(21, TurnColumn - 1);
    SetColor(3);
    PrintText("Attempt");
    PrintNumber(AttemptNumber);
    PickCandidate();
    ScoreGuess(GuessText);
    Locate(AttemptRow, TurnColumn + 4);
    SetColor(12);
    PrintUsing("# #", {GuessScore.digitsPresent, GuessScore.inPosition});
    if (GuessScore.inPosition < 3 && AttemptNumber < MaxAttempts) EliminateCandidates();
  } while (AttemptNumber < MaxAttempts && GuessScore.inPosition != 3);
  if (GuessScore.inPosition == 3) {
    Beep();
  } else {
    PlayBuzz();
  }
  ComputerTotal += AttemptNumber;
  Locate(22, TurnColumn - 1);
  SetColor(14);
  PrintText(HiddenNumber);
}

}  // namespace Zifferon
