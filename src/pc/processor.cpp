#include "pc/processor.h"

#include <algorithm>

#include "pc/machine.h"

namespace Pc {

void Processor::Work(double seconds) {
  if (!(seconds > 0) || machine.host == nullptr) return;
  workedSeconds += seconds;
  const double nowSeconds = machine.MonotonicSeconds();
  const double frameSeconds = PaidFrameSeconds();
  // Idle since its last work (the game waited for a key): the work starts
  // now. A wait that ended a little late is made up for by the next one.
  if (dueSeconds < nowSeconds - frameSeconds) dueSeconds = nowSeconds;
  dueSeconds += seconds;
  if (dueSeconds - nowSeconds >= frameSeconds) machine.WaitUntil(dueSeconds);
}

double Processor::PaidFrameSeconds() const {
  return machine.host != nullptr ? std::max(FrameSeconds, machine.host->FrameSeconds()) : FrameSeconds;
}

}  // namespace Pc
