#include "hosts/terminal/terminal_host.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <vector>

#include "hosts/terminal_control/console_locks.h"
#include "hosts/terminal_control/terminal_signals.h"
#include "hosts/terminal_input/input_decoder.h"
#include "hosts/terminal_input/mouse_report.h"
#include "hosts/terminal/screen_painter.h"
#include "hosts/terminal/terminal_session.h"
#include "hosts/terminal_input/terminal_reading.h"
#include "pc/clock.h"
#include "pc/wait_time.h"

namespace Hosts {

bool StandardStreamsAreTerminals() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

struct TerminalHost::Terminal {
  SignalWatch signals;  // before ncurses starts, which then leaves them to us
  TerminalSession session;
  ScreenPainter painter{session};
  InputDecoder decoder{session.Keys(), EscapeWaitSecondsHere()};
  ScreenLayout layout = session.Layout();
  bool readingClicks = false;  // the game read the mouse before its last wait
  bool repaintNeeded = false;
  // What the last sleep's poll found; unknown until the host has slept.
  bool polled = false;
  bool inputReady = false;
  bool signalReady = false;
  bool gone = false;  // the terminal was closed without a hangup signal
};

TerminalHost::TerminalHost(Pc::Machine& pcMachine)
    : terminal(std::make_unique<Terminal>()), machine(pcMachine) {
  OpenConsoleLocks();
  machine.host = this;
  machine.mouse.Install(terminal->session.Capabilities().mouse);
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

void TerminalHost::Present(Pc::ShowMoment moment) {
  Terminal& t = *terminal;
  if (t.repaintNeeded) {
    t.repaintNeeded = false;
    t.layout = t.session.Layout();
    clearok(curscr, TRUE);
    t.painter.ForgetTerminal();
  }
  if (moment == Pc::ShowMoment::Waiting) t.readingClicks = machine.mouse.TakeStatusRead();
  // The game looks at the mouse while its pointer shows, while it reads
  // the buttons (the pointer hidden, as during the mouse question), and
  // until the buttons of a click are released. Switched before the screen
  // is drawn, so that what the player sees can already be clicked.
  t.session.SetMouseReporting(machine.mouse.PointerVisible() || t.readingClicks ||
                              machine.input.ButtonsReported() != 0);
  t.painter.Paint(machine, t.layout);
}

void TerminalHost::FollowSignals(Pc::InputQueue& queue) {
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
  if (t.repaintNeeded) queue.Resized();
}

void TerminalHost::Collect(Pc::InputQueue& queue) {
  Terminal& t = *terminal;
  if (!t.polled || t.signalReady) FollowSignals(queue);
  const double nowSeconds = MonotonicSeconds();
  std::vector<InputEvent> events;
  if ((!t.polled || t.inputReady) && FeedWaitingBytes(STDIN_FILENO, t.decoder, nowSeconds, events)) t.gone = true;
  t.decoder.Expire(nowSeconds, events);
  t.polled = false;
  if (t.session.FollowAnswers(t.decoder.TakeAnswers())) {
    t.painter.TakeDirectColor();
    t.repaintNeeded = true;
    queue.Resized();
  }
  Deliver(events, queue);
  // Nothing can be shown or typed any more.
  if (t.gone) queue.Ended(128 + SIGHUP);
}

void TerminalHost::Deliver(const std::vector<InputEvent>& events, Pc::InputQueue& queue) {
  Terminal& t = *terminal;
  if (t.painter.ShowingNotice()) {
    int held = queue.ButtonsReported();
    for (const InputEvent& event : events) {
      if (event.kind == InputEvent::Kind::Mouse) held &= ButtonsHeldAfter(held, event.mouse);
      if (event.kind == InputEvent::Kind::FocusOut) held = 0;
    }
    if (held != queue.ButtonsReported()) queue.LetGo(held);
    return;
  }
  for (const InputEvent& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::Key:
        queue.Key(event.key);
        break;
      case InputEvent::Kind::Mouse:
        ReportPointer(event.mouse, queue);
        break;
      case InputEvent::Kind::FocusOut:
        queue.FocusLost();
        break;
      case InputEvent::Kind::FocusIn:
        break;
    }
  }
}

void TerminalHost::ReportPointer(const MouseReport& report, Pc::InputQueue& queue) {
  Terminal& t = *terminal;
  const int buttons = ButtonsHeldAfter(queue.ButtonsReported(), report);
  if (report.column < 1 || report.row < 1) {
    queue.ButtonsHeld(buttons);
    return;
  }
  // A terminal cell beside or below the PC's screen is off it; the pointer
  // goes to the nearest cell.
  const TerminalCell at{report.row - 1, report.column - 1};
  const PcCell cell = t.layout.PcCellAt(at);
  queue.PointerAt(Pc::MouseDriver::CellToPixelX(cell.column), Pc::MouseDriver::CellToPixelY(cell.row),
                  t.layout.TerminalCellOf(cell) == at, buttons);
}

double TerminalHost::DeadlineSeconds() {
  const std::optional<double> deadline = terminal->decoder.Deadline();
  return deadline ? *deadline : -1;
}

void TerminalHost::Sleep(const Pc::Wake& wake) {
  Terminal& t = *terminal;
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {t.signals.WakeDescriptor(), POLLIN, 0}};
  const int ready = poll(watched, 2, wake.timeoutMs);
  t.polled = true;
  t.inputReady = ready > 0 && (watched[0].revents & POLLIN) != 0;
  // Interrupted by a signal: its pipe byte is there to be read.
  t.signalReady = ready < 0 || (ready > 0 && (watched[1].revents & POLLIN) != 0);
  if (ready <= 0) return;
  int waiting = 0;
  const bool nothingToRead = t.inputReady && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0;
  // Closed without a hangup signal.
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) || nothingToRead) t.gone = true;
}

}  // namespace Hosts
