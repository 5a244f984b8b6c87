#pragma once

#include <stdexcept>

namespace Hosts {

// The terminal cannot show the game; the message is a plain sentence for stderr.
struct TerminalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace Hosts
