// The real pointer as a host's system reports it, turned into what the
// mouse driver shows. The rules of what the reports mean for the game are
// kept here, once:
//   - the driver's pointer follows the real one, held inside its window;
//   - a press while the real pointer is outside that window, or off the
//     screen, is no click, and neither is its release;
//   - the buttons held follow each report, so a release that was never
//     reported ends with the next report that shows the button up;
//   - when the focus goes elsewhere every button is let go.
// The reports wait in the machine's input queue (pc/input_queue.h), which
// hands them over take by take.
#pragma once

#include "pc/mouse_driver.h"

namespace Pc {

// One report of the real pointer.
struct PointerReport {
  enum class Kind {
    Place,  // the real pointer at (x, y), in virtual pixels; off the screen the screen's nearest point
    Motion,  // a mouse that tells its movement: (x, y) moved, as the PC's does
    ButtonsOnly,  // the buttons, with no word of the pointer's place
  };
  Kind kind = Kind::ButtonsOnly;
  double x = 0;
  double y = 0;
  bool onScreen = true;
  int buttons = 0;  // held, the driver's bits: 1 left, 2 right, 4 middle
  bool operator==(const PointerReport&) const = default;
};

class PointerInput {
 public:
  // Gives one report to the driver; true when the buttons it shows changed.
  // A motion moves the driver's pointer from where it stands, fractions
  // kept for the next; its press is where the driver's pointer stands,
  // always inside its window.
  bool Give(const PointerReport& report, MouseDriver& mouse);
  // Only releases count, given to the driver at once: the buttons held
  // become those of buttonsStillHeld that were held. True when the driver's
  // buttons changed.
  bool LetGo(int buttonsStillHeld, MouseDriver& mouse);

  // The buttons the real pointer holds, as the reports given so far tell.
  int ButtonsHeldNow() const { return held; }

 private:
  bool ShowButtons(MouseDriver& mouse);

  int held = 0;  // as the reports tell
  int ignored = 0;  // held, but pressed outside the pointer's window
  int shown = 0;  // what the driver shows: held and not ignored
  double motionLeftX = 0;  // fractions of a virtual pixel moved
  double motionLeftY = 0;
};

}  // namespace Pc
