// A state folder of the benchmark's own for the programs it runs: their
// journals (a game killed at the end of a run is kept to be resumed) stay
// out of the user's, and no run resumes a game an earlier one left.
#pragma once

#include <string>

namespace Bench {

// Points XDG_STATE_HOME at a new empty folder for as long as it lives, and
// removes the folder with all in it when it goes.
class ScratchStateHome {
 public:
  ScratchStateHome();
  ~ScratchStateHome();
  ScratchStateHome(const ScratchStateHome&) = delete;
  ScratchStateHome& operator=(const ScratchStateHome&) = delete;

 private:
  std::string folder;
};

}  // namespace Bench
