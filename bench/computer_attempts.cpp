// How many attempts the computer needs: many self-played turns through the
// real computer turn, on a headless host, each on a number of its own.
#include <chrono>
#include <cstdio>
#include <map>

#include "computer/computer.h"
#include "game/game.h"
#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "screen/console.h"

int main() {
  constexpr int Turns = 20000;
  Pc::Machine machine;
  Hosts::HeadlessHost host(machine);
  Pc::MachineScope scope(machine);

  Zifferon::AllocateCandidates();
  Zifferon::Randomize(1991);
  Zifferon::SameNumber = false;
  Zifferon::ComputerTotal = 0;

  std::map<int, int> turnsByAttempts;
  int unsolved = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int turn = 0; turn < Turns; ++turn) {
    Zifferon::PlayComputerTurn();
    ++turnsByAttempts[Zifferon::AttemptNumber];
    if (Zifferon::GuessScore.inPosition != 3) ++unsolved;
    host.ForgetTones();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf("computer turns:          %d\n", Turns);
  std::printf("average attempts:        %.3f\n", static_cast<double>(Zifferon::ComputerTotal) / Turns);
  std::printf("average score:           %.2f\n", Zifferon::AverageScore(Zifferon::ComputerTotal, Turns));
  std::printf("unsolved after 15:       %d\n", unsolved);
  std::printf("attempts  turns   share\n");
  for (const auto& [attempts, turns] : turnsByAttempts)
    std::printf("%8d  %5d  %5.1f%%\n", attempts, turns, 100.0 * turns / Turns);
  std::printf("time per turn:           %.1f us\n", 1e6 * seconds / Turns);
  return 0;
}
