// Standard error pointed at /dev/null for the life of a scope. Sound
// libraries complain there (ALSA on a machine without a sound card writes a
// dozen lines while a device is opened), and the terminal is the game's
// screen. Meant for the short calls that open and close a device: while it
// lasts, nothing on any thread of the program reaches standard error.
#pragma once

namespace Hosts {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int savedFd = -1;
};

}  // namespace Hosts
