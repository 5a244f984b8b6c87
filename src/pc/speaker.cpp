/*
 * Keeps tones as a queue of timed notes, each starting no earlier than the one before it ends.
 * Queue and the queries first drop the notes already over at the given time, so the queue drains
 * without a thread. RoomAt tells a caller how long to hold off, since Queue itself enforces no
 * limit.
 */
#include "pc/speaker.h"

#include <algorithm>
#include <cmath>

namespace Pc {

double SpeakerPitchHz(double frequencyHz) {
  // 800 Hz gives 1491.48, so divisor 1491 and a pitch of about 800.26 Hz.
  const double divisor = std::clamp(std::round(TimerClockHz / frequencyHz), 1.0, 65535.0);
  return TimerClockHz / divisor;
}

bool Note::Silent() const { return frequencyHz >= Speaker::SilentFrequencyHz; }

double Speaker::RoundTicks(double ticks) {
  // Written as a negation so that NaN gets the minimum too.
  if (!(ticks > 0)) return 1.0 / 32;
  const double thirtySeconds = std::max(1.0, std::round(ticks * 32));
  return thirtySeconds / 32;
}

void Speaker::Forget(double nowSeconds) const {
  while (!notes.empty() && notes.front().EndSeconds() <= nowSeconds) notes.pop_front();
}

double Speaker::RoomAt(double nowSeconds) const {
  std::lock_guard lock(mutex);
  Forget(nowSeconds);
  const int pending = static_cast<int>(notes.size());
  if (pending < MaxPending) return nowSeconds;
  // With 17 pending this is the second note's end, which leaves 15.
  return notes[static_cast<std::size_t>(pending - MaxPending)].EndSeconds();
}

void Speaker::Queue(double frequencyHz, double ticks, double nowSeconds) {
  Note note;
  {
    std::lock_guard lock(mutex);
    Forget(nowSeconds);
    note.frequencyHz = std::max(frequencyHz, MinimumFrequencyHz);
    note.durationSeconds = TicksToSeconds(ticks);
    note.startSeconds = notes.empty() ? nowSeconds : std::max(nowSeconds, notes.back().EndSeconds());
    notes.push_back(note);
  }
  // Called with the mutex released, so a listener can call Pending or Schedule without deadlock.
  if (onQueued) onQueued(note);
}

int Speaker::Pending(double nowSeconds) const {
  std::lock_guard lock(mutex);
  Forget(nowSeconds);
  return static_cast<int>(notes.size());
}

std::vector<Note> Speaker::Schedule(double nowSeconds) const {
  std::lock_guard lock(mutex);
  Forget(nowSeconds);
  return {notes.begin(), notes.end()};
}

void Speaker::SetListener(std::function<void(const Note&)> listener) {
  onQueued = std::move(listener);
}

}  // namespace Pc
