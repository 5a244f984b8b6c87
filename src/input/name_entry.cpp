/*
 * Draws the entry box, then takes each player's name in turn through EditField, which leaves it in
 * Input.FieldText.
 */
#include <string>

#include "game/game.h"
#include "input/input.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

namespace {
constexpr int NameColumn = 42;
constexpr int NameWidth = 8;
}  // namespace

void EnterNames() {
  // Players count from 1, so slot 0 stays empty.
  Game.PlayerNames.assign(static_cast<std::size_t>(Game.NumPlayers) + 1, "");
  DrawFrame(15, 34, Game.NumPlayers + 19, 57, 5, 0);
  Locate(16, 36);
  SetColor(6);
  PrintText("Enter the name(s)...");
  for (int i = 1; i <= Game.NumPlayers; ++i) {
    const int row = i + 17;
    // An empty entry offers the same field again.
    do {
      EditField(row, NameColumn, NameWidth, 0, 7);
    } while (Input.FieldText.empty());
    // Repaints the whole field in the new colours: a 3-letter name is followed by 5 spaces.
    Locate(row, NameColumn);
    SetColor(11, 0);
    PrintText(Input.FieldText);
    PrintSpaces(NameWidth - static_cast<int>(Input.FieldText.size()));
    Game.PlayerNames[static_cast<std::size_t>(i)] = Input.FieldText;
  }
}

}  // namespace Zifferon
