#include "app/program_state.h"

namespace Zifferon {

ProgramState State;

// Bound before any code runs: each names its part of the one value.
constinit ScreenState& Screen = State.screen;
constinit InputState& Input = State.input;
constinit GameState& Game = State.game;
constinit ComputerState& Computer = State.computer;
constinit AppState& App = State.app;

}  // namespace Zifferon
