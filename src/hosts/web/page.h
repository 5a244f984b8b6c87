// What the web host asks of the page it runs in: a clock, a way to let the
// browser run until input comes, the picture, the speaker's tones and the
// system pointer. The browser's page implements it in JavaScript; tests
// implement it with a script.
#pragma once

#include <string_view>

#include "pc/host.h"
#include "pc/machine.h"

namespace Hosts {

// A tone as the page's audio plays it: the speaker's pitch, from a moment
// counted from now, for the tone's length.
struct PageTone {
  double pitchHz = 0;
  double delaySeconds = 0;
  double durationSeconds = 0;
  bool operator==(const PageTone&) const = default;
};

class Page {
 public:
  virtual ~Page() = default;

  // The page's monotonic clock, in seconds.
  virtual double NowSeconds() = 0;
  virtual Pc::WallClockTime LocalTime() = 0;
  // Lets the browser run until the page has passed input on, or until the
  // time has passed (a negative time: no limit). Returns at once when input
  // is already waiting.
  virtual void AwaitInput(double timeoutSeconds) = 0;
  // Draws the machine's screen; the cursor shows only while cursorLit.
  virtual void Paint(const Pc::Machine& machine, bool cursorLit) = 0;
  // A page may blink the machine's visible cursor by itself while the
  // program waits, from the screen as last painted (with cursorLit), so
  // that the program need not wake for every blink. Returns whether it
  // will; until StopBlinking, which leaves the picture as it was painted.
  // The machine does not change meanwhile.
  virtual bool StartBlinking(const Pc::Machine& machine, bool cursorLit) {
    static_cast<void>(machine);
    static_cast<void>(cursorLit);
    return false;
  }
  virtual void StopBlinking() {}
  // Whether the player has the sound on.
  virtual bool SoundOn() = 0;
  virtual void PlayTone(const PageTone& tone) = 0;
  // The browser's own pointer over the picture, hidden while the game's
  // pointer shows.
  virtual void ShowSystemPointer(bool shown) = 0;
  // Whether the hand is outside the mouse driver's window, the game's
  // pointer held at its edge: the browser's pointer then shows as well.
  virtual void ShowHandOutsidePointerWindow(bool outside) { static_cast<void>(outside); }
  // The program has ended: the page offers to start it again.
  virtual void OfferRestart(bool offered) = 0;
  // What changed on the screen since the last wait, as the lines a screen
  // reader is to say (hosts/speech), one after another, each ended by a
  // line feed.
  virtual void Say(std::string_view lines) { static_cast<void>(lines); }
};

}  // namespace Hosts
