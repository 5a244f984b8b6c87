/*
 * Picks the escape wait from the environment, and drains a descriptor into the decoder by polling
 * with no timeout before each read.
 */
#include "hosts/terminal_input/terminal_reading.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace Hosts {

double EscapeWaitSecondsHere() {
  const bool remote = std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr;
  return remote ? InputDecoder::RemoteEscapeWaitSeconds : InputDecoder::LocalEscapeWaitSeconds;
}

bool FeedWaitingBytes(int descriptor, InputDecoder& decoder, double nowSeconds,
                      std::vector<InputEvent>& events) {
  constexpr int MaxReads = 16;
  char bytes[4096];
  for (int reads = 0; reads < MaxReads; ++reads) {
    pollfd input{descriptor, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) return false;
    // Input is tested before hangup, so bytes still waiting when the terminal closes are decoded
    // first.
    if ((input.revents & POLLIN) == 0) return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    const ssize_t count = read(descriptor, bytes, sizeof bytes);
    // An interrupted or empty-handed read is no loss of the terminal; any other error is.
    if (count < 0) return errno != EINTR && errno != EAGAIN;
    // Without line editing a read finds nothing only when the terminal is
    // gone (closed without a hangup signal).
    if (count == 0) return true;
    decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(count)), nowSeconds, events);
  }
  // Reached after 16 reads, at most 65536 bytes; the rest waits for the next call.
  return false;
}

}  // namespace Hosts
