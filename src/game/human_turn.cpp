/*
 * Runs the human half of a round: each player in turn gets a column, a new hidden number and up to
 * MaxAttempts guesses. CurrentPlayer, TurnColumn and AttemptRow in Game tell the helpers whose
 * turn it is and where to draw, so they are set before the helpers run.
 */
#include "game/game.h"
#include "input/input.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

namespace {

// Reads guesses at the current attempt's place until one is acceptable.
void ReadGuess() {
  // "012" passes with the value 12, "011" fails because 11 is not above 11, and "12" fails for its
  // length. Repeated digits pass.
  do {
    EditField(Game.AttemptRow, Game.TurnColumn, 3, 0, 7);
  } while (!GuessAcceptable(Input.FieldText));
}

void EndTurn() {
  if (Game.GuessScore.inPosition == 3) {
    Beep();
    Game.ResultText = "Very good!";
  } else {
    PlayBuzz();
    Game.ResultText = "Oh, well...";
  }
  // A miss on the last attempt adds 15, the same as a hit on it.
  Game.PlayerTotals[static_cast<std::size_t>(Game.CurrentPlayer)] += Game.AttemptNumber;
  Locate(22, Game.TurnColumn - 1);
  SetColor(14);
  PrintText(Game.HiddenNumber);
  Locate(23, Game.TurnColumn - 1);
  SetColor(6);
  PrintText(Game.ResultText);
}

// Between players, and after the last one when the computer follows.
void PauseForNextPlayer() {
  Locate(25, 64);
  SetColor(12);
  PrintText("Press any key...");
  if (Input.MouseEnabled) SetMouseWindow(25, 64, 25, 79);
  WaitKeyOrClick();
  Locate(25, 64);
  // Sixteen blanks cover exactly the sixteen characters of the prompt.
  PrintSpaces(16);
}

void PlayHumanTurn() {
  Game.AttemptNumber = 0;
  // Gives columns 7, 22, 37 and 52 for players 1 to 4.
  Game.TurnColumn = 7 + 15 * (Game.CurrentPlayer - 1);
  DrawFrame(4, Game.TurnColumn - 2, 20, Game.TurnColumn + 8, 4, 0);
  Locate(3, Game.TurnColumn);
  SetColor(11);
  PrintText(Game.PlayerNames[static_cast<std::size_t>(Game.CurrentPlayer)]);
  Locate(25, 30);
  SetColor(5);
  PrintUsing("Player # of #", {Game.CurrentPlayer, Game.NumPlayers});
  MakeHiddenNumber();
  do {
    NumLockOn();  // so that the keypad gives digits
    ++Game.AttemptNumber;
    // Attempts 1 to 15 land on rows 5 to 19, just inside the frame from row 4 to 20; a larger
    // MaxAttempts would need a taller frame.
    Game.AttemptRow = 4 + Game.AttemptNumber;
    Locate(21, Game.TurnColumn - 1);
    SetColor(3);
    PrintText("Attempt");
    PrintNumber(Game.AttemptNumber);
    ReadGuess();
    Locate(Game.AttemptRow, Game.TurnColumn);
    SetColor(2, 0);
    PrintText(Input.FieldText);
    Game.GuessText = Input.FieldText;
    ScoreGuess(Game.GuessText);
    Locate(Game.AttemptRow, Game.TurnColumn + 4);
    SetColor(12);
    PrintUsing("# #", {Game.GuessScore.digitsPresent, Game.GuessScore.inPosition});
  } while (Game.AttemptNumber < MaxAttempts && Game.GuessScore.inPosition != 3);
  EndTurn();
  // A lone player without the computer goes straight on to the question about another round.
  if (Game.CurrentPlayer < Game.NumPlayers || Game.ComputerPlays) PauseForNextPlayer();
}

}  // namespace

void PlayHumanTurns() {
  DrawHeaderBar();
  Locate(25, 2);
  SetColor(12);
  PrintText("Game");
  PrintNumber(Game.GameNumber);
  Locate(25, 15);
  SetColor(4);
  PrintText("Round");
  PrintNumber(Game.RoundNumber);
  for (Game.CurrentPlayer = 1; Game.CurrentPlayer <= Game.NumPlayers; ++Game.CurrentPlayer) PlayHumanTurn();
  // The loop leaves CurrentPlayer one past the last player; the last
  // player's number is what stays.
  Game.CurrentPlayer = Game.NumPlayers;
  KeyboardTogglesOff();
}

}  // namespace Zifferon
