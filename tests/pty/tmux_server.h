// A tmux server of a test's own, for running the built program inside a
// real tmux. The server is the test's child, not a daemon, so that it ends
// with the test in every case: at the test's end, after a failure, and
// when the test process is killed outright (as ctest ends a test that has
// run out of time), when the kernel sends it the signal asked for at its
// parent's death. Its panes' programs end with it.
#pragma once

#include <sys/types.h>

#include <string>

#include "pty/pty_session.h"

namespace PtyTest {

// The tmux found on the path, or "".
std::string FindTmux();

class TmuxServer {
 public:
  // Started and listening when this returns; throws when it cannot start.
  explicit TmuxServer(std::string tmuxPath);
  // Ends the programs in its panes and the server, and removes its files.
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  // What tmux says of the current pane, in its format language.
  std::string Display(const std::string& format) const;
  // A tmux client in the outer terminal, with the program in the only pane.
  PtySession::Options ClientRunning(const std::string& command) const;

 private:
  // A tmux command line to this server, for the shell.
  std::string Command(const std::string& arguments) const;
  // What a tmux command to this server prints, less a last newline.
  std::string Output(const std::string& arguments) const;

  std::string tmux;
  std::string socketPath;
  std::string configPath;
  pid_t server = -1;
};

}  // namespace PtyTest
