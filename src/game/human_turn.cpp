#include "game/game.h"
#include "input/input.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

namespace {

// Reads guesses at the current attempt's place until one is acceptable.
void ReadGuess() {
  do {
    EditField(AttemptRow, TurnColumn, 3, 0, 7);
  } while (!GuessAcceptable(FieldText));
}

void EndTurn() {
  if (GuessScore.inPosition == 3) {
    Beep();
    ResultText = "Very good!";
  } else {
    PlayBuzz();
    ResultText = "Oh, well...";
  }
  PlayerTotals[static_cast<std::size_t>(CurrentPlayer)] += AttemptNumber;
  Locate(22, TurnColumn - 1);
  SetColor(14);
  PrintText(HiddenNumber);
  Locate(23, TurnColumn - 1);
  SetColor(6);
  PrintText(ResultText);
}

// Between players, and after the last one when the computer follows.
void PauseForNextPlayer() {
  Locate(25, 64);
  SetColor(12);
  PrintText("Press any key...");
  if (MouseEnabled) SetMouseWindow(25, 64, 25, 79);
  WaitKeyOrClick();
  Locate(25, 64);
  PrintSpaces(16);
}

void PlayHumanTurn() {
  AttemptNumber = 0;
  TurnColumn = 7 + 15 * (CurrentPlayer - 1);
  DrawFrame(4, TurnColumn - 2, 20, TurnColumn + 8, 4, 0);
  Locate(3, TurnColumn);
  SetColor(11);
  PrintText(PlayerNames[static_cast<std::size_t>(CurrentPlayer)]);
  Locate(25, 30);
  SetColor(5);
  PrintUsing("Player # of #", {CurrentPlayer, NumPlayers});
  MakeHiddenNumber();
  do {
    NumLockOn();  // so that the keypad gives digits
    ++AttemptNumber;
    AttemptRow = 4 + AttemptNumber;
    Locate(21, TurnColumn - 1);
    SetColor(3);
    PrintText("Attempt");
    PrintNumber(AttemptNumber);
    ReadGuess();
    Locate(AttemptRow, TurnColumn);
    SetColor(2, 0);
    PrintText(FieldText);
    GuessText = FieldText;
    ScoreGuess(GuessText);
    Locate(AttemptRow, TurnColumn + 4);
    SetColor(12);
    PrintUsing("# #", {GuessScore.digitsPresent, GuessScore.inPosition});
  } while (AttemptNumber < MaxAttempts && GuessScore.inPosition != 3);
  EndTurn();
  if (CurrentPlayer < NumPlayers || ComputerPlays) PauseForNextPlayer();
}

}  // namespace

void PlayHumanTurns() {
  DrawHeaderBar();
  Locate(25, 2);
  SetColor(12);
  PrintText("Game");
  PrintNumber(GameNumber);
  Locate(25, 15);
  SetColor(4);
  PrintText("Round");
  PrintNumber(RoundNumber);
  for (CurrentPlayer = 1; CurrentPlayer <= NumPlayers; ++CurrentPlayer) PlayHumanTurn();
  // The loop leaves CurrentPlayer one past the last player; the last
  // player's number is what stays.
  CurrentPlayer = NumPlayers;
  KeyboardTogglesOff();
}

}  // namespace Zifferon
