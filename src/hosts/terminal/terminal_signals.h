// The signals a terminal program must answer: a resized window, a stop and
// continue (Ctrl+Z), the ones that end it (Ctrl+C, Ctrl+\, hangup, kill),
// and crashes. Ending and crashing signals put the terminal back first and
// then take their usual course. Resizes and continues are passed to the
// main loop through a pipe it polls.
#pragma once

namespace Hosts {

struct SignalEvents {
  bool resized = false;
  bool continued = false;  // back from a stop: the terminal needs redrawing
};

class SignalWatch {
 public:
  // Installed before ncurses starts, so that it leaves these signals to us.
  // Signals the user's shell ignores (as nohup does) stay ignored.
  SignalWatch();
  ~SignalWatch();  // the handlers found before
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable when an event is waiting.
  int WakeDescriptor() const;
  SignalEvents TakeEvents();
};

}  // namespace Hosts
