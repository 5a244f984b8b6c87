#include "hosts/terminal/terminal_host.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <deque>
#include <optional>
#include <vector>

#include "hosts/terminal/console_locks.h"
#include "hosts/terminal/input_characters.h"
#include "hosts/terminal/key_decoder.h"
#include "hosts/terminal/mouse_report.h"
#include "hosts/terminal/screen_painter.h"
#include "hosts/terminal/terminal_session.h"
#include "hosts/terminal/terminal_signals.h"
#include "pc/clock.h"

namespace Hosts {

bool StandardStreamsAreTerminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

struct TerminalHost::Terminal {
  SignalWatch signals;  // before ncurses starts, which then leaves them to us
  TerminalSession session;
  ScreenPainter painter{session};
  CharacterAssembler characters;
  KeyDecoder decoder;
  ScreenLayout layout = session.Layout();
  int mouseButtons = 0;
  std::optional<int> buttonsAfterwards;  // a click's release, due next time
  // Reports taken from ncurses but not yet given to the mouse, oldest first.
  std::deque<MEVENT> mouseReports;
  bool repaintNeeded = false;
};

namespace {

// How long a poll waits for a deadline: rounded up, so that the deadline
// has passed when it returns.
int TimeoutMs(double seconds) {
  if (seconds <= 0) return 0;
  const double ms = std::ceil(seconds * 1000.0);
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace

TerminalHost::TerminalHost(Pc::Machine& pcMachine)
    : terminal(std::make_unique<Terminal>()), machine(pcMachine) {
  OpenConsoleLocks();
  machine.host = this;
  machine.mouse.Install(terminal->session.Capabilities().mouse);
  machine.screen.MarkAllChanged();
}

TerminalHost::~TerminalHost() {
  if (machine.host == this) machine.host = nullptr;
}

double TerminalHost::MonotonicSeconds() { return Pc::MonotonicSeconds(); }

Pc::WallClockTime TerminalHost::LocalTime() { return Pc::LocalTime(); }

void TerminalHost::Bell() { beep(); }

void TerminalHost::ShiftFlagsWritten(std::uint8_t flags) { SetConsoleLocks(flags); }

void TerminalHost::ShowScreen() { Present(); }

void TerminalHost::Present() {
  Terminal& t = *terminal;
  FollowSignals();
  if (t.repaintNeeded) {
    t.repaintNeeded = false;
    t.layout = t.session.Layout();
    clearok(curscr, TRUE);
    t.painter.ForgetTerminal();
  }
  // The game looks at the mouse while its pointer shows, and until the
  // buttons of a click are released. Switched before the screen is drawn,
  // so that what the player sees can already be clicked.
  t.session.SetMouseReporting(machine.mouse.PointerVisible() || t.mouseButtons != 0);
  t.painter.Paint(machine, t.layout);
}

void TerminalHost::FollowSignals() {
  Terminal& t = *terminal;
  const SignalEvents events = t.signals.TakeEvents();
  if (events.continued) {
    t.session.Reentered();
    t.repaintNeeded = true;
  }
  if (events.resized) {
    t.session.FollowWindowSize();
    t.repaintNeeded = true;
  }
}

bool TerminalHost::TakeInput() {
  Terminal& t = *terminal;
  bool delivered = false;
  const double nowSeconds = MonotonicSeconds();
  const auto deliver = [&](const std::vector<Pc::BiosKey>& keys) {
    // While the notice shows, the game gets nothing: the player cannot see
    // what a key would do.
    if (keys.empty() || t.painter.ShowingNotice()) return;
    for (const Pc::BiosKey& key : keys) machine.keyboard.Push(key);
    delivered = true;
  };
  if (t.buttonsAfterwards) {
    t.mouseButtons = *t.buttonsAfterwards;
    t.buttonsAfterwards.reset();
    machine.mouse.HostSetButtons(t.mouseButtons);
    return true;
  }
  // The game polls the buttons: a press and its release given in one go
  // would never be seen. After a change of the buttons the rest waits, in
  // ncurses or here, for the next call.
  if (!t.mouseReports.empty()) {
    if (GiveMouseReports()) return true;
    delivered = true;
  }
  // Bytes and key codes; the characters are put together here. What is no
  // key (a mouse report, a resize, bytes that are no character) leaves an
  // ESC before it without a partner: the Esc key, not Alt with what follows.
  int result = 0;
  while ((result = wgetch(stdscr)) != ERR) {
    const bool isKeyCode = result >= KEY_MIN;
    if (isKeyCode) t.characters.Reset();
    if (isKeyCode && result == KEY_RESIZE) {
      deliver(t.decoder.InputDrained());
      t.repaintNeeded = true;
    } else if (isKeyCode && result == KEY_MOUSE) {
      deliver(t.decoder.InputDrained());
      TakeMouseReports();
      if (t.mouseReports.empty()) continue;
      if (GiveMouseReports()) return true;
      delivered = true;
    } else if (isKeyCode) {
      deliver(t.decoder.Feed(TerminalKey{true, result}, nowSeconds, machine.keyboard.NumLockOn()));
    } else {
      const AssembledCharacter assembled = t.characters.Feed(static_cast<unsigned char>(result));
      if (assembled.dropped) deliver(t.decoder.InputDrained());
      if (assembled.character) {
        deliver(t.decoder.Feed(TerminalKey{false, static_cast<int>(*assembled.character)}, nowSeconds,
                               machine.keyboard.NumLockOn()));
      }
    }
  }
  deliver(t.decoder.InputDrained());
  return delivered;
}

void TerminalHost::TakeMouseReports() {
  Terminal& t = *terminal;
  // Reports that came in one read are one KEY_MOUSE, and getmouse gives
  // them newest first.
  std::vector<MEVENT> newestFirst;
  MEVENT event{};
  while (getmouse(&event) == OK) newestFirst.push_back(event);
  if (t.painter.ShowingNotice()) return;
  t.mouseReports.insert(t.mouseReports.end(), newestFirst.rbegin(), newestFirst.rend());
}

bool TerminalHost::GiveMouseReports() {
  Terminal& t = *terminal;
  while (!t.mouseReports.empty()) {
    const MEVENT event = t.mouseReports.front();
    t.mouseReports.pop_front();
    const PcCell cell = t.layout.PcCellAt(TerminalCell{event.y, event.x});
    machine.mouse.HostMoveTo(Pc::MouseDriver::CellToPixelX(cell.column),
                             Pc::MouseDriver::CellToPixelY(cell.row));
    const int buttonsBefore = t.mouseButtons;
    const ButtonChange change = ButtonsAfter(t.mouseButtons, event.bstate);
    t.mouseButtons = change.now;
    if (change.afterwards != change.now) t.buttonsAfterwards = change.afterwards;
    machine.mouse.HostSetButtons(t.mouseButtons);
    if (t.mouseButtons != buttonsBefore) return true;
  }
  return false;
}

void TerminalHost::AwaitActivity(double timeoutSeconds) {
  Terminal& t = *terminal;
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {t.signals.WakeDescriptor(), POLLIN, 0}};
  const int timeoutMs = timeoutSeconds < 0 ? -1 : TimeoutMs(timeoutSeconds);
  const int ready = poll(watched, 2, timeoutMs);
  if (ready <= 0) return;  // timed out, or a signal came (its pipe byte will be seen)
  const bool inputReady = (watched[0].revents & POLLIN) != 0;
  int waiting = 0;
  const bool nothingToRead = inputReady && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) || nothingToRead) {
    // The terminal is gone (closed without a hangup signal): nothing can
    // be shown or typed any more.
    Pc::Terminate(128 + SIGHUP);
  }
}

void TerminalHost::WaitForInput() {
  Present();
  for (;;) {
    if (TakeInput()) return;
    FollowSignals();
    if (terminal->repaintNeeded) {
      Present();
      continue;
    }
    AwaitActivity(-1);
  }
}

void TerminalHost::WaitUntil(double monotonicSeconds) {
  Present();  // what the game drew before pausing is seen during the pause
  for (;;) {
    TakeInput();
    FollowSignals();
    if (terminal->repaintNeeded) Present();
    const double left = monotonicSeconds - MonotonicSeconds();
    if (left <= 0) return;
    AwaitActivity(left);
  }
}

}  // namespace Hosts
