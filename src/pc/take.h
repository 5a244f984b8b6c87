// One take: what the machine hands the game from its input queue at once,
// after the PC's rules, and the hook that watches or replaces each take (a
// journal of a run, its replay).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/clock.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"

namespace Pc {

// Where the game stands when the machine takes.
enum class TakeMoment {
  Waiting,  // the game waits for input (a key, a click, the buttons' release)
  Working,  // the game works or a tone waits for room: its input waits for the next poll
  Discarding,  // before the type-ahead is thrown away: everything that has arrived, the buttons as they are now
};

struct Take {
  TakeMoment moment = TakeMoment::Waiting;
  double monotonicSeconds = 0;  // the machine's clock at the take
  // The keystrokes put into the keyboard buffer, in order (one that finds
  // the buffer full is lost there).
  std::vector<BiosKey> keys;
  // The shift-flag byte after the lock keys pressed, when one was.
  std::optional<std::uint8_t> shiftFlags;
  // The driver's pointer and buttons after the take, when the pointer was
  // reported.
  std::optional<MouseStatus> mouse;
  // The host's picture is to be shown again whole.
  bool resized = false;
  // The player ended the program, with this status.
  std::optional<int> endStatus;

  // Whether the game is handed anything: it polls again.
  bool HandsOver() const { return !keys.empty() || shiftFlags || mouse || endStatus; }
  bool operator==(const Take&) const = default;
};

// Told of every take before it reaches the game's devices, the empty ones
// too (a journal keeps those that hand something over); a replay puts its
// recorded take in place of the one given, at the same moment. The game's
// readings of the time of day (which seed its numbers and stand on its
// screens) come through here as well.
class TakeListener {
 public:
  virtual ~TakeListener() = default;
  virtual void Taking(Take& take) = 0;
  virtual void ReadingLocalTime(WallClockTime& time) { static_cast<void>(time); }
};

}  // namespace Pc
