/*
 * Gives a test a new machine, host and game state, and turns the exceptions that end a game
 * procedure early into an Ended value.
 */
#include "support/game_test.h"

#include "app/program_state.h"

namespace Testing {

void GameTest::Restart(Hosts::MouseSetup mouseSetup) {
  // The scope and host are built on the machine, so they go first, before it is replaced.
  scope.reset();
  host.reset();
  machine = std::make_unique<Pc::Machine>();
  host = std::make_unique<Hosts::HeadlessHost>(*machine, mouseSetup);
  scope = std::make_unique<Pc::MachineScope>(*machine);
  Zifferon::State = Zifferon::ProgramState{};
  exitStatus = -1;
}

void GameTest::TearDown() {
  scope.reset();
  host.reset();
  machine.reset();
}

Ended GameTest::Run(const std::function<void()>& procedure) {
  try {
    procedure();
  } catch (const Hosts::ScriptSpent&) {
    return Ended::ScriptSpent;
  } catch (const Pc::ProgramExit& exit) {
    exitStatus = exit.status;
    return Ended::ProgramExit;
  }
  return Ended::Returned;
}

Ended GameTest::RunProgram() { return Run([] { Zifferon::RunProgram(); }); }

}  // namespace Testing
