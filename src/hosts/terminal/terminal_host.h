// The host that presents the stand-in PC on a text terminal: the screen
// drawn with ncurses, keys and mouse reports turned into BIOS keys and
// mouse driver state, and the terminal put back as found on every way out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hosts/terminal_input/input_decoder.h"
#include "hosts/terminal/terminal_error.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace Hosts {

// Both standard input and standard output are terminals: the game can run.
bool StandardStreamsAreTerminals();

class TerminalHost final : public Pc::Host {
 public:
  // Takes over the terminal and becomes the machine's host. Throws
  // TerminalError, having written nothing, when the terminal cannot show
  // the screen (TERM unset, dumb, unknown, no cursor addressing).
  explicit TerminalHost(Pc::Machine& machine);
  ~TerminalHost() override;  // the terminal as it was found
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Silence: the console's beep rings no bell either.
  void Mute() { muted = true; }

  void WaitForInput() override;
  void ShowScreen() override;
  void WaitUntil(double monotonicSeconds) override;
  double MonotonicSeconds() override;
  Pc::WallClockTime LocalTime() override;
  void Bell() override;
  void ShiftFlagsWritten(std::uint8_t flags) override;
  void TakeWaitingInput() override;

 private:
  void Present();
  void FollowSignals();
  // Reads what the terminal has sent, without waiting, into events.
  void ReadTerminal(std::vector<InputEvent>& events);
  // Keys to the keyboard, reports to the queue; true when a key went in.
  bool Deliver(const std::vector<InputEvent>& events);
  // While the notice shows: only the buttons let go, given to the mouse at
  // once, for a button pressed before the notice came may be let go under
  // it, and the game waits for that. True when one was.
  bool LetGoUnderNotice(const std::vector<InputEvent>& events);
  // A mouse report, as the place and buttons it tells, to the pointer.
  void ReportPointer(const MouseReport& report);
  // Takes the input there is; true when some reached the machine.
  bool TakeInput();
  // How long the poll may wait before an unfinished sequence is given up;
  // negative when none waits.
  double SequenceTimeout() const;
  // Blocks until input or a signal arrives, or the time (if not negative)
  // has passed.
  void AwaitActivity(double timeoutSeconds);

  struct Terminal;
  std::unique_ptr<Terminal> terminal;  // keeps ncurses out of this header
  Pc::Machine& machine;
  bool muted = false;
};

}  // namespace Hosts
