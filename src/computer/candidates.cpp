#include <string>
#include <vector>

#include "computer/computer.h"
#include "game/game.h"
#include "screen/console.h"

namespace Zifferon {

void AllocateCandidates() { Computer.CandidateList.assign(CandidateCount + 1, ""); }

void BuildCandidates() {
  // Start-up allocates the list; a list that is not there yet is made here
  // rather than written out of bounds.
  if (Computer.CandidateList.size() != CandidateCount + 1) AllocateCandidates();
  std::size_t n = 0;
  for (char d1 = '0'; d1 <= '9'; ++d1)
    for (char d2 = '0'; d2 <= '9'; ++d2) {
      if (d2 == d1) continue;
      for (char d3 = '0'; d3 <= '9'; ++d3) {
        if (d3 == d1 || d3 == d2) continue;
        Computer.CandidateList[++n] = {d1, d2, d3};
      }
    }
}

void PickCandidate() {
  for (;;) {
    const int r = RandomInt(1, CandidateCount);
    Locate(Game.AttemptRow, Game.TurnColumn);
    SetColor(0, 7);
    PrintUsing("###", {r});
    const std::string& entry = Computer.CandidateList[static_cast<std::size_t>(r)];
    if (entry != StrikeMark) {
      Game.GuessText = entry;
      Locate(Game.AttemptRow, Game.TurnColumn);
      SetColor(2, 0);
      PrintText(Game.GuessText);
      return;
    }
  }
}

void EliminateCandidates() {
  // Always the whole list: no early exit.
  for (std::size_t i = 1; i <= CandidateCount; ++i) {
    std::string& entry = Computer.CandidateList[i];
    if (entry == StrikeMark) continue;
    if (CompareNumbers(Game.GuessText, entry) != Game.GuessScore) entry = StrikeMark;
  }
}

}  // namespace Zifferon
