#include "pc/processor.h"

#include "pc/host.h"

namespace Pc {

void Processor::Work(double seconds) {
  if (!(seconds > 0) || host == nullptr) return;
  workedSeconds += seconds;
  const double nowSeconds = host->MonotonicSeconds();
  // Idle since its last work (the game waited for a key): the work starts
  // now. A wait that ended a little late is made up for by the next one.
  if (dueSeconds < nowSeconds - FrameSeconds) dueSeconds = nowSeconds;
  dueSeconds += seconds;
  if (dueSeconds - nowSeconds >= FrameSeconds) host->WaitUntil(dueSeconds);
}

}  // namespace Pc
