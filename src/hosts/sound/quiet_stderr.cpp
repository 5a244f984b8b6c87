/*
 * Swaps the descriptor itself, so output that bypasses stdio is silenced too.
 */
#include "hosts/sound/quiet_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace Hosts {

QuietStderr::QuietStderr() {
  std::fflush(stderr);
  const int nullFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nullFd < 0) return;
  savedFd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (savedFd >= 0) dup2(nullFd, STDERR_FILENO);
  close(nullFd);
}

QuietStderr::~QuietStderr() {
  if (savedFd < 0) return;
  // Flushed before the switch back, so text buffered meanwhile is dropped too.
  std::fflush(stderr);
  dup2(savedFd, STDERR_FILENO);
  close(savedFd);
}

}  // namespace Hosts
