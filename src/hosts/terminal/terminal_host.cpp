#include "hosts/terminal/terminal_host.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

#include "hosts/terminal/console_locks.h"
#include "hosts/terminal_input/input_decoder.h"
#include "hosts/terminal_input/mouse_report.h"
#include "hosts/terminal/screen_painter.h"
#include "hosts/terminal/terminal_session.h"
#include "hosts/terminal/terminal_signals.h"
#include "pc/clock.h"

namespace Hosts {

bool StandardStreamsAreTerminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

namespace {

bool OverRemoteLink() { return std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr; }

}  // namespace

struct TerminalHost::Terminal {
  SignalWatch signals;  // before ncurses starts, which then leaves them to us
  TerminalSession session;
  ScreenPainter painter{session};
  InputDecoder decoder{session.Keys(), OverRemoteLink() ? InputDecoder::RemoteEscapeWaitSeconds
                                                        : InputDecoder::LocalEscapeWaitSeconds};
  ScreenLayout layout = session.Layout();
  int buttonsHeld = 0;  // as the terminal's reports tell
  int buttonsIgnored = 0;  // held, but pressed outside the pointer's window
  int mouseButtons = 0;  // what the driver shows: held and not ignored
  // Reports read but not yet given to the mouse, oldest first.
  std::deque<MouseReport> mouseReports;
  bool readingClicks = false;  // the game read the mouse before its last wait
  bool repaintNeeded = false;
  double shownSeconds = -1;  // when the screen was last shown
};

namespace {

// While the game runs, the screen is shown no more often than this, so that
// a terminal over a slow link keeps up with what it is sent.
constexpr double FrameSeconds = 1.0 / 60;

// A report that stands for every button let go (the focus went elsewhere),
// the pointer staying where it is.
constexpr MouseReport AllReleased{3, false, false, 0, 0};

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
  t.session.SetMouseReporting(machine.mouse.PointerVisible() || t.readingClicks || t.buttonsHeld != 0);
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
  const bool numLock = machine.keyboard.NumLockOn();
  // What is there now, without waiting; a flood is taken in parts, so that
  // the screen and the clock keep up.
  constexpr int MaxReads = 16;
  char bytes[4096];
  for (int reads = 0; reads < MaxReads; ++reads) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0 || (input.revents & POLLIN) == 0) break;
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count <= 0) break;
    t.decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), nowSeconds, numLock, events);
  }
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
        t.mouseReports.push_back(event.mouse);
        break;
      case InputEvent::Kind::FocusOut:
        t.mouseReports.push_back(AllReleased);
        break;
      case InputEvent::Kind::FocusIn:
        break;
    }
  }
  return delivered;
}

bool TerminalHost::LetGoUnderNotice(const std::vector<InputEvent>& events) {
  Terminal& t = *terminal;
  const int shownBefore = t.mouseButtons;
  for (const InputEvent& event : events) {
    if (event.kind == InputEvent::Kind::Mouse) t.buttonsHeld &= ButtonsHeldAfter(t.buttonsHeld, event.mouse);
    if (event.kind == InputEvent::Kind::FocusOut) t.buttonsHeld = 0;
  }
  t.buttonsIgnored &= t.buttonsHeld;
  t.mouseButtons = t.buttonsHeld & ~t.buttonsIgnored;
  if (t.mouseButtons == shownBefore) return false;
  machine.mouse.HostSetButtons(t.mouseButtons);
  return true;
}

bool TerminalHost::TakeInput() {
  Terminal& t = *terminal;
  // The game polls the buttons: a press and its release given in one go
  // would never be seen. After a change of the buttons the rest waits for
  // the next call.
  if (!t.mouseReports.empty() && GiveMouseReports()) return true;
  std::vector<InputEvent> events;
  ReadTerminal(events);
  bool delivered = Deliver(events);
  if (!t.mouseReports.empty()) {
    if (GiveMouseReports()) return true;
    delivered = true;  // the pointer moved
  }
  return delivered;
}

void TerminalHost::TakeWaitingInput() {
  Terminal& t = *terminal;
  FollowSignals();
  std::vector<InputEvent> events;
  ReadTerminal(events);
  Deliver(events);
  // The buttons as they are now: a click typed ahead is over.
  while (!t.mouseReports.empty()) GiveMouseReports();
  // Whether the game reads the mouse is seen from here on.
  machine.mouse.TakeStatusRead();
}

bool TerminalHost::GiveMouseReports() {
  Terminal& t = *terminal;
  while (!t.mouseReports.empty()) {
    const MouseReport report = t.mouseReports.front();
    t.mouseReports.pop_front();
    bool outsideWindow = false;
    if (report.column >= 1 && report.row >= 1) {
      // The drawn pointer follows the real one, held inside the window; a
      // press while the real one is outside it, or off the screen, is no
      // click.
      const TerminalCell at{report.row - 1, report.column - 1};
      const PcCell cell = t.layout.PcCellAt(at);
      machine.mouse.HostMoveTo(Pc::MouseDriver::CellToPixelX(cell.column), Pc::MouseDriver::CellToPixelY(cell.row));
      const Pc::MouseDriver& mouse = machine.mouse;
      outsideWindow = t.layout.TerminalCellOf(cell) != at ||
                      cell.column < Pc::MouseDriver::ColumnOfPixel(mouse.MinX()) ||
                      cell.column > Pc::MouseDriver::ColumnOfPixel(mouse.MaxXLimit()) ||
                      cell.row < Pc::MouseDriver::RowOfPixel(mouse.MinY()) ||
                      cell.row > Pc::MouseDriver::RowOfPixel(mouse.MaxYLimit());
    }
    const int heldBefore = t.buttonsHeld;
    t.buttonsHeld = ButtonsHeldAfter(t.buttonsHeld, report);
    if (outsideWindow) t.buttonsIgnored |= t.buttonsHeld & ~heldBefore;
    t.buttonsIgnored &= t.buttonsHeld;
    const int shownBefore = t.mouseButtons;
    t.mouseButtons = t.buttonsHeld & ~t.buttonsIgnored;
    machine.mouse.HostSetButtons(t.mouseButtons);
    if (t.mouseButtons != shownBefore) return true;
  }
  return false;
}

double TerminalHost::SequenceTimeout() const {
  const std::optional<double> deadline = terminal->decoder.Deadline();
  if (!deadline) return -1;
  return std::max(0.0, *deadline - Pc::MonotonicSeconds());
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
