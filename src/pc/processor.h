// The PC's processor, as far as its speed shows: how long the game's work
// takes on it. Of that work only what a PC of the time was slow at costs
// time here: every number the random generator draws (worked out in
// software floating point) keeps it busy for drawSeconds. So the
// computer's search is seen as it was: with one candidate left, its last
// pick takes 720 draws on average, about 0.7 s. Screens and texts cost
// nothing and appear at once.
//
// The time is paid a frame at a time: once a frame's worth of work is owed,
// the processor waits in the machine's wait until the work is due, which
// shows the screen and takes input meanwhile (so a signal, a closed window
// or a resize acts at once, as in any wait). The frame is the host's where
// that is longer than the VGA's: the host shows the screen at most once a
// frame of its own while the game works, so that a shorter wait would only
// wake it to show nothing.
#pragma once

#include "pc/wait_time.h"

namespace Pc {

class Machine;

class Processor {
 public:
  // A period PC: a draw of the random generator takes about a millisecond.
  static constexpr double PeriodDrawSeconds = 0.001;
  // The VGA's frame: the work is paid in waits of this length at least.
  static constexpr double FrameSeconds = 1.0 / VgaFramesPerSecond;
  // The length of the waits it pays in, with the host it has now.
  double PaidFrameSeconds() const;

  // Works in the given machine, with whatever host it has at each call.
  explicit Processor(Machine& owner) : machine(owner) {}

  // The random generator drew a number.
  void Draw() { Work(drawSeconds); }
  // Work that takes this long on this processor.
  void Work(double seconds);

  // The processor's speed: the time one draw takes; 0 is as fast as the
  // host can run (`--fast`), with no pace at all.
  double drawSeconds = PeriodDrawSeconds;

  // All the time its work has taken since the machine started. Kept for the
  // tests of the computer's pace, which count its draws by their time.
  double WorkedSeconds() const { return workedSeconds; }

 private:
  Machine& machine;
  double dueSeconds = 0;  // when the work so far is done, on the host's clock
  double workedSeconds = 0;
};

}  // namespace Pc
