#include "pc/processor.h"

#include "pc/machine.h"

namespace Pc {

void Processor::Work(double seconds) {
  if (!(seconds > 0) || machine.host == nullptr) return;
  workedSeconds += seconds;
  const double nowSeconds = machine.MonotonicSeconds();
  // Idle since its last work (the game waited for a key): the work starts
  // now. A wait that ended a little late is made up for by the next one.
  if (dueSeconds < nowSeconds - FrameSeconds) dueSeconds = nowSeconds;
  dueSeconds += seconds;
  if (dueSeconds - nowSeconds >= FrameSeconds) machine.WaitUntil(dueSeconds);
}

}  // namespace Pc
