// A mouse report as the terminal sends it, and the buttons it shows held.
#pragma once

namespace Hosts {

// One report in any of the encodings (the old form ESC [ M and its UTF-8
// extension, urxvt's, SGR's). Coordinates are the terminal's, 1-based.
struct MouseReport {
  int code = 0;  // xterm's button code: 0-2 a button, 3 none; +32 motion, +64 wheel
  bool released = false;  // SGR's release (final m); the other forms release with code 3
  bool sgr = false;
  int column = 1;
  int row = 1;
  bool operator==(const MouseReport&) const = default;
};

// The driver's button word (bit 0 left, 1 right, 2 middle) of the buttons
// held after a report, given those held before it. Each report says what
// it knows: a press that a button is down, an SGR release that it is up, a
// release in the other forms that all are up, a motion report which button
// is held (the lowest only) or that none is. The wheel changes nothing.
int ButtonsHeldAfter(int held, const MouseReport& report);

// The driver's bit for xterm's button number (0 left, 1 middle, 2 right).
int DriverButtonBit(int button);

}  // namespace Hosts
