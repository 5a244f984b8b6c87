// The journal's place in the machine: between the game and the host that
// presents the machine. Every take (each wait for input, and the take of
// what arrived before the type-ahead is thrown away) is counted; live, what
// a take handed the game is written as a take record, and each clock
// reading as a clock record; played back, the journal's takes are handed
// over in their place, then the game goes on live where the journal ends.
//
// Input that a host takes in while the game is not at a take (during the
// processor's pauses and the speaker's waits) is held back to the next
// take, so that what the game sees depends on the takes alone.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host.h"
#include "pc/journal_records.h"
#include "pc/machine.h"

namespace Pc {

// Where the journal's records go, each whole, in one append.
class JournalSink {
 public:
  virtual ~JournalSink() = default;
  virtual void Append(std::string_view record) = 0;
};

// Thrown out of the game when a journal played back does not fit it: a
// key for a take the game never makes, a clock reading it never asks for.
struct JournalUnfit : std::exception {
  explicit JournalUnfit(std::string reason) : why(std::move(reason)) {}
  const char* what() const noexcept override { return why.c_str(); }
  std::string why;
};

// Thrown out of the game in a rehearsal (a journal host with no host
// behind it) where the journal ends and the game would go on live.
struct JournalPlayedThrough : std::exception {
  const char* what() const noexcept override { return "the journal's last take is reached"; }
};

class JournalHost final : public Host {
 public:
  enum class Pace {
    AtOnce,  // nothing shown or sounded, no processor pace: a resume
    AsPlayed,  // shown, each take when it came, the processor at its pace
  };

  // Comes between the machine and its host. With no host behind it, a
  // rehearsal: a playback that shows nothing and stops where the journal
  // ends (JournalPlayedThrough).
  JournalHost(Machine& machine, Host* inner);
  ~JournalHost() override;  // the machine's host is the inner one again
  JournalHost(const JournalHost&) = delete;
  JournalHost& operator=(const JournalHost&) = delete;

  // Before the game starts: the journal it plays first. Sets the mouse
  // driver as the journal found it.
  void PlayBack(Journal journal, Pace pace);
  // Live takes go to the sink. After a playback the records continue the
  // journal played; else a new journal begins, with the machine's mouse.
  void RecordTo(JournalSink& sink, std::string programVersion);
  // The player ended the game: the end record.
  void WriteEnd();

  bool PlayingBack() const { return playingBack; }
  // Takes of the journal not handed over yet.
  bool TakesLeft() const { return nextTake < journal.takes.size(); }
  // A playback still going at this time of the host's monotonic clock
  // (pc/clock.h) is given up as unfit: no journal keeps it for ever.
  void SetPlaybackDeadline(double monotonicSeconds) { deadlineSeconds = monotonicSeconds; }
  // A program end that came out of the host (a closed window, a terminal
  // gone), not out of the game.
  bool EndedByHost() const { return endedByHost; }
  std::uint64_t Takes() const { return takeNumber; }
  // Called once, as the game goes on live after a playback.
  void OnLive(std::function<void()> action) { onLive = std::move(action); }

  // Host
  void WaitForInput() override;
  void ShowScreen() override;
  void WaitUntil(double monotonicSeconds) override;
  double MonotonicSeconds() override;
  WallClockTime LocalTime() override;
  void Bell() override;
  void ShiftFlagsWritten(std::uint8_t flags) override;
  void TakeWaitingInput() override;

 private:
  struct InputState {
    std::vector<BiosKey> keys;
    MouseStatus mouse;
  };
  InputState Capture();
  void Restore(const InputState& state);
  std::vector<JournalEvent> Changes(const InputState& before, const InputState& after) const;
  void Hand(const std::vector<JournalEvent>& events);
  void Take(bool waits);
  void PlayTake(bool waits);
  void LiveTake(bool waits);
  void GoLive();
  void Write(const std::string& record);
  template <typename Call>
  void CallInner(Call call);

  Machine& machine;
  Host* inner;
  bool playingBack = false;
  Pace pace = Pace::AtOnce;
  Journal journal;
  std::size_t nextTake = 0;
  std::size_t nextClock = 0;
  double livePaceSeconds = 0;
  double virtualSeconds = 0;  // the clock of a playback at once
  double lastTakeSeconds = 0;  // when the last take record came
  std::uint64_t takeNumber = 0;
  double deadlineSeconds = -1;
  std::vector<JournalEvent> heldBack;  // taken in between takes
  bool endedByHost = false;
  bool shiftFlagsWritten = false;
  std::uint8_t lastShiftFlags = 0;
  JournalSink* sink = nullptr;
  JournalWriter writer;
  std::function<void()> onLive;
};

}  // namespace Pc
