// How many attempts the computer needs, and how long its turn takes: many
// self-played turns through the real computer turn, on a headless host,
// each on a number of its own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "computer/computer.h"
#include "game/game.h"
#include "hosts/headless/headless_host.h"
#include "pc/machine.h"
#include "screen/console.h"

int main() {
  constexpr int Batches = 9;
  constexpr int TurnsPerBatch = 2500;
  constexpr int Turns = Batches * TurnsPerBatch;
  Pc::Machine machine;
  Hosts::HeadlessHost host(machine);
  Pc::MachineScope scope(machine);

  Zifferon::AllocateCandidates();
  Zifferon::Randomize(1991);
  Zifferon::SameNumber = false;
  Zifferon::ComputerTotal = 0;

  std::map<int, int> turnsByAttempts;
  int unsolved = 0;
  std::vector<double> microsecondsPerTurn;
  // The turn's length at the stand-in PC's default pace, on the host's clock.
  std::vector<double> pcSecondsPerTurn;
  for (int batch = 0; batch < Batches; ++batch) {
    const auto start = std::chrono::steady_clock::now();
    for (int turn = 0; turn < TurnsPerBatch; ++turn) {
      const double startSeconds = host.MonotonicSeconds();
      Zifferon::PlayComputerTurn();
      pcSecondsPerTurn.push_back(host.MonotonicSeconds() - startSeconds);
      ++turnsByAttempts[Zifferon::AttemptNumber];
      if (Zifferon::GuessScore.inPosition != 3) ++unsolved;
      host.ForgetTones();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    microsecondsPerTurn.push_back(1e6 * seconds / TurnsPerBatch);
  }
  std::sort(microsecondsPerTurn.begin(), microsecondsPerTurn.end());

  std::printf("computer turns:          %d\n", Turns);
  std::printf("average attempts:        %.3f\n", static_cast<double>(Zifferon::ComputerTotal) / Turns);
  std::printf("average score:           %.2f\n", Zifferon::AverageScore(Zifferon::ComputerTotal, Turns));
  std::printf("unsolved after 15:       %d\n", unsolved);
  std::printf("attempts  turns   share\n");
  for (const auto& [attempts, turns] : turnsByAttempts)
    std::printf("%8d  %5d  %5.1f%%\n", attempts, turns, 100.0 * turns / Turns);
  std::printf("time per turn:           %.1f us (%.1f-%.1f), median of %d batches of %d turns\n",
              microsecondsPerTurn[Batches / 2], microsecondsPerTurn.front(), microsecondsPerTurn.back(), Batches,
              TurnsPerBatch);
  std::sort(pcSecondsPerTurn.begin(), pcSecondsPerTurn.end());
  const auto quantile = [&](double q) {
    return pcSecondsPerTurn[static_cast<std::size_t>(q * static_cast<double>(pcSecondsPerTurn.size() - 1))];
  };
  std::printf("turn at the PC's pace:   median %.2f s, quartiles %.2f-%.2f s, 10-90%% %.2f-%.2f s, longest %.2f s\n",
              quantile(0.5), quantile(0.25), quantile(0.75), quantile(0.1), quantile(0.9), pcSecondsPerTurn.back());
  return 0;
}
