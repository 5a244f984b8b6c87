// The host that presents the stand-in PC on a text terminal: the screen
// drawn with ncurses, keys and mouse reports turned into BIOS keys and
// mouse driver state, and the terminal put back as found on every way out.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pc/input_queue.h"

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

  void Present(Pc::ShowMoment moment) override;
  // Reads only what the last sleep's poll found waiting (everything, when
  // the machine takes without having slept).
  void Collect(Pc::InputQueue& queue) override;
  void Sleep(const Pc::Wake& wake) override;
  double MonotonicSeconds() override;
  Pc::WallClockTime LocalTime() override;
  void Bell() override;
  void ShiftFlagsWritten(std::uint8_t flags) override;
  // An unfinished escape sequence is given up by then.
  double DeadlineSeconds() override;

 private:
  // A resize or a return from a stop: the terminal is to be drawn anew.
  void FollowSignals(Pc::InputQueue& queue);
  // Keys to the queue, and the pointer's reports; while the notice shows,
  // only the buttons let go, for the player cannot see what a key or a
  // click would do.
  void Deliver(const std::vector<InputEvent>& events, Pc::InputQueue& queue);
  // A mouse report, as the place and buttons it tells.
  void ReportPointer(const MouseReport& report, Pc::InputQueue& queue);

  struct Terminal;
  std::unique_ptr<Terminal> terminal;  // keeps ncurses out of this header
  Pc::Machine& machine;
  bool muted = false;
};

}  // namespace Hosts
