// How many attempts the computer needs, and how long its turn takes: many
// self-played turns through the real computer turn, on a headless host,
// each on a number of its own.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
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
  Zifferon::Game.SameNumber = false;
  Zifferon::Game.ComputerTotal = 0;

  std::map<int, int> turnsByAttempts;
  int unsolved = 0;
  std::vector<double> microsecondsPerTurn;
  // The turn's length at the stand-in PC's default pace, on the host's clock;
  // of all turns, and of those whose last pick had one candidate left.
  std::vector<double> pcSecondsPerTurn;
  std::vector<double> pcSecondsToTheLastCandidate;
  for (int batch = 0; batch < Batches; ++batch) {
    const auto start = std::chrono::steady_clock::now();
    for (int turn = 0; turn < TurnsPerBatch; ++turn) {
      const double startSeconds = host.MonotonicSeconds();
      Zifferon::PlayComputerTurn();
      pcSecondsPerTurn.push_back(host.MonotonicSeconds() - startSeconds);
      // After the last guess no candidate is struck: those live were its choice.
      const std::vector<std::string>& list = Zifferon::Computer.CandidateList;
      const auto live = std::count_if(list.begin() + 1, list.end(),
                                      [](const std::string& entry) { return entry != Zifferon::StrikeMark; });
      if (live == 1) pcSecondsToTheLastCandidate.push_back(pcSecondsPerTurn.back());
      ++turnsByAttempts[Zifferon::Game.AttemptNumber];
      if (Zifferon::Game.GuessScore.inPosition != 3) ++unsolved;
      host.ForgetTones();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    microsecondsPerTurn.push_back(1e6 * seconds / TurnsPerBatch);
  }
  std::sort(microsecondsPerTurn.begin(), microsecondsPerTurn.end());

  std::printf("computer turns:          %d\n", Turns);
  std::printf("average attempts:        %.3f\n", static_cast<double>(Zifferon::Game.ComputerTotal) / Turns);
  std::printf("average score:           %.2f\n", Zifferon::AverageScore(Zifferon::Game.ComputerTotal, Turns));
  std::printf("unsolved after 15:       %d\n", unsolved);
  std::printf("attempts  turns   share\n");
  for (const auto& [attempts, turns] : turnsByAttempts)
    std::printf("%8d  %5d  %5.1f%%\n", attempts, turns, 100.0 * turns / Turns);
  std::printf("time per turn:           %.1f us (%.1f-%.1f), median of %d batches of %d turns\n",
              microsecondsPerTurn[Batches / 2], microsecondsPerTurn.front(), microsecondsPerTurn.back(), Batches,
              TurnsPerBatch);
  const auto report = [](const char* label, std::vector<double> seconds) {
    if (seconds.empty()) {
      std::printf("%s no turns\n", label);
      return 0.0;
    }
    std::sort(seconds.begin(), seconds.end());
    const auto quantile = [&](double q) {
      return seconds[static_cast<std::size_t>(q * static_cast<double>(seconds.size() - 1))];
    };
    std::printf("%s median %.2f s, quartiles %.2f-%.2f s, 10-90%% %.2f-%.2f s, longest %.2f s (%zu turns)\n", label,
                quantile(0.5), quantile(0.25), quantile(0.75), quantile(0.1), quantile(0.9), seconds.back(),
                seconds.size());
    return quantile(0.5);
  };
  std::printf("the turn at the period PC's pace (%.1f ms a draw), on the PC's clock:\n",
              1000 * Pc::Processor::PeriodDrawSeconds);
  report("  every turn:           ", pcSecondsPerTurn);
  const double median = report("  down to one candidate:", pcSecondsToTheLastCandidate);
  // "About" 1 s: from 0.8 s, a fifth less.
  std::printf("  goal: the median turn that narrows to one candidate about 1 to 3 s (0.8-3): %s\n",
              median >= 0.8 && median <= 3 ? "met" : "MISSED");
  return 0;
}
