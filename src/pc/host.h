// What a host provides to the stand-in PC: a place to show the screen, real
// input, a clock and a way to wait. The terminal host and the headless test
// host implement it; the game never sees a host, only the machine.
#pragma once

#include <cstdint>

namespace Pc {

struct WallClockTime {
  int year = 1990;
  int month = 1;  // 1-12
  int day = 1;
  int hour = 0;
  int minute = 0;
  double second = 0;  // with its fraction

  double SecondsSinceMidnight() const { return hour * 3600.0 + minute * 60.0 + second; }
};

class Host {
 public:
  virtual ~Host() = default;

  // Shows the screen as it stands, then blocks until new input has been put
  // into the keyboard buffer or the mouse driver (a key, a move, a button).
  virtual void WaitForInput() = 0;
  // Shows the screen as it stands, without waiting.
  virtual void ShowScreen() = 0;
  // Blocks until MonotonicSeconds() reaches the given time; input that
  // arrives meanwhile is taken in.
  virtual void WaitUntil(double monotonicSeconds) = 0;
  virtual double MonotonicSeconds() = 0;
  virtual WallClockTime LocalTime() = 0;
  // The console's standard beep when no speaker can sound it.
  virtual void Bell() = 0;
  // The game wrote the keyboard's shift-flag byte; a host that can set the
  // real lock toggles does so.
  virtual void ShiftFlagsWritten(std::uint8_t flags) = 0;
};

}  // namespace Pc
