#include "hosts/terminal/terminal_host.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/terminal_control/console_locks.h"
#include "hosts/terminal_control/terminal_signals.h"
#include "hosts/terminal_input/input_decoder.h"
#include "hosts/terminal_input/mouse_report.h"
#include "hosts/terminal/screen_painter.h"
#include "hosts/terminal/terminal_session.h"
#include "hosts/terminal_input/terminal_reading.h"
#include "pc/clock.h"
#include "pc/pointer_input.h"
#include "pc/wait_time.h"

namespace Hosts {

bool StandardStreamsAreTerminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

struct TerminalHost::Terminal {
  SignalWatch signals;  // before ncurses starts, which then leaves them to us
  TerminalSession session;
  ScreenPainter painter{session};
  InputDecoder decoder{session.Keys(), EscapeWaitSecondsHere()};
  ScreenLayout layout = session.Layout();
  int buttonsReported = 0;  // held, as the terminal's reports read so far tell
  Pc::PointerInput pointer;  // the reports read, on their way to the mouse
  bool readingClicks = false;  // the game read the mouse before its last wait
  bool repaintNeeded = false;
  double shownSeconds = -1;  // when the screen was last shown
};

namespace {

// While the game runs, the screen is shown no more often than this, so that
// a terminal over a slow link keeps up with what it is sent.
constexpr double FrameSeconds = 1.0 / 60;

}  // namespace

TerminalHost::TerminalHost(Pc::Machine& pcMachine)
    : terminal(std::make_unique<Terminal>()), machine(pcMachine) {
  // The question went out as the session began: its answer is not typed.
  if (terminal->session.AwaitsAnswer()) terminal->decoder.AwaitAnswer(MonotonicSeconds());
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

void TerminalHost::Bell() {
  if (!muted) beep();
}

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
  // The game looks at the mouse while its pointer shows, while it reads
  // the buttons (the pointer hidden, as during the mouse question), and
  // until the buttons of a click are released. Switched before the screen
  // is drawn, so that what the player sees can already be clicked.
  t.session.SetMouseReporting(machine.mouse.PointerVisible() || t.readingClicks ||
                                t.pointer.ButtonsHeldNow() != 0);
  t.painter.Paint(machine, t.layout);
  t.shownSeconds = MonotonicSeconds();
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

void TerminalHost::ReadTerminal(std::vector<InputEvent>& events) {
  Terminal& t = *terminal;
  const double nowSeconds = MonotonicSeconds();
  // A terminal that is gone is found by the wait, which ends the program.
  FeedWaitingBytes(STDIN_FILENO, t.decoder, nowSeconds, machine.keyboard.NumLockOn(), events);
  t.decoder.Expire(nowSeconds, events);
  if (t.session.FollowAnswers(t.decoder.TakeAnswers())) {
    t.painter.TakeDirectColor();
    t.repaintNeeded = true;
  }
}

bool TerminalHost::Deliver(const std::vector<InputEvent>& events) {
  Terminal& t = *terminal;
  // While the notice shows, the game gets nothing: the player cannot see
  // what a key or a click would do.
  if (t.painter.ShowingNotice()) return LetGoUnderNotice(events);
  bool delivered = false;
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::Key:
        machine.keyboard.Push(event.key);
        delivered = true;
        break;
      case InputEvent::Kind::Mouse:
        ReportPointer(event.mouse);
        break;
      case InputEvent::Kind::FocusOut:
        t.buttonsReported = 0;
        t.pointer.FocusLost();
        break;
      case InputEvent::Kind::FocusIn:
        break;
    }
  }
  return delivered;
}

bool TerminalHost::LetGoUnderNotice(const std::vector<InputEvent>& events) {
  Terminal& t = *terminal;
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::Mouse) t.buttonsReported &= ButtonsHeldAfter(t.buttonsReported, event.mouse);
    if (event.kind == InputEvent::Kind::FocusOut) t.buttonsReported = 0;
  }
  return t.pointer.LetGo(t.buttonsReported, machine.mouse);
}

void TerminalHost::ReportPointer(const MouseReport& report) {
  Terminal& t = *terminal;
  t.buttonsReported = ButtonsHeldAfter(t.buttonsReported, report);
  if (report.column < 1 || report.row < 1) {
    t.pointer.ButtonsHeld(t.buttonsReported);
    return;
  }
  // A terminal cell beside or below the PC's screen is off it; the pointer
  // goes to the nearest cell.
  const TerminalCell at{report.row - 1, report.column - 1};
  const PcCell cell = t.layout.PcCellAt(at);
  t.pointer.PointerAt(Pc::MouseDriver::CellToPixelX(cell.column), Pc::MouseDriver::CellToPixelY(cell.row),
                      t.layout.TerminalCellOf(cell) == at, t.buttonsReported);
}

bool TerminalHost::TakeInput() {
  using Taken = Pc::PointerInput::Taken;
  Terminal& t = *terminal;
  // Reports left by a change of the buttons come first, each change in a
  // take of its own.
  const Taken left = t.pointer.GiveTo(machine.mouse);
  if (left == Taken::ButtonsChanged) return true;
  std::vector<InputEvent> events;
  ReadTerminal(events);
  const bool keys = Deliver(events);
  const Taken taken = t.pointer.GiveTo(machine.mouse);
  return keys || left == Taken::Moved || taken != Taken::Nothing;
}

void TerminalHost::TakeWaitingInput() {
  Terminal& t = *terminal;
  FollowSignals();
  std::vector<InputEvent> events;
  ReadTerminal(events);
  Deliver(events);
  // The buttons as they are now: a click typed ahead is over.
  t.pointer.GiveAllTo(machine.mouse);
  // Whether the game reads the mouse is seen from here on.
  machine.mouse.TakeStatusRead();
}

double TerminalHost::SequenceTimeout() const {
  const std::optional<double> deadline = terminal->decoder.Deadline();
  if (!deadline) return -1;
  return std::max(0.0, *deadline - Pc::MonotonicSeconds());
}

void TerminalHost::AwaitActivity(double timeoutSeconds) {
  Terminal& t = *terminal;
  // Standard output is watched for its end alone (it may be a terminal of
  // its own).
  pollfd watched[3] = {{STDIN_FILENO, POLLIN, 0}, {t.signals.WakeDescriptor(), POLLIN, 0}, {STDOUT_FILENO, 0, 0}};
  const int ready = poll(watched, 3, Pc::TimeoutMs(timeoutSeconds));
  if (ready <= 0) return;  // timed out, or a signal came (its pipe byte will be seen)
  const bool inputReady = (watched[0].revents & POLLIN) != 0;
  int waiting = 0;
  const bool nothingToRead = inputReady && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) || nothingToRead) {
    // The terminal is gone (closed without a hangup signal): nothing can
    // be shown or typed any more.
    Pc::Terminate(128 + SIGHUP);
  }
  if (watched[2].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    // The screen goes nowhere any more (the keys may still come): as a
    // failed write, that ends the program.
    throw std::runtime_error(std::string("write error: ") + std::strerror(EIO));
  }
}

void TerminalHost::WaitForInput() {
  terminal->readingClicks = machine.mouse.TakeStatusRead();
  Present();
  for (;;) {
    if (TakeInput()) return;
    FollowSignals();
    if (terminal->repaintNeeded) {
      Present();
      continue;
    }
    AwaitActivity(SequenceTimeout());
  }
}

void TerminalHost::WaitUntil(double monotonicSeconds) {
  // What the game drew before pausing is seen during the pause, as the next
  // frame: a game that pauses often (the computer's search) is shown at the
  // frame rate, each frame what changed since the last.
  const double frameAt = terminal->shownSeconds + FrameSeconds;
  bool shown = false;
  for (;;) {
    TakeInput();
    FollowSignals();
    const double now = MonotonicSeconds();
    if (terminal->repaintNeeded || (!shown && now >= frameAt)) {
      Present();
      shown = true;
    }
    double left = monotonicSeconds - now;
    if (left <= 0) return;
    if (!shown) left = std::min(left, frameAt - now);
    const double sequenceLeft = SequenceTimeout();
    AwaitActivity(sequenceLeft < 0 ? left : std::min(left, sequenceLeft));
  }
}

}  // namespace Hosts
