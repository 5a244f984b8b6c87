// The stand-in PC: its devices, and the host that presents them.
#pragma once

#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/processor.h"
#include "pc/random_source.h"
#include "pc/speaker.h"
#include "pc/text_screen.h"

namespace Pc {

class Machine {
 public:
  Machine() = default;
  // The processor and the random generator hold on to this machine's own
  // parts: a copy would share them.
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host* host = nullptr;  // set by the host that presents this machine
  Processor processor{host};  // pays its time to the host
  TextScreen screen;
  Keyboard keyboard;
  MouseDriver mouse;
  Speaker speaker;
  RandomSource random{&processor};
};

// The machine the program runs on. There is one at a time.
Machine& TheMachine();
bool HaveMachine();

// Makes a machine the current one for the lifetime of the scope.
class MachineScope {
 public:
  explicit MachineScope(Machine& machine);
  ~MachineScope();
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;

 private:
  Machine* previous;
};

// DOS's terminate-process call. Unwinds to the program's runner, which
// returns the status from main (or hands it to a test).
struct ProgramExit {
  int status = 0;
};
[[noreturn]] void Terminate(int status);

}  // namespace Pc
