// The host that presents the stand-in PC on a text terminal: the screen
// drawn with ncurses, keys and mouse reports turned into BIOS keys and
// mouse driver state, and the terminal put back as found on every way out.
#pragma once

#include <cstdint>
#include <memory>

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

  void WaitForInput() override;
  void ShowScreen() override;
  void WaitUntil(double monotonicSeconds) override;
  double MonotonicSeconds() override;
  Pc::WallClockTime LocalTime() override;
  void Bell() override;
  void ShiftFlagsWritten(std::uint8_t flags) override;

 private:
  void Present();
  void FollowSignals();
  // Reads all the input ncurses has; true when some reached the machine.
  bool TakeInput();
  // Takes every report ncurses holds into the host's queue.
  void TakeMouseReports();
  // Gives the queued reports to the mouse, up to the first that changes
  // its buttons; true if one did.
  bool GiveMouseReports();
  // Blocks until input or a signal arrives, or the time (if not negative)
  // has passed.
  void AwaitActivity(double timeoutSeconds);

  struct Terminal;
  std::unique_ptr<Terminal> terminal;  // keeps ncurses out of this header
  Pc::Machine& machine;
};

}  // namespace Hosts
