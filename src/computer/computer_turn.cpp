/*
 * Plays the computer's turn as a loop of pick, score and strike over the candidate list, sharing
 * the attempt counter, row and column in Game with the picking code. The turn ends on three digits
 * in position or after MaxAttempts.
 */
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
  Game.TurnColumn = ComputerColumn;
  Game.AttemptRow = 4;
  DrawFrame(Game.AttemptRow, Game.TurnColumn - 2, 20, Game.TurnColumn + 8, 5, 0);
  Locate(Game.AttemptRow - 1, Game.TurnColumn);
  SetColor(11);
  PrintText("Me!");
  // The list still carries the strikes of the last turn, so it is filled anew for each one.
  BuildCandidates();
  Game.AttemptNumber = 0;
  // With the same number the single player's is already in HiddenNumber.
  if (!Game.SameNumber) MakeHiddenNumber();
  do {
    ++Game.AttemptNumber;
    ++Game.AttemptRow;
    PlayClick();
    Locate(21, Game.TurnColumn - 1);
    SetColor(3);
    PrintText("Attempt");
    PrintNumber(Game.AttemptNumber);
    PickCandidate();
    ScoreGuess(Game.GuessText);
    Locate(Game.AttemptRow, Game.TurnColumn + 4);
    SetColor(12);
    PrintUsing("# #", {Game.GuessScore.digitsPresent, Game.GuessScore.inPosition});
    // The hidden number scores the same as itself and is never struck, so the next pick always
    // finds a live entry.
    if (Game.GuessScore.inPosition < 3 && Game.AttemptNumber < MaxAttempts) EliminateCandidates();
  } while (Game.AttemptNumber < MaxAttempts && Game.GuessScore.inPosition != 3);
  if (Game.GuessScore.inPosition == 3) {
    Beep();
  } else {
    PlayBuzz();
  }
  Game.ComputerTotal += Game.AttemptNumber;
  Locate(22, Game.TurnColumn - 1);
  SetColor(14);
  PrintText(Game.HiddenNumber);
}

}  // namespace Zifferon
