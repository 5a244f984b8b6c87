// The tmux server a test starts, and the program in its pane, do not
// outlive the test, even one killed outright: ctest ends a test that has
// run out of time with SIGKILL, which leaves it no way to clean up.
#include "pty/tmux_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

using Clock = std::chrono::steady_clock;

// What one read of the pipe brings within the time, "" if nothing.
std::string ReadWithin(int descriptor, double timeoutSeconds) {
  pollfd readable{descriptor, POLLIN, 0};
  if (poll(&readable, 1, static_cast<int>(timeoutSeconds * 1000)) <= 0) return "";
  char bytes[128];
  const ssize_t count = read(descriptor, bytes, sizeof bytes);
  return count > 0 ? std::string(bytes, static_cast<std::size_t>(count)) : "";
}

// Reaps what ends of this process's children until those named have all
// ended, or the time is up; those still running.
std::set<pid_t> ReapUntilEnded(std::set<pid_t> running, double timeoutSeconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (!running.empty() && Clock::now() < deadline) {
    const pid_t ended = waitpid(-1, nullptr, WNOHANG);
    if (ended > 0) {
      running.erase(ended);
    } else if (ended < 0 && errno == ECHILD) {
      break;
    } else {
      usleep(10000);
    }
  }
  return running;
}

TEST(TmuxServer, ATestKilledOutrightLeavesNeitherTheServerNorTheProgramRunning) {
  const std::string tmux = FindTmux();
  if (tmux.empty()) GTEST_SKIP() << "no tmux on the path (scripts/install-deps installs it)";
  // What the killed test leaves behind becomes this process's child, to
  // be reaped here as it ends.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int ends[2];
  ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
  const pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    // The test to be killed: the program running in its tmux. It tells
    // the process ids of the server and the program, and the socket.
    close(ends[0]);
    try {
      TmuxServer server(tmux);
      PtySession session(tmux, server.ClientRunning(std::string(ZIFFERON_BINARY) + " --mute"));
      if (!session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds)) _exit(1);
      const std::string told = server.Display("#{pid} #{pane_pid} #{socket_path}") + "\n";
      if (write(ends[1], told.data(), told.size()) < 0) _exit(1);
      for (;;) pause();
    } catch (...) {
      _exit(1);
    }
  }
  close(ends[1]);
  std::istringstream told(ReadWithin(ends[0], 2 * TimeoutSeconds));
  close(ends[0]);
  pid_t server = -1;
  pid_t program = -1;
  std::string socketPath;
  told >> server >> program >> socketPath;
  kill(test, SIGKILL);
  waitpid(test, nullptr, 0);
  // Files are left, by a test killed outright: removed here.
  if (socketPath.ends_with(".socket")) {
    std::remove(socketPath.c_str());
    std::remove((socketPath.substr(0, socketPath.size() - 7) + ".conf").c_str());
  }
  ASSERT_GT(server, 0) << "the test did not get its tmux running";
  ASSERT_GT(program, 0);

  const std::set<pid_t> left = ReapUntilEnded({server, program}, TimeoutSeconds);
  EXPECT_FALSE(left.contains(server)) << "the tmux server still runs";
  EXPECT_FALSE(left.contains(program)) << "the program still runs";
  // Whatever is left is ended here, and everything reaped.
  for (const pid_t process : left) {
    kill(process, SIGKILL);
    kill(-process, SIGKILL);
  }
  ReapUntilEnded(left, TimeoutSeconds);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace PtyTest
