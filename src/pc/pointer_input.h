// The real pointer as a host's system reports it, turned into what the
// mouse driver shows. A host reports where the real pointer is and which
// buttons it holds, as often as its system tells; the rules of what that
// means for the game are kept here, once:
//   - the driver's pointer follows the real one, held inside its window;
//   - a press while the real pointer is outside that window, or off the
//     screen, is no click, and neither is its release; only while the game
//     waits for any click (MouseDriver::PressAnywhereClicks) is a press
//     anywhere on the screen one;
//   - the buttons held follow each report, so a release that was never
//     reported ends with the next report that shows the button up;
//   - the game polls the buttons, so one change of them is handed to the
//     driver per take: a press and its release that arrive together are
//     both seen;
//   - when the focus goes elsewhere every button is let go.
#pragma once

#include <deque>

#include "pc/mouse_driver.h"

namespace Pc {

class PointerInput {
 public:
  // The real pointer at (x, y), in virtual pixels, holding buttons (the
  // driver's bits: 1 left, 2 right, 4 middle). Off the screen, (x, y) is
  // the screen's nearest point and onScreen false.
  void PointerAt(int x, int y, bool onScreen, int buttons) { PointerAt(x, y, onScreen, buttons, Reach{}); }
  // A finger's reach, in virtual pixels to either side of where it
  // touches: a press that outside the driver's window still reaches into
  // it is one on the window's nearest cell, so that a tap beside a small
  // answer takes it.
  struct Reach {
    int x = 0;
    int y = 0;
  };
  void PointerAt(int x, int y, bool onScreen, int buttons, Reach reach);
  // A mouse that tells its movement, as the PC's does: the driver's pointer
  // moves by (dx, dy) virtual pixels from where it stands, fractions kept
  // for the next move. A press is where the driver's pointer stands, always
  // inside its window.
  void PointerMoved(double dx, double dy, int buttons);
  // The buttons held, with no word of the pointer's place.
  void ButtonsHeld(int buttons);
  void FocusLost() { ButtonsHeld(0); }

  enum class Taken {
    Nothing,  // no report was waiting
    Moved,  // reports given, the driver's buttons as they were
    ButtonsChanged,  // the last report given changed the driver's buttons
  };
  // Gives the waiting reports to the driver, up to and including the first
  // that changes the buttons it shows; the rest wait for the next take.
  Taken GiveTo(MouseDriver& mouse);
  // Gives every waiting report: the buttons as they are now.
  void GiveAllTo(MouseDriver& mouse);
  // Only releases count, given to the driver at once: the buttons held
  // become those of buttonsStillHeld that were held. True when the driver's
  // buttons changed.
  bool LetGo(int buttonsStillHeld, MouseDriver& mouse);

  bool ReportsWaiting() const { return !reports.empty(); }
  // The buttons the real pointer holds, as the reports given so far tell.
  int ButtonsHeldNow() const { return held; }
  // Whether the real pointer, at the last report of its place given, was
  // outside the driver's window or off the screen: the driver's pointer
  // then stands at the window's nearest cell, not where the real one is,
  // and a host shows the real one too.
  bool OutsideWindow() const { return outsideWindow; }

 private:
  struct Report {
    enum class Kind { Place, Motion, ButtonsOnly } kind = Kind::ButtonsOnly;
    double x = 0;
    double y = 0;
    bool onScreen = true;
    int buttons = 0;
    Reach reach{};
  };

  // True when the driver's buttons changed.
  bool Give(const Report& report, MouseDriver& mouse);
  bool ShowButtons(MouseDriver& mouse);

  std::deque<Report> reports;  // oldest first
  int held = 0;  // as the reports tell
  int ignored = 0;  // held, but pressed outside the pointer's window
  int shown = 0;  // what the driver shows: held and not ignored
  bool outsideWindow = false;  // at the last place reported
  double motionLeftX = 0;  // fractions of a virtual pixel moved
  double motionLeftY = 0;
};

}  // namespace Pc
