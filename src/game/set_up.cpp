/*
 * Asks the set-up questions in order and leaves the answers in Game for the rounds. The number of
 * players comes first, because it places the computer question on the screen, decides whether the
 * same-number question is asked at all, and sizes the totals.
 */
#include <string>

#include "game/game.h"
#include "input/input.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

namespace {

void AskNumberOfPlayers() {
  DrawFrame(12, 32, 16, 54, 2, 0);
  Locate(14, 34);
  SetColor(11);
  PrintText("How many players?");
  std::string choices = "(1 to 4)";
  if (Input.MouseEnabled) {
    choices = "1 2 3 4";
    // The click arithmetic below depends on this column: 34 and 35 give 1, 40 and 41 give 4.
    // Moving the choices means changing the 32 there as well.
    SetMouseWindow(15, 34, 15, 41);
    SetMousePosition(15, 41);
  }
  Locate(15, 34);
  SetColor(12);
  PrintText(choices);
  for (;;) {
    GetKeyOrClick();
    // A digit of "1 2 3 4" and the blank behind it stand for that digit.
    if (Input.MouseEnabled && Input.MouseClicked)
      Input.KeyText = std::to_string((Input.MouseColumn - 32) / 2);
    // Text that is no number gives 0 and so is asked for again.
    const double value = NumericValue(Input.KeyText);
    if (value >= 1 && value <= 4) {
      Game.NumPlayers = static_cast<int>(value);
      return;
    }
  }
}

void AskWhetherComputerPlays() {
  // The box moves down with the number of players: row 20 for one, row 23 for four.
  const int row = Game.NumPlayers + 19;
  DrawFrame(Game.NumPlayers + 18, 42, Game.NumPlayers + 20, 66, 2, 0);
  Locate(row, 44);
  SetColor(10);
  PrintText("Can I play, too?");
  SetColor(12);
  PrintText("  y/n");
  if (Input.MouseEnabled) {
    SetMouseWindow(row, 62, row, 64);
    SetMousePosition(row, 63);
  }
  Game.ComputerPlays = AnswerYesOrNo(row, 62, 64);
  // The scoreboard does not clear this total, so it has to start from 0 here.
  if (Game.ComputerPlays) Game.ComputerTotal = 0;
}

void AskWhetherSameNumber() {
  DrawFrame(20, 40, 22, 79, 3, 0);
  Locate(21, 42);
  SetColor(6);
  PrintText("Same hidden number for you & me?");
  SetColor(12);
  PrintText(" y/n");
  if (Input.MouseEnabled) {
    SetMouseWindow(21, 75, 21, 77);
    SetMousePosition(21, 76);
  }
  Game.SameNumber = AnswerYesOrNo(21, 75, 77);
}

}  // namespace

void SetUpGame() {
  AskNumberOfPlayers();
  Locate(14, 51);
  SetColor(13);
  PrintNumber(Game.NumPlayers);
  EnterNames();
  AskWhetherComputerPlays();
  if (Game.ComputerPlays && Game.NumPlayers == 1) AskWhetherSameNumber();
  // One element more than there are players, since they are numbered from 1.
  Game.PlayerTotals.assign(static_cast<std::size_t>(Game.NumPlayers) + 1, 0);
  Game.RoundNumber = 1;
}

}  // namespace Zifferon
