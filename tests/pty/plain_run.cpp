#include "pty/plain_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace PtyTest {

PlainRun RunWithInputFrom(const std::string& program, const std::string& inputPath) {
  int outputPipe[2];
  int errorPipe[2];
  if (pipe2(outputPipe, O_CLOEXEC) != 0 || pipe2(errorPipe, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (child == 0) {
    const int input = open(inputPath.c_str(), O_RDONLY);
    if (input < 0) _exit(126);
    dup2(input, STDIN_FILENO);
    dup2(outputPipe[1], STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    execv(program.c_str(), arguments);
    _exit(127);
  }
  close(outputPipe[1]);
  close(errorPipe[1]);
  PlainRun run;
  pollfd watched[2] = {{outputPipe[0], POLLIN, 0}, {errorPipe[0], POLLIN, 0}};
  std::string* collected[2] = {&run.standardOutput, &run.standardError};
  int stillOpen = 2;
  while (stillOpen > 0) {
    if (poll(watched, 2, 10000) <= 0) break;  // a program that hangs fails its test
    for (int i = 0; i < 2; ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      char bytes[4096];
      const ssize_t count = read(watched[i].fd, bytes, sizeof bytes);
      if (count > 0) {
        collected[i]->append(bytes, static_cast<std::size_t>(count));
      } else {
        close(watched[i].fd);
        watched[i].fd = -1;
        --stillOpen;
      }
    }
  }
  for (const pollfd& watch : watched) {
    if (watch.fd >= 0) close(watch.fd);
  }
  if (stillOpen > 0) kill(child, SIGKILL);
  waitpid(child, &run.waitStatus, 0);
  return run;
}

}  // namespace PtyTest
