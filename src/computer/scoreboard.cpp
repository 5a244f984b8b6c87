/*
 * Draws the final scoreboard from the totals the turns added up, waits for a key or click, then
 * clears the per-game state. The averages need those totals and the round count, so clearing comes
 * last.
 */
#include <string>

#include "computer/computer.h"
#include "game/game.h"
#include "input/input.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

double AverageScore(int totalAttempts, int rounds) {
  // 12 attempts in 3 rounds give 110 - 40 = 70. The 10.0 keeps the division from truncating,
  // rounds must not be 0, and an average above 11 attempts goes below zero.
  return 110 - 10.0 * totalAttempts / rounds;
}

namespace {

void DrawDivider(int row) {
  Locate(row, 2);
  PrintText(Cp437::DoubleTeeRight + std::string(76, Cp437::DoubleHorizontal) + Cp437::DoubleTeeLeft);
}

// One player's box: the name above it, the average inside.
void DrawPlayerBox(int column, int boxColor, const std::string& name, int totalAttempts) {
  DrawFrame(10, column - 2, 17, column + 8, boxColor, 0);
  Locate(9, column);
  SetColor(11);
  PrintText(name);
  Locate(12, column);
  SetColor(6);
  PrintText("Average");
  Locate(13, column);
  PrintText(" Score:");
  Locate(14, column);
  SetColor(boxColor);
  PrintText(std::string(7, Cp437::DoubleHorizontal));
  Locate(15, column);
  SetColor(14);
  PrintUsing("###.##", {AverageScore(totalAttempts, Game.RoundNumber)});
}

}  // namespace

void ShowScoreboard() {
  DrawHeaderBar();
  DrawFrame(6, 2, 20, 79, 5, 0);
  DrawDivider(8);
  DrawDivider(18);
  PrintCharacterAt(18, 40, Cp437::DoubleTeeDown);
  PrintCharacterAt(19, 40, Cp437::DoubleVertical);
  PrintCharacterAt(20, 40, Cp437::DoubleTeeUp);
  SetColor(14);
  Locate(7, 31);
  PrintText("S c o r e b o a r d");
  Locate(19, 5);
  SetColor(6);
  PrintText("Total Games Played: ");
  SetColor(14);
  PrintNumber(Game.GameNumber);
  Locate(19, 51);
  SetColor(6);
  PrintText("Total Rounds This Game: ");
  SetColor(14);
  PrintNumber(Game.RoundNumber);
  // Players 1 to 4 get columns 7, 22, 37 and 52, the same as in their turns, which leaves 68 for
  // the computer.
  for (int k = 1; k <= Game.NumPlayers; ++k) {
    const auto player = static_cast<std::size_t>(k);
    DrawPlayerBox(7 + 15 * (k - 1), 4, Game.PlayerNames[player], Game.PlayerTotals[player]);
  }
  if (Game.ComputerPlays) DrawPlayerBox(68, 3, "Me!", Game.ComputerTotal);
  Locate(25, 34);
  SetColor(12);
  PrintText("Press any key...");
  if (Input.MouseEnabled) SetMouseWindow(25, 34, 25, 49);
  WaitKeyOrClick();
  Game.PlayerTotals.clear();
  Game.PlayerNames.clear();
  // Set-up asks about this only for a single player with the computer, so a yes left standing
  // would reach a later game that was never asked.
  Game.SameNumber = false;
}

}  // namespace Zifferon
