#include "pty/tmux_server.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "pty/session_helpers.h"

namespace PtyTest {

namespace {

// How long the server has to start, and to end once told to.
constexpr int ServerWaitMs = 10000;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Waits for the child to end, at most waitMs; whether it ended.
bool Reaped(pid_t child, int waitMs) {
  for (int waitedMs = 0;; waitedMs += 10) {
    const pid_t result = waitpid(child, nullptr, WNOHANG);
    if (result == child || (result < 0 && errno == ECHILD)) return true;
    if (waitedMs >= waitMs) return false;
    usleep(10000);
  }
}

}  // namespace

std::string FindTmux() {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t at = 0;
  while (at <= directories.size()) {
    std::size_t end = directories.find(':', at);
    if (end == std::string::npos) end = directories.size();
    const std::string candidate = directories.substr(at, end - at) + "/tmux";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return "";
}

TmuxServer::TmuxServer(std::string tmuxPath) : tmux(std::move(tmuxPath)) {
  static std::atomic<int> count{0};
  const char* directory = std::getenv("TMPDIR");
  const std::string base = std::string(directory != nullptr && directory[0] != '\0' ? directory : "/tmp") +
                           "/zifferon-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
  socketPath = base + ".socket";
  configPath = base + ".conf";
  std::ofstream config(configPath);
  // tmux takes the mouse reports of the outer terminal and hands each to
  // the pane in the form the program there asked for; the pane gets the
  // whole terminal.
  config << "set -g mouse on\n"
            "set -g status off\n"
            "set -g default-terminal tmux-256color\n";
  config.close();

  const pid_t parent = getpid();
  server = fork();
  if (server < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (server == 0) {
    // Told to end (tmux then closes its panes, hanging up their programs)
    // when the test goes, however it goes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(nothing, STDOUT_FILENO);
    dup2(nothing, STDERR_FILENO);
    setpgid(0, 0);  // the test's keyboard signals are not the server's
    execl(tmux.c_str(), tmux.c_str(), "-D", "-S", socketPath.c_str(), "-f", configPath.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // A client started before the socket is there would start a daemon of
  // its own.
  struct stat status {};
  for (int waitedMs = 0; stat(socketPath.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode); waitedMs += 10) {
    if (waitedMs >= ServerWaitMs || Reaped(server, 0)) {
      kill(server, SIGKILL);
      Reaped(server, ServerWaitMs);
      std::remove(configPath.c_str());
      throw std::runtime_error("the tmux server did not start");
    }
    usleep(10000);
  }
}

TmuxServer::~TmuxServer() {
  // The panes' programs first, each its own process group, in case one
  // does not end at the hangup.
  std::istringstream panes(Output("list-panes -a -F '#{pane_pid}'"));
  for (pid_t pane = 0; panes >> pane;) {
    if (pane > 0) kill(-pane, SIGKILL);
  }
  kill(server, SIGTERM);
  if (!Reaped(server, ServerWaitMs)) {
    kill(server, SIGKILL);
    Reaped(server, ServerWaitMs);
  }
  std::remove(socketPath.c_str());
  std::remove(configPath.c_str());
}

std::string TmuxServer::Command(const std::string& arguments) const {
  return Quoted(tmux) + " -S " + Quoted(socketPath) + " " + arguments;
}

std::string TmuxServer::Display(const std::string& format) const {
  return Output("display-message -p " + Quoted(format));
}

std::string TmuxServer::Output(const std::string& arguments) const {
  FILE* pipe = popen((Command(arguments) + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return "";
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  pclose(pipe);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

PtySession::Options TmuxServer::ClientRunning(const std::string& command) const {
  PtySession::Options options = Terminal(25, 80, {"TMUX="});
  options.arguments = {"-u", "-f", configPath, "-S", socketPath, "new-session", command};
  return options;
}

}  // namespace PtyTest
