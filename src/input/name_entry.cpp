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
  PlayerNames.assign(static_cast<std::size_t>(NumPlayers) + 1, "");
  DrawFrame(15, 34, NumPlayers + 19, 57, 5, 0);
  Locate(16, 36);
  SetColor(6);
  PrintText("Enter the name(s)...");
  for (int i = 1; i <= NumPlayers; ++i) {
    const int row = i + 17;
    // An empty entry offers the same field again.
    do {
      EditField(row, NameColumn, NameWidth, 0, 7);
    } while (FieldText.empty());
    Locate(row, NameColumn);
    SetColor(11, 0);
    PrintText(FieldText);
    PrintSpaces(NameWidth - static_cast<int>(FieldText.size()));
    PlayerNames[static_cast<std::size_t>(i)] = FieldText;
  }
}

}  // namespace Zifferon
