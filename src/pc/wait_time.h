// How long a host's wait for input may block. The VGA blinks the text
// cursor with its frames, and a host that draws the cursor wakes for each
// change of it; the waits of poll and SDL count whole milliseconds.
#pragma once

#include "pc/text_screen.h"

namespace Pc {

// The cursor blinks with the VGA's frames at 70 Hz: 8 frames shown, 8 not.
constexpr double VgaFramesPerSecond = 70.0;
constexpr int CursorBlinkPhaseFrames = 8;
constexpr double CursorBlinkPhaseSeconds = CursorBlinkPhaseFrames / VgaFramesPerSecond;
bool CursorBlinkOn(double seconds);
// The next time after the given one when the cursor turns on or off.
double NextCursorBlinkChange(double seconds);

// Seconds from now until the wait must end: the deadline (negative: none),
// or sooner the cursor's next blink while it shows. 0 once the deadline
// has passed; negative when nothing limits the wait.
double WaitLimitSeconds(const TextScreen& screen, double nowSeconds, double deadlineSeconds);

// A wait's time-out in whole milliseconds, rounded up so that the time has
// passed when the wait ends; -1, no limit, for a negative time.
int TimeoutMs(double seconds);

}  // namespace Pc
