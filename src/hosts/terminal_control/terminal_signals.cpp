#include "hosts/terminal_control/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <system_error>

#include "hosts/terminal_control/terminal_restore.h"

namespace Hosts {

namespace {

constexpr char ResizedByte = 'W';
constexpr char ContinuedByte = 'C';

// Every signal whose default action ends the process, other than the
// faults below and the real-time signals: whether sent by the user, by a
// timer left running, or by a limit reached.
constexpr std::array EndingSignals = {
    SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM,
    SIGPROF, SIGXCPU,   SIGXFSZ, SIGTRAP, SIGSYS,  SIGIO,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};
constexpr std::array CrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int MaxSignal = 65;

std::atomic<int> wakeWriteEnd{-1};
int wakeReadEnd = -1;
std::array<struct sigaction, MaxSignal> previousActions{};
std::array<bool, MaxSignal> installed{};

void Notify(char event) noexcept {
  const int savedErrno = errno;
  const int descriptor = wakeWriteEnd.load();
  if (descriptor >= 0) {
    [[maybe_unused]] const ssize_t ignored = write(descriptor, &event, 1);
  }
  errno = savedErrno;
}

void SetDefault(int signalNumber) noexcept {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

void Unblock(int signalNumber) noexcept {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signalNumber);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void OnResize(int) { Notify(ResizedByte); }

void OnEnding(int signalNumber) {
  TerminalRestore::Restore();
  SetDefault(signalNumber);
  Unblock(signalNumber);
  raise(signalNumber);
  _exit(128 + signalNumber);
}

void OnCrash(int signalNumber, siginfo_t* info, void*) {
  TerminalRestore::Restore();
  // Hand the signal on to whoever had it before (a sanitizer's reporter),
  // else to the default action.
  const struct sigaction& previous = previousActions[signalNumber];
  if (previous.sa_handler == SIG_IGN) {
    SetDefault(signalNumber);
  } else {
    sigaction(signalNumber, &previous, nullptr);
  }
  // A fault comes back when the instruction runs again; a sent signal must
  // be sent again.
  if (info == nullptr || info->si_code <= 0) raise(signalNumber);
}

void OnStop(int signalNumber) {
  const int savedErrno = errno;
  TerminalRestore::Suspend();
  SetDefault(signalNumber);
  Unblock(signalNumber);
  // Stops here, and the continue runs OnContinue before this returns.
  // Where no shell could continue the program (it is its own session, as
  // under tmux, script or setsid: an orphaned process group) the kernel
  // discards the stop, and this returns at once.
  raise(signalNumber);
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signalNumber, &action, nullptr);
  if (TerminalRestore::ResumeIfStillSuspended()) Notify(ContinuedByte);
  errno = savedErrno;
}

// After any stop, this program's Ctrl+Z or a SIGSTOP from outside (after
// which the shell has put its own modes on the terminal), and after a
// continue that followed no stop at all: the program's modes, and the
// screen drawn anew.
void OnContinue(int) {
  TerminalRestore::Reenter();
  Notify(ContinuedByte);
}

// A signal that is not at its default action when the program starts
// stays as it is when onlyFromDefault says so: one the user's shell
// ignores (nohup's hangup, a background job's interrupt), or one a
// profiler catches (SIGPROF).
void Install(int signalNumber, const struct sigaction& action, bool onlyFromDefault) {
  struct sigaction previous {};
  sigaction(signalNumber, nullptr, &previous);
  const bool atDefault = !(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_DFL;
  if (onlyFromDefault && !atDefault) return;
  sigaction(signalNumber, &action, &previousActions[signalNumber]);
  installed[signalNumber] = true;
}

}  // namespace

SignalWatch::SignalWatch() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  wakeReadEnd = ends[0];
  wakeWriteEnd = ends[1];

  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnResize;
  Install(SIGWINCH, action, false);
  action.sa_handler = OnStop;
  Install(SIGTSTP, action, true);
  action.sa_handler = OnContinue;
  Install(SIGCONT, action, false);
  // An ending signal that comes while another is putting the terminal
  // back waits: the first one's restore is done whole.
  struct sigaction ending = action;
  sigfillset(&ending.sa_mask);
  ending.sa_handler = OnEnding;
  for (const int signalNumber : EndingSignals) Install(signalNumber, ending, true);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX && signalNumber < MaxSignal; ++signalNumber) {
    Install(signalNumber, ending, true);
  }

  struct sigaction crash {};
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO | SA_RESETHAND;
  crash.sa_sigaction = OnCrash;
  for (const int signalNumber : CrashSignals) Install(signalNumber, crash, false);
}

SignalWatch::~SignalWatch() {
  for (int signalNumber = 1; signalNumber < MaxSignal; ++signalNumber) {
    if (!installed[signalNumber]) continue;
    sigaction(signalNumber, &previousActions[signalNumber], nullptr);
    installed[signalNumber] = false;
  }
  const int writeEnd = wakeWriteEnd.exchange(-1);
  close(writeEnd);
  close(wakeReadEnd);
  wakeReadEnd = -1;
}

int SignalWatch::WakeDescriptor() const { return wakeReadEnd; }

SignalEvents SignalWatch::TakeEvents() {
  SignalEvents events;
  char bytes[64];
  ssize_t count = 0;
  while ((count = read(wakeReadEnd, bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      if (bytes[i] == ResizedByte) events.resized = true;
      if (bytes[i] == ContinuedByte) events.continued = true;
    }
  }
  return events;
}

}  // namespace Hosts
