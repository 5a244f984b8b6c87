/*
 * Starts a program in a child process with chosen standard streams, gathers what it writes and
 * returns that with its wait status. Each run prepares its descriptors before the fork, puts them
 * in place in the child with dup2, and closes the child's ends in the parent, since a pipe reports
 * its end only when no writer is left. Collect then drains the pipes and reaps the child, which
 * has to happen before a regular file or terminal used as output is read back. Descriptors are
 * opened close-on-exec where the parent makes them, so the program keeps just the copies dup2
 * made.
 */
#include "pty/plain_run.h"

#include "support/private_state_home.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace PtyTest {

namespace {

// Reads errno, so it has to be called straight after the call that failed.
[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// An error ends the loop just as the end of the data does, and what was read before it is
// returned.
std::string ReadAll(int descriptor) {
  std::string bytes;
  char buffer[4096];
  ssize_t count = 0;
  while ((count = read(descriptor, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<std::size_t>(count));
  return bytes;
}

// Collects what the program writes to the pipes until it closes them, then
// waits for it. A program that hangs is killed and fails its test.
void Collect(pid_t child, int outputRead, int errorRead, PlainRun& run) {
  // Both pipes are watched together: a program blocked on one full pipe while the parent waited on
  // the other would never finish. A descriptor of -1 is ignored by poll and not counted as open,
  // so a caller without an output pipe passes -1.
  pollfd watched[2] = {{outputRead, POLLIN, 0}, {errorRead, POLLIN, 0}};
  std::string* collected[2] = {&run.standardOutput, &run.standardError};
  int stillOpen = 0;
  for (const pollfd& watch : watched) stillOpen += watch.fd >= 0 ? 1 : 0;
  while (stillOpen > 0) {
    // The ten seconds are for one silence, not for the whole run. Leaving here keeps stillOpen
    // above zero, which leads to the kill below.
    if (poll(watched, 2, 10000) <= 0) break;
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
  // Has to come before waitpid, which would otherwise wait for the hung program. The status then
  // tells of a signal, so WIFEXITED is false whatever exit code a test expects.
  if (stillOpen > 0) kill(child, SIGKILL);
  waitpid(child, &run.waitStatus, 0);
}

}  // namespace

namespace {

// Runs the program with the descriptor as its standard input, without a
// display (a program without a terminal would open a window).
PlainRun RunReading(int input, const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment) {
  int outputPipe[2];
  int errorPipe[2];
  if (pipe2(outputPipe, O_CLOEXEC) != 0 || pipe2(errorPipe, O_CLOEXEC) != 0) Fail("pipe");
  // The pointers lead into the caller's strings, which have to live until execv.
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) Fail("fork");
  if (child == 0) {
    dup2(input, STDIN_FILENO);
    dup2(outputPipe[1], STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    // putenv keeps the pointer instead of copying, which is fine here because the strings outlast
    // the execv. The two variables removed next are gone even if an entry names them.
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (Testing::PrivateStateHome::Unchosen())
      setenv("XDG_STATE_HOME", Testing::privateStateHome.FreshFolder().c_str(), 1);
    execv(program.c_str(), argv.data());
    // 127 is the shell's status for a command that could not be run. _exit leaves out the exit
    // handlers and stream buffers that the fork copied from the test process.
    _exit(127);
  }
  // The input descriptor belongs to this function from the call on; callers don't close it.
  close(input);
  close(outputPipe[1]);
  close(errorPipe[1]);
  PlainRun run;
  Collect(child, outputPipe[0], errorPipe[0], run);
  return run;
}

}  // namespace

PlainRun RunWithInputFrom(const std::string& program, const std::string& inputPath) {
  const int input = open(inputPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (input < 0) Fail("open");
  return RunReading(input, program, {}, {});
}

PlainRun RunWithScript(const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment, const std::string& script) {
  int inputPipe[2];
  if (pipe2(inputPipe, O_CLOEXEC) != 0) Fail("pipe");
  // The whole script is in the pipe before the program starts: it fits.
  if (script.size() > 65536) throw std::runtime_error("a script longer than a pipe holds");
  if (write(inputPipe[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) Fail("write");
  // Closed before the fork, so that the program reads the end of input right after the script's
  // last byte.
  close(inputPipe[1]);
  return RunReading(inputPipe[0], program, arguments, environment);
}

PlainRun RunWithStreams(const std::string& program, const std::vector<std::string>& arguments,
                        StandardInput input, StandardOutput output) {
  // -1 marks what this run does not use; the clean-up after the fork tests for it.
  int inputPipe[2] = {-1, -1};
  int terminal = -1;
  int terminalSide = -1;
  if (input == StandardInput::Pipe && pipe2(inputPipe, O_CLOEXEC) != 0) Fail("pipe");
  // One terminal pair serves both streams if both ask for a terminal.
  if (input == StandardInput::Terminal || output == StandardOutput::Terminal) {
    if (openpty(&terminal, &terminalSide, nullptr, nullptr, nullptr) != 0) Fail("openpty");
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    fcntl(terminalSide, F_SETFD, FD_CLOEXEC);
  }
  int outputPipe[2] = {-1, -1};
  int outputFile = -1;
  if (output == StandardOutput::Pipe) {
    if (pipe2(outputPipe, O_CLOEXEC) != 0) Fail("pipe");
  } else if (output == StandardOutput::File) {
    const char* directory = std::getenv("TMPDIR");
    std::string path = std::string(directory != nullptr && directory[0] != '\0' ? directory : "/tmp") +
                       "/zifferon-output-XXXXXX";
    outputFile = mkostemp(path.data(), O_CLOEXEC);
    if (outputFile < 0) Fail("mkostemp");
    // The file lives on through its descriptor and vanishes when that is closed, so no name is
    // left behind.
    unlink(path.c_str());
  }
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) Fail("pipe");

  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) Fail("fork");
  if (child == 0) {
    // Only a session leader can take a controlling terminal, hence setsid first.
    if (terminalSide >= 0) {
      setsid();
      ioctl(terminalSide, TIOCSCTTY, 0);
    }
    int inputDescriptor = -1;
    switch (input) {
      case StandardInput::DevNull:
        inputDescriptor = open("/dev/null", O_RDONLY);
        break;
      case StandardInput::Pipe:
        inputDescriptor = inputPipe[0];
        break;
      case StandardInput::Terminal:
        inputDescriptor = terminalSide;
        break;
    }
    int outputDescriptor = -1;
    switch (output) {
      case StandardOutput::Pipe:
        outputDescriptor = outputPipe[1];
        break;
      case StandardOutput::File:
        outputDescriptor = outputFile;
        break;
      case StandardOutput::Terminal:
        outputDescriptor = terminalSide;
        break;
      case StandardOutput::FullDevice:
        outputDescriptor = open("/dev/full", O_WRONLY);
        break;
      case StandardOutput::Closed:
        break;
    }
    // 126 tells a stream that could not be opened from a failed execv, 127. A closed output has no
    // descriptor on purpose.
    if (inputDescriptor < 0 || (outputDescriptor < 0 && output != StandardOutput::Closed)) _exit(126);
    dup2(inputDescriptor, STDIN_FILENO);
    if (outputDescriptor >= 0) {
      dup2(outputDescriptor, STDOUT_FILENO);
    } else {
      close(STDOUT_FILENO);
    }
    dup2(errorPipe[1], STDERR_FILENO);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (Testing::PrivateStateHome::Unchosen())
      setenv("XDG_STATE_HOME", Testing::privateStateHome.FreshFolder().c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (inputPipe[0] >= 0) close(inputPipe[0]);
  if (terminalSide >= 0) close(terminalSide);
  if (outputPipe[1] >= 0) close(outputPipe[1]);
  close(errorPipe[1]);
  PlainRun run;
  Collect(child, outputPipe[0], errorPipe[0], run);
  // Held open until the program has ended: its input pipe stays silent, with neither data nor an
  // end.
  if (inputPipe[1] >= 0) close(inputPipe[1]);
  if (outputFile >= 0) {
    // The child wrote through the same open file, so the shared offset stands after its last byte.
    lseek(outputFile, 0, SEEK_SET);
    run.standardOutput = ReadAll(outputFile);
    close(outputFile);
  }
  if (terminal >= 0) {
    // Without this, the read could wait for as long as some process still held the terminal's
    // other side.
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    run.terminalOutput = ReadAll(terminal);  // ends with EIO once the program is gone
    close(terminal);
  }
  return run;
}

PlainRun RunWithOutputTerminalGone(const std::string& program, const std::vector<std::string>& arguments,
                                   const std::string& term) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int keyboard = -1;
  int keyboardSide = -1;
  int screen = -1;
  int screenSide = -1;
  // Two pairs, so that the screen can go while the keyboard stays. The keyboard becomes the
  // controlling terminal, so losing the screen sends the program no SIGHUP; it learns of it from a
  // write failing with EIO.
  if (openpty(&keyboard, &keyboardSide, nullptr, nullptr, &size) != 0 ||
      openpty(&screen, &screenSide, nullptr, nullptr, &size) != 0) {
    Fail("openpty");
  }
  for (const int descriptor : {keyboard, keyboardSide, screen, screenSide}) fcntl(descriptor, F_SETFD, FD_CLOEXEC);
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) Fail("pipe");
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) Fail("fork");
  if (child == 0) {
    setsid();
    ioctl(keyboardSide, TIOCSCTTY, 0);
    dup2(keyboardSide, STDIN_FILENO);
    dup2(screenSide, STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    setenv("TERM", term.c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(keyboardSide);
  close(screenSide);
  close(errorPipe[1]);
  PlainRun run;
  // The screen's first bytes, then the screen is gone.
  pollfd shown{screen, POLLIN, 0};
  // Waiting for output first means the program has begun to draw when the screen goes. If nothing
  // comes in ten seconds, terminalOutput stays empty.
  if (poll(&shown, 1, 10000) > 0) {
    char bytes[4096];
    const ssize_t count = read(screen, bytes, sizeof bytes);
    if (count > 0) run.terminalOutput.assign(bytes, static_cast<std::size_t>(count));
  }
  close(screen);
  Collect(child, -1, errorPipe[0], run);
  // Closed only after Collect, or the hang-up of the keyboard could end the program instead of the
  // failed write.
  close(keyboard);
  return run;
}

}  // namespace PtyTest
