#include "pc/machine.h"

#include <stdexcept>

namespace Pc {

namespace {
Machine* current = nullptr;
}

Machine& TheMachine() {
  if (current == nullptr) throw std::logic_error("no machine is running");
  return *current;
}

bool HaveMachine() { return current != nullptr; }

MachineScope::MachineScope(Machine& machine) : previous(current) { current = &machine; }
MachineScope::~MachineScope() { current = previous; }

void Terminate(int status) { throw ProgramExit{status}; }

}  // namespace Pc
