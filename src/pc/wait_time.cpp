/*
 * Works out from the clock when the cursor next blinks, and limits a host's wait to that or the
 * deadline, whichever is sooner.
 */
#include "pc/wait_time.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Pc {

bool CursorBlinkOn(double seconds) {
  const double frame = std::floor(seconds * VgaFramesPerSecond);
  return std::fmod(frame, 2 * CursorBlinkPhaseFrames) < CursorBlinkPhaseFrames;
}

double NextCursorBlinkChange(double seconds) {
  // At 0.1 s, frame 7 is in phase 0, so the change comes at 8/70 s; exactly on a change, the
  // following one is returned.
  const double phases = std::floor(seconds * VgaFramesPerSecond / CursorBlinkPhaseFrames) + 1;
  return phases * CursorBlinkPhaseFrames / VgaFramesPerSecond;
}

double WaitLimitSeconds(const TextScreen& screen, double nowSeconds, double deadlineSeconds) {
  double until = deadlineSeconds;
  if (screen.Cursor().visible) {
    const double blink = NextCursorBlinkChange(nowSeconds);
    // A negative value means no deadline, so it must not win as the smaller time.
    if (until < 0 || blink < until) until = blink;
  }
  return until < 0 ? -1 : std::max(0.0, until - nowSeconds);
}

int TimeoutMs(double seconds) {
  if (seconds < 0) return -1;
  const double ms = std::ceil(seconds * 1000.0);
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace Pc
