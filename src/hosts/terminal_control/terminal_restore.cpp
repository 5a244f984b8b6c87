#include "hosts/terminal_control/terminal_restore.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "hosts/terminal_control/console_locks.h"

namespace Hosts::TerminalRestore {

namespace {

// Fixed storage: a signal handler can neither allocate nor take locks.
struct Bytes {
  char data[1024] = {};
  std::size_t length = 0;

  void Set(std::string_view bytes) {
    length = std::min(bytes.size(), sizeof data);
    if (length != 0) std::memcpy(data, bytes.data(), length);  // an empty view may have no data
  }
  std::string_view View() const { return std::string_view(data, length); }
};

Bytes leave;
Bytes enter;
termios originalModes{};
termios programModes{};
std::atomic<bool> armed{false};
std::atomic<bool> reentryKnown{false};
std::atomic<bool> restored{false};
std::atomic<bool> suspended{false};  // restored for a stop, not for good

static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void WriteToTerminal(std::string_view bytes) noexcept {
  const int savedErrno = errno;
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      break;  // a hung-up or closed terminal: nothing more to do
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  errno = savedErrno;
}

namespace {

// How long a restore on a signal waits for a terminal that takes no
// output (held with Ctrl+S, a stalled connection) before it gives up on
// the rest of its bytes: the program must end when it is told to.
constexpr long GiveUpAfterMs = 1000;

long MonotonicMs() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// As WriteToTerminal, but never held longer than GiveUpAfterMs. The
// terminal is made non-blocking only meanwhile: its open file is shared
// with the shell.
void WriteWithinAMoment(std::string_view bytes) noexcept {
  const int savedErrno = errno;
  const int flags = fcntl(STDOUT_FILENO, F_GETFL);
  const bool madeNonBlocking = flags >= 0 && (flags & O_NONBLOCK) == 0 &&
                               fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) == 0;
  const long giveUpAtMs = MonotonicMs() + GiveUpAfterMs;
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;  // hung up or closed
    const long leftMs = giveUpAtMs - MonotonicMs();
    if (leftMs <= 0) break;
    pollfd room{STDOUT_FILENO, POLLOUT, 0};
    poll(&room, 1, static_cast<int>(leftMs));
  }
  if (madeNonBlocking) fcntl(STDOUT_FILENO, F_SETFL, flags);
  errno = savedErrno;
}

}  // namespace

void Arm(const termios& original, std::string_view leaveBytes) {
  armed = false;
  originalModes = original;
  leave.Set(leaveBytes);
  restored = false;
  suspended = false;
  armed = true;
}

void SetReentry(const termios& modes, std::string_view enterBytes) {
  reentryKnown = false;
  programModes = modes;
  enter.Set(enterBytes);
  reentryKnown = true;
}

namespace {

void SendLeaveAndModes() noexcept {
  WriteWithinAMoment(leave.View());
  RestoreConsoleLocks();
  const int savedErrno = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &originalModes);
  errno = savedErrno;
}

}  // namespace

void Restore() noexcept {
  if (!armed || restored.exchange(true)) return;
  suspended = false;
  SendLeaveAndModes();
}

void Suspend() noexcept {
  if (!armed || restored.exchange(true)) return;
  suspended = true;
  SendLeaveAndModes();
}

void RestoreModesOnly() noexcept {
  if (!armed || restored.exchange(true)) return;
  suspended = false;
  RestoreConsoleLocks();
  const int savedErrno = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &originalModes);
  errno = savedErrno;
}

void Reenter() noexcept {
  if (!armed || !reentryKnown || (restored && !suspended)) return;
  const int savedErrno = errno;
  tcsetattr(STDIN_FILENO, TCSANOW, &programModes);
  errno = savedErrno;
  // A stop from outside left the program's modes on, perhaps under others
  // a program run meanwhile set: left first, so that they are entered
  // from the terminal's own state, as after a stop of the program's own
  // (entering the alternate screen from within it would save the state
  // the leaving puts back).
  if (!restored) WriteToTerminal(leave.View());
  WriteToTerminal(enter.View());
  ReapplyConsoleLocks();
  suspended = false;
  restored = false;
}

bool ResumeIfStillSuspended() noexcept {
  if (!suspended) return false;
  // A continue from outside meanwhile would enter the modes a second time.
  sigset_t continueSignal;
  sigset_t previousMask;
  sigemptyset(&continueSignal);
  sigaddset(&continueSignal, SIGCONT);
  sigprocmask(SIG_BLOCK, &continueSignal, &previousMask);
  const bool resumed = suspended;
  if (resumed) Reenter();
  sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  return resumed;
}

void EndReentry() noexcept { reentryKnown = false; }

void Disarm() noexcept {
  armed = false;
  reentryKnown = false;
}

}  // namespace Hosts::TerminalRestore
