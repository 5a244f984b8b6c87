// The signals a terminal program must answer: a resized window, a stop
// (Ctrl+Z, or SIGSTOP from outside) and the continue after it, every signal
// whose default action ends the process (Ctrl+C, Ctrl+\, hangup, kill, the
// user signals, timers, limits, the real-time signals), and crashes. Ending
// and crashing signals put the terminal back first and then take their
// usual course; signals that end no process are left alone. Resizes and
// continues are passed to the main loop through a pipe it polls.
#pragma once

namespace Hosts {

struct SignalEvents {
  bool resized = false;
  bool continued = false;  // back from a stop: the terminal needs redrawing
};

class SignalWatch {
 public:
  // Installed before ncurses starts, so that it leaves these signals to us.
  // An ending signal found other than at its default action stays as it
  // is: ignored by the user's shell (as nohup does), or caught by a
  // profiler.
  SignalWatch();
  ~SignalWatch();  // the handlers found before
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable when an event is waiting.
  int WakeDescriptor() const;
  SignalEvents TakeEvents();
};

}  // namespace Hosts
