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
  if (MouseEnabled) {
    choices = "1 2 3 4";
    SetMouseWindow(15, 34, 15, 41);
    SetMousePosition(15, 41);
  }
  Locate(15, 34);
  SetColor(12);
  PrintText(choices);
  for (;;) {
    GetKeyOrClick();
    // A digit of "1 2 3 4" and the blank behind it stand for that digit.
    if (MouseEnabled && MouseClicked) KeyText = std::to_string((MouseColumn - 32) / 2);
    const double value = NumericValue(KeyText);
    if (value >= 1 && value <= 4) {
      NumPlayers = static_cast<int>(value);
      return;
    }
  }
}

void AskWhetherComputerPlays() {
  const int row = NumPlayers + 19;
  DrawFrame(NumPlayers + 18, 42, NumPlayers + 20, 66, 2, 0);
  Locate(row, 44);
  SetColor(10);
  PrintText("Can I play, too?");
  SetColor(12);
  PrintText("  y/n");
  if (MouseEnabled) {
    SetMouseWindow(row, 62, row, 64);
    SetMousePosition(row, 63);
  }
  ComputerPlays = AnswerYesOrNo(row, 62, 64);
  if (ComputerPlays) ComputerTotal = 0;
}

void AskWhetherSameNumber() {
  DrawFrame(20, 40, 22, 79, 3, 0);
  Locate(21, 42);
  SetColor(6);
  PrintText("Same hidden number for you & me?");
  SetColor(12);
  PrintText(" y/n");
  if (MouseEnabled) {
    SetMouseWindow(21, 75, 21, 77);
    SetMousePosition(21, 76);
  }
  SameNumber = AnswerYesOrNo(21, 75, 77);
}

}  // namespace

void SetUpGame() {
  AskNumberOfPlayers();
  Locate(14, 51);
  SetColor(13);
  PrintNumber(NumPlayers);
  EnterNames();
  AskWhetherComputerPlays();
  if (ComputerPlays && NumPlayers == 1) AskWhetherSameNumber();
  PlayerTotals.assign(static_cast<std::size_t>(NumPlayers) + 1, 0);
  RoundNumber = 1;
}

}  // namespace Zifferon
