// The PC speaker with the background tone queue of the console's Tone call.
// Time is passed in, in seconds of one monotonic clock, so the queue drains
// in real time whether or not a sound host makes it audible.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace Pc {

// The PC timer's input clock. The speaker sounds this divided by a whole
// number, the divisor the BIOS programs into timer channel 2.
inline constexpr double TimerClockHz = 1193182;

// The pitch the timer makes for a wanted frequency: its clock divided by the
// nearest whole divisor (1 to 65535).
double SpeakerPitchHz(double frequencyHz);

struct Note {
  double frequencyHz = 0;
  double startSeconds = 0;
  double durationSeconds = 0;
  double EndSeconds() const { return startSeconds + durationSeconds; }
  bool Silent() const;  // the 32000 Hz pause
};

class Speaker {
 public:
  static constexpr int MaxPending = 16;
  static constexpr double TicksPerSecond = 18.2;
  static constexpr double SilentFrequencyHz = 32000;
  static constexpr double MinimumFrequencyHz = 37;

  // Durations are kept to the nearest 1/32 tick, and at least 1/32 tick.
  static double RoundTicks(double ticks);
  static double TicksToSeconds(double ticks) { return RoundTicks(ticks) / TicksPerSecond; }

  // When a call of Queue at nowSeconds can go ahead: nowSeconds itself while
  // fewer than MaxPending tones are pending, else the end of the tone whose
  // ending makes room.
  double RoomAt(double nowSeconds) const;
  // Queues a tone behind the pending ones. The caller has waited for RoomAt.
  void Queue(double frequencyHz, double ticks, double nowSeconds);

  // Tones queued or playing at nowSeconds.
  int Pending(double nowSeconds) const;
  // Every tone still pending at nowSeconds, in the order they play.
  std::vector<Note> Schedule(double nowSeconds) const;

  // Told of every tone as it is queued (a sound host, a test's recorder).
  void SetListener(std::function<void(const Note&)> listener);

  // Set by a sound host while it makes the tones heard; without it the
  // console's beep is the terminal's bell.
  std::atomic<bool> audible{false};

 private:
  void Forget(double nowSeconds) const;

  mutable std::mutex mutex;
  mutable std::deque<Note> notes;
  std::function<void(const Note&)> onQueued;
};

}  // namespace Pc
