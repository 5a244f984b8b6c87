// The journal's place in the machine: it listens to every take (pc/take.h)
// and stands between the machine and its host. Counted are the takes the
// game's course decides: each wait's take that hands something over, and
// each take before the type-ahead is thrown away. Live, what such a take
// handed the game is written as a take record, and each clock reading as a
// clock record; played back, the journal's takes are handed over in their
// place, then the game goes on live where the journal ends.
//
// Input that arrives while the game works (the processor's pauses, the
// speaker's waits) is held back to the next counted take, so that what the
// game sees depends on the counted takes alone, never on how long the work
// took.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/host.h"
#include "pc/journal_records.h"
#include "pc/machine.h"
#include "pc/take.h"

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

class JournalHost final : public Host, public TakeListener {
 public:
  enum class Pace {
    AtOnce,  // nothing shown or sounded, no processor pace: a resume
    AsPlayed,  // shown, each take when it came, the processor at its pace
  };

  // Comes between the machine and its host, and listens to its takes. With
  // no host behind it, a rehearsal: a playback that shows nothing and stops
  // where the journal ends (JournalPlayedThrough).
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
  // A playback still going at this time of the monotonic clock (pc/clock.h)
  // is given up as unfit: no journal keeps one going for ever.
  void SetPlaybackDeadline(double monotonicSeconds) { deadlineSeconds = monotonicSeconds; }
  // The program's end came from the host (a closed window, a terminal
  // gone), not from the game.
  bool EndedByHost() const { return endedByHost; }
  std::uint64_t Takes() const { return takeNumber; }

  // TakeListener
  void Taking(Take& take) override;
  void ReadingLocalTime(WallClockTime& time) override;

  // Host
  void Present(ShowMoment moment) override;
  void Collect(InputQueue& queue) override;
  void Sleep(const Wake& wake) override;
  double MonotonicSeconds() override;
  WallClockTime LocalTime() override;
  void Bell() override;
  void ShiftFlagsWritten(std::uint8_t flags) override;
  double FrameSeconds() const override;
  bool DrawsCursorBlink() const override;
  double DeadlineSeconds() override;

 private:
  bool Silent() const { return playingBack && pace == Pace::AtOnce; }
  void LiveTaking(Take& take);
  void PlayTaking(Take& take);
  void HandRecorded(Take& take, const JournalTake& recorded);
  void GoLive(Take* take);
  static void ClearInput(Take& take);
  void Write(const std::string& record);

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
  double deadlineSeconds = -1;
  std::uint64_t takeNumber = 0;
  // Taken while the game worked, for the next counted take.
  std::vector<BiosKey> heldKeys;
  std::optional<MouseStatus> heldMouse;
  std::optional<std::uint8_t> heldFlags;
  bool endedByHost = false;
  std::optional<std::uint8_t> flagsWritten;
  JournalSink* sink = nullptr;
  JournalWriter writer;
};

// A journal played through on a machine of its own, shown nowhere, before
// it is used: whether the game takes it to its end (or, gameEnds, the game
// ends there), and if not, why. runFromStart runs the program from its
// start; a rehearsal still going after limitSeconds is given up.
struct Rehearsal {
  bool fits = false;
  bool gameEnds = false;
  std::string why;
};
Rehearsal Rehearse(const Journal& journal, const std::function<void()>& runFromStart, double limitSeconds);

}  // namespace Pc
