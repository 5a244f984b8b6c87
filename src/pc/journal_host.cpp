#include "pc/journal_host.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Pc {

namespace {

// A playback at once runs on a clock of its own, this long before the
// host's, so that the tones it queued have long ended when it goes live.
constexpr double PlaybackClockLeadSeconds = 1e6;

JournalMouse MouseOf(const MouseDriver& mouse) {
  if (!mouse.VectorInstalled()) return JournalMouse::None;
  return mouse.MousePresent() ? JournalMouse::Mouse : JournalMouse::DriverWithoutMouse;
}

}  // namespace

JournalHost::JournalHost(Machine& machineToRun, Host* innerHost) : machine(machineToRun), inner(innerHost) {
  machine.host = this;
}

JournalHost::~JournalHost() {
  if (machine.host == this) machine.host = inner;
}

template <typename Call>
void JournalHost::CallInner(Call call) {
  if (inner == nullptr) return;
  try {
    call(*inner);
  } catch (const ProgramExit&) {
    endedByHost = true;
    throw;
  }
}

void JournalHost::PlayBack(Journal played, Pace playbackPace) {
  journal = std::move(played);
  pace = playbackPace;
  playingBack = true;
  nextTake = 0;
  nextClock = 0;
  switch (journal.start.mouse) {
    case JournalMouse::None: machine.mouse.Uninstall(); break;
    case JournalMouse::DriverWithoutMouse: machine.mouse.Install(false); break;
    case JournalMouse::Mouse: machine.mouse.Install(true); break;
  }
  livePaceSeconds = machine.processor.drawSeconds;
  if (pace == Pace::AtOnce) {
    machine.processor.drawSeconds = 0;
    virtualSeconds = inner != nullptr ? inner->MonotonicSeconds() - PlaybackClockLeadSeconds : 0;
  } else {
    lastTakeSeconds = inner->MonotonicSeconds();
  }
  // The input the machine held before the game's first take.
  if (!journal.takes.empty() && journal.takes.front().number == 0) {
    Hand(journal.takes.front().events);
    ++nextTake;
  }
}

void JournalHost::RecordTo(JournalSink& journalSink, std::string programVersion) {
  sink = &journalSink;
  if (playingBack) {
    writer.ContinueAfter(journal.takes.empty() ? 0 : journal.takes.back().number);
    return;
  }
  Write(writer.Begin(JournalStart{std::move(programVersion), MouseOf(machine.mouse)}));
  // What the host gave the machine before the game started.
  InputState fresh;
  fresh.mouse = MouseStatus{0, 320, 100};
  const std::vector<JournalEvent> events = Changes(fresh, Capture());
  if (!events.empty()) Write(writer.Take(JournalTake{0, 0, events}));
  if (inner != nullptr) lastTakeSeconds = inner->MonotonicSeconds();
}

void JournalHost::WriteEnd() {
  if (sink != nullptr) Write(writer.End());
}

void JournalHost::Write(const std::string& record) {
  if (sink != nullptr) sink->Append(record);
}

JournalHost::InputState JournalHost::Capture() {
  InputState state;
  while (const auto key = machine.keyboard.Take()) state.keys.push_back(*key);
  for (const BiosKey key : state.keys) machine.keyboard.Push(key);
  state.mouse = machine.mouse.Reported();
  return state;
}

void JournalHost::Restore(const InputState& state) {
  machine.keyboard.DiscardTypeAhead();
  for (const BiosKey key : state.keys) machine.keyboard.Push(key);
  machine.mouse.HostMoveTo(state.mouse.x, state.mouse.y);
  machine.mouse.HostSetButtons(state.mouse.buttons);
}

std::vector<JournalEvent> JournalHost::Changes(const InputState& before, const InputState& after) const {
  std::vector<JournalEvent> events;
  // A host only adds keys behind those waiting.
  const bool added = after.keys.size() >= before.keys.size() &&
                     std::equal(before.keys.begin(), before.keys.end(), after.keys.begin());
  if (added) {
    for (std::size_t i = before.keys.size(); i < after.keys.size(); ++i)
      events.push_back(JournalEvent::Keystroke(after.keys[i]));
  }
  if (after.mouse.x != before.mouse.x || after.mouse.y != before.mouse.y)
    events.push_back(JournalEvent::PointerAt(after.mouse.x, after.mouse.y));
  if (after.mouse.buttons != before.mouse.buttons) events.push_back(JournalEvent::ButtonsHeld(after.mouse.buttons));
  return events;
}

void JournalHost::Hand(const std::vector<JournalEvent>& events) {
  for (const JournalEvent& event : events) {
    switch (event.kind) {
      case JournalEvent::Kind::Key:
        if (!machine.keyboard.Push(event.key) && playingBack) {
          throw JournalUnfit("a key for a full keyboard buffer at take " + std::to_string(takeNumber));
        }
        break;
      case JournalEvent::Kind::Pointer:
        machine.mouse.HostMoveTo(event.x, event.y);
        break;
      case JournalEvent::Kind::Buttons:
        machine.mouse.HostSetButtons(event.buttons);
        break;
    }
  }
}

void JournalHost::WaitForInput() { Take(true); }

void JournalHost::TakeWaitingInput() { Take(false); }

void JournalHost::Take(bool waits) {
  ++takeNumber;
  if (playingBack) {
    constexpr std::uint64_t TakesBetweenLooks = 4096;
    if (deadlineSeconds >= 0 && takeNumber % TakesBetweenLooks == 0 && Pc::MonotonicSeconds() > deadlineSeconds)
      throw JournalUnfit("a playback that takes too long");
    if (nextTake < journal.takes.size()) {
      PlayTake(waits);
      return;
    }
    GoLive();
  }
  LiveTake(waits);
}

void JournalHost::PlayTake(bool waits) {
  const JournalTake& take = journal.takes[nextTake];
  if (take.number != takeNumber) {
    // Nothing came at this take; a wait with nothing is a wait again.
    if (pace == Pace::AsPlayed && waits) CallInner([](Host& host) { host.ShowScreen(); });
    return;
  }
  if (pace == Pace::AsPlayed) {
    // Keys as they came: the player's own input meanwhile is no part of it.
    const InputState before = Capture();
    const double dueSeconds = lastTakeSeconds + take.delayCentiseconds / 100.0;
    CallInner([&](Host& host) {
      host.ShowScreen();
      host.WaitUntil(dueSeconds);
    });
    Restore(before);
    // Where the playback fell behind (the computer took longer), the next
    // delay counts from now.
    lastTakeSeconds = std::max(dueSeconds, inner->MonotonicSeconds());
  }
  Hand(take.events);
  ++nextTake;
}

void JournalHost::GoLive() {
  if (nextClock < journal.clockReadings.size()) {
    throw JournalUnfit("a clock reading the game never asked for");
  }
  if (inner == nullptr) throw JournalPlayedThrough{};
  playingBack = false;
  machine.processor.drawSeconds = livePaceSeconds;
  if (shiftFlagsWritten) CallInner([&](Host& host) { host.ShiftFlagsWritten(lastShiftFlags); });
  machine.screen.MarkAllChanged();
  lastTakeSeconds = inner->MonotonicSeconds();
  if (onLive) onLive();
}

void JournalHost::LiveTake(bool waits) {
  const InputState before = Capture();
  const bool held = !heldBack.empty();
  Hand(heldBack);
  heldBack.clear();
  // What arrived before is this take's; a wait with it waits no more.
  if (!(waits && held)) {
    CallInner([&](Host& host) {
      if (waits) {
        host.WaitForInput();
      } else {
        host.TakeWaitingInput();
      }
    });
  }
  const std::vector<JournalEvent> events = Changes(before, Capture());
  if (events.empty() || sink == nullptr) return;
  const double nowSeconds = inner != nullptr ? inner->MonotonicSeconds() : 0;
  const double delayCentiseconds =
      std::clamp(std::round((nowSeconds - lastTakeSeconds) * 100), 0.0, double{MaxDelayCentiseconds});
  lastTakeSeconds = nowSeconds;
  Write(writer.Take(JournalTake{takeNumber, static_cast<std::uint32_t>(delayCentiseconds), events}));
}

void JournalHost::ShowScreen() {
  if (playingBack && pace == Pace::AtOnce) return;
  CallInner([](Host& host) { host.ShowScreen(); });
}

void JournalHost::WaitUntil(double monotonicSeconds) {
  if (playingBack && pace == Pace::AtOnce) {
    virtualSeconds = std::max(virtualSeconds, monotonicSeconds);
    return;
  }
  const InputState before = Capture();
  CallInner([&](Host& host) { host.WaitUntil(monotonicSeconds); });
  // Kept for the next take (dropped while a journal plays).
  const InputState after = Capture();
  if (!playingBack) {
    const std::vector<JournalEvent> events = Changes(before, after);
    heldBack.insert(heldBack.end(), events.begin(), events.end());
  }
  Restore(before);
}

double JournalHost::MonotonicSeconds() {
  if ((playingBack && pace == Pace::AtOnce) || inner == nullptr) return virtualSeconds;
  return inner->MonotonicSeconds();
}

WallClockTime JournalHost::LocalTime() {
  if (playingBack) {
    if (nextClock < journal.clockReadings.size()) return journal.clockReadings[nextClock++];
    if (nextTake < journal.takes.size()) throw JournalUnfit("a clock reading missing before take " +
                                                            std::to_string(journal.takes[nextTake].number));
    GoLive();
  }
  WallClockTime now;
  CallInner([&](Host& host) { now = host.LocalTime(); });
  Write(writer.ClockReading(now));
  return now;
}

void JournalHost::Bell() {
  if (playingBack && pace == Pace::AtOnce) return;
  CallInner([](Host& host) { host.Bell(); });
}

void JournalHost::ShiftFlagsWritten(std::uint8_t flags) {
  shiftFlagsWritten = true;
  lastShiftFlags = flags;
  if (playingBack && pace == Pace::AtOnce) return;
  CallInner([&](Host& host) { host.ShiftFlagsWritten(flags); });
}

}  // namespace Pc
