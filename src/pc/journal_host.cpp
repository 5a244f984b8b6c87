#include "pc/journal_host.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Pc {

namespace {

// A playback at once runs on a clock of its own, this long before the
// host's, so that the tones it queued have long ended when it goes live.
constexpr double PlaybackClockLeadSeconds = 1e6;
// How often a playback looks at the time against its deadline.
constexpr std::uint64_t TakesBetweenLooks = 4096;

JournalMouse MouseOf(const MouseDriver& mouse) {
  if (!mouse.VectorInstalled()) return JournalMouse::None;
  return mouse.MousePresent() ? JournalMouse::Mouse : JournalMouse::DriverWithoutMouse;
}

}  // namespace

JournalHost::JournalHost(Machine& machineToRun, Host* innerHost) : machine(machineToRun), inner(innerHost) {
  machine.host = this;
  machine.takeListener = this;
}

JournalHost::~JournalHost() {
  if (machine.host == this) machine.host = inner;
  if (machine.takeListener == this) machine.takeListener = nullptr;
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
  // What the machine held before the game's first take.
  if (!journal.takes.empty() && journal.takes.front().number == 0) {
    Take take;
    HandRecorded(take, journal.takes.front());
    for (const BiosKey& key : take.keys) machine.keyboard.Push(key);
    if (take.mouse) {
      machine.mouse.SetPosition(take.mouse->x, take.mouse->y);
      machine.mouse.SetButtons(take.mouse->buttons);
    }
    if (take.shiftFlags) machine.keyboard.WriteShiftFlags(*take.shiftFlags);
    ++nextTake;
  }
}

void JournalHost::RecordTo(JournalSink& journalSink, std::string programVersion) {
  sink = &journalSink;
  if (inner != nullptr && !Silent()) lastTakeSeconds = inner->MonotonicSeconds();
  if (playingBack) {
    writer.ContinueAfter(journal.takes.empty() ? 0 : journal.takes.back().number);
    return;
  }
  Write(writer.Begin(JournalStart{std::move(programVersion), MouseOf(machine.mouse)}));
  // What the host gave the machine before the game started.
  JournalTake before{0, 0, {}};
  const MouseStatus mouse = machine.mouse.Status();
  machine.mouse.TakeStatusRead();  // no read of the game's
  if (mouse.x != 320 || mouse.y != 100 || mouse.buttons != 0)
    before.events.push_back(JournalEvent::MouseAt(mouse.x, mouse.y, mouse.buttons));
  if (!before.events.empty()) Write(writer.Take(before));
}

void JournalHost::WriteEnd() { Write(writer.End()); }

void JournalHost::Write(const std::string& record) {
  if (sink != nullptr) sink->Append(record);
}

void JournalHost::ClearInput(Take& take) {
  take.keys.clear();
  take.mouse.reset();
  take.shiftFlags.reset();
}

void JournalHost::Taking(Take& take) {
  if (take.endStatus) endedByHost = true;
  if (playingBack) {
    PlayTaking(take);
  } else {
    LiveTaking(take);
  }
}

void JournalHost::LiveTaking(Take& take) {
  if (take.moment == TakeMoment::Working) {
    heldKeys.insert(heldKeys.end(), take.keys.begin(), take.keys.end());
    if (take.mouse) heldMouse = take.mouse;
    if (take.shiftFlags) heldFlags = take.shiftFlags;
    ClearInput(take);
    return;
  }
  const bool held = !heldKeys.empty() || heldMouse || heldFlags;
  if (take.moment == TakeMoment::Waiting && !take.HandsOver() && !held) return;  // the wait goes on
  ++takeNumber;
  if (held) {
    take.keys.insert(take.keys.begin(), heldKeys.begin(), heldKeys.end());
    if (!take.mouse) take.mouse = heldMouse;
    if (!take.shiftFlags) take.shiftFlags = heldFlags;
    heldKeys.clear();
    heldMouse.reset();
    heldFlags.reset();
  }
  JournalTake recorded{takeNumber, 0, {}};
  // A key that finds the keyboard's buffer full is lost there, live and
  // played back alike.
  for (const BiosKey& key : take.keys) recorded.events.push_back(JournalEvent::Keystroke(key));
  if (take.mouse) recorded.events.push_back(JournalEvent::MouseAt(take.mouse->x, take.mouse->y, take.mouse->buttons));
  if (take.shiftFlags) recorded.events.push_back(JournalEvent::Flags(*take.shiftFlags));
  if (recorded.events.empty()) return;
  const double nowSeconds = take.monotonicSeconds;
  recorded.delayCentiseconds = static_cast<std::uint32_t>(
      std::clamp(std::round((nowSeconds - lastTakeSeconds) * 100), 0.0, double{MaxDelayCentiseconds}));
  lastTakeSeconds = nowSeconds;
  Write(writer.Take(recorded));
}

void JournalHost::HandRecorded(Take& take, const JournalTake& recorded) {
  ClearInput(take);
  for (const JournalEvent& event : recorded.events) {
    switch (event.kind) {
      case JournalEvent::Kind::Key: take.keys.push_back(event.key); break;
      case JournalEvent::Kind::Mouse: take.mouse = MouseStatus{event.buttons, event.x, event.y}; break;
      case JournalEvent::Kind::ShiftFlags: take.shiftFlags = event.shiftFlags; break;
    }
  }
}

void JournalHost::PlayTaking(Take& take) {
  if (deadlineSeconds >= 0 && takeNumber % TakesBetweenLooks == 0 && Pc::MonotonicSeconds() > deadlineSeconds)
    throw JournalUnfit("a playback that takes too long");
  // The player's own input meanwhile is no part of it.
  ClearInput(take);
  if (take.moment == TakeMoment::Working) return;
  if (nextTake == journal.takes.size()) {
    GoLive(&take);
    LiveTaking(take);
    return;
  }
  const JournalTake& recorded = journal.takes[nextTake];
  if (take.moment == TakeMoment::Waiting) {
    // Every wait's counted take is in the journal.
    if (recorded.number != takeNumber + 1) {
      throw JournalUnfit("a wait at take " + std::to_string(takeNumber + 1) + " that the journal passes over");
    }
    if (pace == Pace::AsPlayed && inner->MonotonicSeconds() < lastTakeSeconds + recorded.delayCentiseconds / 100.0)
      return;  // not yet: keys as they came (the deadline wakes the wait)
  }
  ++takeNumber;
  if (recorded.number != takeNumber) return;  // nothing came before this discard
  HandRecorded(take, recorded);
  ++nextTake;
  if (pace == Pace::AsPlayed) {
    // Where the playback fell behind (the computer took longer), the next
    // delay counts from now.
    lastTakeSeconds = std::max(lastTakeSeconds + recorded.delayCentiseconds / 100.0, inner->MonotonicSeconds());
  }
}

void JournalHost::GoLive(Take* take) {
  if (nextClock < journal.clockReadings.size()) throw JournalUnfit("a clock reading the game never asked for");
  if (inner == nullptr) throw JournalPlayedThrough{};
  playingBack = false;
  machine.processor.drawSeconds = livePaceSeconds;
  if (flagsWritten) inner->ShiftFlagsWritten(*flagsWritten);
  lastTakeSeconds = inner->MonotonicSeconds();
  // The screen as it stands, at once, where the game waits.
  if (take != nullptr) take->resized = true;
  inner->Present(ShowMoment::Waiting);
}

void JournalHost::ReadingLocalTime(WallClockTime& time) {
  if (playingBack) {
    if (nextClock < journal.clockReadings.size()) {
      time = journal.clockReadings[nextClock++];
      return;
    }
    if (nextTake < journal.takes.size()) {
      throw JournalUnfit("a clock reading missing before take " + std::to_string(journal.takes[nextTake].number));
    }
    GoLive(nullptr);
  }
  Write(writer.ClockReading(time));
}

void JournalHost::Present(ShowMoment moment) {
  if (!Silent() && inner != nullptr) inner->Present(moment);
}

void JournalHost::Collect(InputQueue& queue) {
  // Also while a journal plays: a host answers its terminal's replies here.
  if (inner != nullptr) inner->Collect(queue);
}

void JournalHost::Sleep(const Wake& wake) {
  if (Silent() || inner == nullptr) {
    // Every wait of a playback at once is handed its take at once; only
    // the time moves on.
    if (wake.forInput) throw JournalUnfit("a wait that the journal leaves without input");
    virtualSeconds = std::max(virtualSeconds, wake.atSeconds);
    return;
  }
  if (playingBack) {
    // A playback as played waits for its next take's time, not for the
    // player: a host whose input is a script keeps it for after.
    Wake timed = wake;
    timed.forInput = false;
    inner->Sleep(timed);
    return;
  }
  inner->Sleep(wake);
}

double JournalHost::MonotonicSeconds() {
  if (Silent() || inner == nullptr) return virtualSeconds;
  return inner->MonotonicSeconds();
}

WallClockTime JournalHost::LocalTime() { return inner != nullptr ? inner->LocalTime() : WallClockTime{}; }

void JournalHost::Bell() {
  if (!Silent() && inner != nullptr) inner->Bell();
}

void JournalHost::ShiftFlagsWritten(std::uint8_t flags) {
  flagsWritten = flags;
  if (!Silent() && inner != nullptr) inner->ShiftFlagsWritten(flags);
}

double JournalHost::FrameSeconds() const { return inner != nullptr ? inner->FrameSeconds() : Host::FrameSeconds(); }

bool JournalHost::DrawsCursorBlink() const { return !Silent() && inner != nullptr && inner->DrawsCursorBlink(); }

double JournalHost::DeadlineSeconds() {
  if (Silent() || inner == nullptr) return -1;
  double deadline = inner->DeadlineSeconds();
  if (playingBack && nextTake < journal.takes.size()) {
    // A playback as played wakes when its next take is due.
    const double due = lastTakeSeconds + journal.takes[nextTake].delayCentiseconds / 100.0;
    if (deadline < 0 || due < deadline) deadline = due;
  }
  return deadline;
}

Rehearsal Rehearse(const Journal& journal, const std::function<void()>& runFromStart, double limitSeconds) {
  Rehearsal rehearsal;
  Machine machine;
  JournalHost host(machine, nullptr);
  host.PlayBack(journal, JournalHost::Pace::AtOnce);
  host.SetPlaybackDeadline(Pc::MonotonicSeconds() + limitSeconds);
  MachineScope scope(machine);
  try {
    runFromStart();
    rehearsal.why = "the game ran off its end";
  } catch (const JournalPlayedThrough&) {
    rehearsal.fits = true;
  } catch (const JournalUnfit& unfit) {
    rehearsal.why = std::string("its takes do not fit the game: ") + unfit.what();
  } catch (const ProgramExit&) {
    if (host.TakesLeft()) {
      rehearsal.why = "its takes do not fit the game: takes after the game's end";
    } else {
      rehearsal.fits = rehearsal.gameEnds = true;
    }
  } catch (const std::exception& error) {
    rehearsal.why = std::string("its takes do not fit the game: ") + error.what();
  }
  return rehearsal;
}

}  // namespace Pc
