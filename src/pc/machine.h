// The stand-in PC: its devices, the host that presents them, and the one
// wait of the game: show what changed, take what has arrived, sleep until
// input or the time.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/host.h"
#include "pc/input_queue.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/pointer_input.h"
#include "pc/processor.h"
#include "pc/random_source.h"
#include "pc/speaker.h"
#include "pc/take.h"
#include "pc/text_screen.h"

namespace Pc {

class Machine {
 public:
  Machine() = default;
  // The processor and the random generator hold on to this machine's own
  // parts: a copy would share them.
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Host* host = nullptr;  // set by the host that presents this machine
  Processor processor{*this};  // pays its time through the machine's waits
  TextScreen screen;
  Keyboard keyboard;
  MouseDriver mouse;
  Speaker speaker;
  RandomSource random{&processor};
  InputQueue input;  // what the host reported, not yet taken
  TakeListener* takeListener = nullptr;  // a journal, a replay

  // The game's waits and clocks (through the console services).
  // Until a take hands the game something: a key, a move, a button.
  void WaitForInput();
  // Until the host's clock reaches the time; input that arrives meanwhile is
  // taken, and the screen is shown at the host's frame.
  void WaitUntil(double monotonicSeconds);
  // Shows what changed at once (a tone was queued).
  void ShowScreen();
  // Before the type-ahead is thrown away: takes everything that has arrived,
  // so that a key typed while the game was busy goes too, and the mouse's
  // buttons are as they are now.
  void TakeWaitingInput();
  double MonotonicSeconds() { return host->MonotonicSeconds(); }
  WallClockTime LocalTime();
  void Bell() { host->Bell(); }
  void ShiftFlagsWritten(std::uint8_t flags) { host->ShiftFlagsWritten(flags); }
  // Whether the real pointer was last outside the driver's window, where
  // the driver's pointer waits at the window's edge: a host shows the real
  // one too.
  bool PointerOutsideWindow() const { return pointer.OutsideWindow(); }

  // The take: collects from the host, hands the game what the queue holds
  // up to and including the first change of the mouse's buttons (all of it
  // while discarding), past the listener. True when it handed anything.
  bool TakeInput(TakeMoment moment);

 private:
  // TakeInput, with or without asking the host for what has arrived first.
  bool TakeInput(TakeMoment moment, bool collect);
  Take NextTake(TakeMoment moment);
  void Apply(const Take& take);
  // Presents when something changed (always, at the start of a wait) and,
  // while the game works, once the host's frame has come.
  void Show(ShowMoment moment, bool always);
  // Sleeps until input, or the time (negative: none), or the host's own
  // deadline, or the blink of a cursor the host draws.
  void Sleep(double untilSeconds, bool forInput);

  PointerInput pointer;  // the pointer's rules, between takes
  std::uint64_t shownMark = 0;  // the screen as last presented
  std::optional<TextPointer> pointerShown;
  bool cursorLitShown = false;
  bool showAll = true;  // the host's picture is to be shown again
  double nextFrameSeconds = 0;
};

// The machine the program runs on. There is one at a time.
Machine& TheMachine();
bool HaveMachine();

// Makes a machine the current one for the lifetime of the scope.
class MachineScope {
 public:
  explicit MachineScope(Machine& machine);
  ~MachineScope();
  MachineScope(const MachineScope&) = delete;
  MachineScope& operator=(const MachineScope&) = delete;

 private:
  Machine* previous;
};

// DOS's terminate-process call. Unwinds to the program's runner, which
// returns the status from main (or hands it to a test).
struct ProgramExit {
  int status = 0;
};
[[noreturn]] void Terminate(int status);

}  // namespace Pc
