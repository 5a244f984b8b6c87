#include "computer/computer.h"

namespace Zifferon {

void AllocateCandidates() {}

void PlayRounds() {}

void ResetComputerState() {}

}  // namespace Zifferon
