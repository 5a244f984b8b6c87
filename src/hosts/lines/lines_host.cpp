#include "hosts/lines/lines_host.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "hosts/terminal_control/console_locks.h"
#include "hosts/terminal_control/terminal_restore.h"
#include "hosts/terminal_control/terminal_signals.h"
#include "hosts/terminal_input/terminal_reading.h"
#include "pc/clock.h"
#include "pc/scan_codes.h"
#include "pc/wait_time.h"

namespace Hosts {

namespace {

}  // namespace

std::optional<Pc::WallClockTime> ParseWallClockTime(std::string_view text) {
  const std::string copy(text);
  Pc::WallClockTime time;
  int second = 0;
  char between = 0;
  int consumed = 0;
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &time.year, &time.month, &time.day, &between,
                  &time.hour, &time.minute, &second, &consumed) != 7 ||
      static_cast<std::size_t>(consumed) != copy.size()) {
    return std::nullopt;
  }
  if ((between != ' ' && between != 'T') || time.year < 1980 || time.month < 1 || time.month > 12 ||
      time.day < 1 || time.day > 31 || time.hour > 23 || time.minute > 59 || second > 59 || time.hour < 0 ||
      time.minute < 0 || second < 0) {
    return std::nullopt;
  }
  time.second = second;
  return time;
}

LinesSettings LinesSettingsFromEnvironment() {
  LinesSettings settings;
  if (const char* value = std::getenv("ZIFFERON_TEST_TIME")) settings.fixedTime = ParseWallClockTime(value);
  return settings;
}

// A terminal on standard input, taken over for reading keys: no line
// editing, no echo, Enter as the carriage return it is, Ctrl+S and Ctrl+Q
// as keys. Ctrl+C, Ctrl+\ and Ctrl+Z keep their signals, which put the
// terminal back before they take their course.
struct LinesHost::Terminal {
  SignalWatch signals;

  Terminal() {
    termios original{};
    if (tcgetattr(STDIN_FILENO, &original) != 0) throw std::runtime_error("the standard input is not a terminal");
    TerminalRestore::Arm(original, {});
    termios modes = original;
    modes.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    modes.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON | IXOFF));
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    TerminalRestore::SetReentry(modes, {});
    OpenConsoleLocks();
  }
  ~Terminal() {
    TerminalRestore::EndReentry();
    TerminalRestore::Restore();
    TerminalRestore::Disarm();
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
};

LinesHost::LinesHost(Pc::Machine& pcMachine, LinesSettings linesSettings)
    : machine(pcMachine),
      settings(linesSettings),
      narrator(linesSettings.wording),
      decoder(KeyMap{}, EscapeWaitSecondsHere()) {
  // The terminal's characters in the user's character set; the lines are
  // UTF-8 whatever it is.
  std::setlocale(LC_CTYPE, "");
  if (isatty(STDIN_FILENO)) terminal = std::make_unique<Terminal>();
  machine.host = this;
  machine.mouse.Install(false);
}

LinesHost::~LinesHost() {
  // A failed write stays in the stream's error state, which the program's
  // end reports.
  const std::string closing = narrator.Closing();
  std::fwrite(closing.data(), 1, closing.size(), stdout);
  std::fflush(stdout);
  if (machine.host == this) machine.host = nullptr;
}

double LinesHost::MonotonicSeconds() { return Pc::MonotonicSeconds(); }

Pc::WallClockTime LinesHost::LocalTime() { return settings.fixedTime ? *settings.fixedTime : Pc::LocalTime(); }

void LinesHost::ShiftFlagsWritten(std::uint8_t flags) {
  if (terminal) SetConsoleLocks(flags);
}

void LinesHost::Present(Pc::ShowMoment moment) {
  if (moment == Pc::ShowMoment::Waiting) {
    Speak();
  } else if (moment != Pc::ShowMoment::StillWaiting) {
    SpeakWhileWorking();
  }
}

void LinesHost::Collect(Pc::InputQueue& queue) {
  if (!terminal) return;
  const double nowSeconds = MonotonicSeconds();
  std::vector<InputEvent> events;
  if (!polled && FeedWaitingBytes(STDIN_FILENO, decoder, nowSeconds, events)) queue.Ended(128 + SIGHUP);
  polled = false;
  decoder.Expire(nowSeconds, events);
  for (const InputEvent& event : events) {
    if (event.kind != InputEvent::Kind::Key) continue;
    if (ListenerTook(event.key)) continue;
    GiveKey(queue, event.key);
  }
}

double LinesHost::DeadlineSeconds() {
  const std::optional<double> deadline = terminal ? decoder.Deadline() : script.Deadline();
  return deadline ? *deadline : -1;
}

void LinesHost::Sleep(const Pc::Wake& wake) {
  if (!terminal) {
    if (wake.forInput) {
      ReadScript(wake, machine.input);
    } else {
      poll(nullptr, 0, wake.timeoutMs);
    }
    return;
  }
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {terminal->signals.WakeDescriptor(), POLLIN, 0}};
  polled = poll(watched, 2, wake.timeoutMs) == 0;
  // A resize or a return from a stop changes nothing in plain lines.
  terminal->signals.TakeEvents();
}

void LinesHost::ReadScript(const Pc::Wake& wake, Pc::InputQueue& queue) {
  if (HandOverScriptKey(queue)) return;
  if (scriptEnded) {
    queue.Ended(0);
    return;
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  const int ready = poll(&input, 1, wake.timeoutMs);
  if (ready == 0) {
    script.Expire(MonotonicSeconds());
  } else if (ready > 0) {
    char bytes[4096];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count > 0) {
      script.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), MonotonicSeconds());
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
      script.End();
      scriptEnded = true;
    }
  }
  // One key for this wait, if the script has one by now; else the wait
  // goes on.
  HandOverScriptKey(queue);
}

}  // namespace Hosts
