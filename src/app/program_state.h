// The program's whole state as one value, a part for each of the game's
// folders. The parts are reached by their own names (Game.NumPlayers,
// Input.KeyCode); starting again is assigning a fresh value.
#pragma once

#include "app/app.h"
#include "computer/computer.h"
#include "game/game.h"
#include "input/input.h"
#include "screen/furniture.h"

namespace Zifferon {

struct ProgramState {
  ScreenState screen;
  InputState input;
  GameState game;
  ComputerState computer;
  AppState app;
  bool operator==(const ProgramState&) const = default;
};

// Every value starts as 0, false or empty, as when the program is loaded.
extern ProgramState State;

}  // namespace Zifferon
