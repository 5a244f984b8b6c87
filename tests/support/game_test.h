// A fixture that runs the real game on a fresh machine with a headless host,
// from the program's initial state.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "hosts/headless/headless_host.h"
#include "pc/machine.h"

namespace Testing {

enum class Ended { Returned, ScriptSpent, ProgramExit };

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(Hosts::MouseSetup::None); }
  void TearDown() override;

  // A new machine and host, and the program's state as at its start.
  void Restart(Hosts::MouseSetup mouseSetup);

  // Runs a procedure of the game until it returns, the program ends or the
  // game waits for input beyond the script.
  Ended Run(const std::function<void()>& procedure);
  // Runs the program from its start.
  Ended RunProgram();

  Hosts::HeadlessHost& Host() { return *host; }
  Pc::Machine& Machine() { return *machine; }
  int ExitStatus() const { return exitStatus; }

  // The text in the cells from column on, and one cell's colours.
  std::string Text(int row, int column, int length) const { return host->Text(row, column, length); }
  int Fg(int row, int column) const { return host->At(row, column).Foreground(); }
  int Bg(int row, int column) const { return host->At(row, column).Background(); }
  unsigned char Char(int row, int column) const { return host->At(row, column).character; }

 private:
  std::unique_ptr<Pc::Machine> machine;
  std::unique_ptr<Hosts::HeadlessHost> host;
  std::unique_ptr<Pc::MachineScope> scope;
  int exitStatus = -1;
};

}  // namespace Testing
