/*
 * Gets a prepared end record into the journal when SIGINT arrives, then passes the signal on to
 * whoever handled it before. Watching copies the record and descriptor into file-wide state, so
 * the handler builds nothing and only writes. Stopping clears the descriptor first, then puts the
 * earlier handling back.
 */
#include "hosts/journal/interrupt_end.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace Hosts {

namespace {

constexpr std::size_t MaxRecordBytes = 16;
char endRecord[MaxRecordBytes];
std::size_t endRecordBytes = 0;
std::atomic<int> journalDescriptor{-1};
struct sigaction before {};
bool watching = false;

void OnInterrupt(int signalNumber) {
  const int savedErrno = errno;
  // Taking the descriptor and leaving -1 in one step lets each watch write the record at most
  // once.
  const int descriptor = journalDescriptor.exchange(-1);
  if (descriptor >= 0) {
    [[maybe_unused]] const ssize_t ignored = write(descriptor, endRecord, endRecordBytes);
  }
  // The interrupt again, to whoever had it before, once this returns.
  sigaction(signalNumber, &before, nullptr);
  // SIGINT is blocked while its handler runs, so this one stays pending until the return.
  raise(signalNumber);
  errno = savedErrno;
}

}  // namespace

void WatchInterruptForJournal(int descriptor, std::string_view record) {
  if (watching || record.size() > MaxRecordBytes) return;
  struct sigaction found {};
  if (sigaction(SIGINT, nullptr, &found) != 0) return;
  if (!(found.sa_flags & SA_SIGINFO) && found.sa_handler == SIG_IGN) return;
  std::memcpy(endRecord, record.data(), record.size());
  endRecordBytes = record.size();
  journalDescriptor = descriptor;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGINT, &action, &before) == 0) watching = true;
}

void StopWatchingInterrupt() {
  if (!watching) return;
  journalDescriptor = -1;
  sigaction(SIGINT, &before, nullptr);
  watching = false;
}

}  // namespace Hosts
