/*
 * Starts a virtual X server and the programs to be tested on it, and drives and watches their
 * windows through command-line tools and Xlib. VirtualDisplay comes first, since it puts the
 * server's name into DISPLAY, which the later children inherit and XOpenDisplay reads. Run serves
 * the short commands and waits for them; Program keeps a longer-lived child whose output goes to a
 * file. Changes to the environment are process-wide, so they also reach children started
 * afterwards.
 */
#include "xvfb/virtual_display.h"

#include "support/private_state_home.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace XvfbTest {

namespace {

// The pointers lead into command's own strings, so command must outlive the result and stay
// unchanged. The null ends the list, as the spawn calls require.
std::vector<char*> Arguments(const std::vector<std::string>& command) {
  std::vector<char*> arguments;
  for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  return arguments;
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string TemporaryPath(const std::string& stem) {
  const char* directory = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. The process id and the time in microseconds keep the names of
  // parallel and successive runs apart.
  return std::string(directory && *directory ? directory : "/tmp") + "/zifferon_" + stem + "_" +
         std::to_string(getpid()) + "_" + std::to_string(static_cast<long long>(Now() * 1e6));
}

}  // namespace

int Run(const std::vector<std::string>& command, std::string* output) {
  int pipeFds[2] = {-1, -1};
  // Both ends close in the child when it starts its program; the copy made by dup2 lacks the flag,
  // so only its standard output stays open.
  if (output && pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (output) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  pid_t child = -1;
  std::vector<char*> arguments = Arguments(command);
  const int failed = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (output) {
    // read reports the end only when no writer is left, so this process's own writing end must go
    // first.
    close(pipeFds[1]);
    char buffer[4096];
    ssize_t got = 0;
    while (!failed && (got = read(pipeFds[0], buffer, sizeof buffer)) > 0) output->append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
  }
  if (failed) return -1;
  int status = 0;
  // The output is read to its end before this wait; a child that fills the pipe would otherwise
  // block while its parent waits for it. An end by a signal gives -1.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

VirtualDisplay::VirtualDisplay() {
  int pipeFds[2] = {-1, -1};
  // Without close-on-exec here: Xvfb must inherit the writing end, whose number it gets as
  // -displayfd's argument.
  if (pipe(pipeFds) != 0) return;
  const std::vector<std::string> command = {"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0",
                                            std::to_string(Width) + "x" + std::to_string(Height) + "x24",
                                            "-nolisten", "tcp", "-noreset"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> arguments = Arguments(command);
  const int failed = posix_spawnp(&server, "Xvfb", &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy closed, an Xvfb that ends early shows as the end of the pipe, and the loop
  // below need not wait its 20 seconds out.
  close(pipeFds[1]);
  if (failed) {
    server = -1;
    close(pipeFds[0]);
    return;
  }
  // Xvfb writes its display's number once it takes connections.
  std::string number;
  pollfd watched{pipeFds[0], POLLIN, 0};
  const double giveUpAt = Now() + 20;
  // The number may come in pieces and is whole only with its line end: "99\n" makes the name
  // ":99".
  while (number.find('\n') == std::string::npos && Now() < giveUpAt) {
    if (poll(&watched, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeFds[0]);
  // The name stays empty, so Ready() is false; server keeps its id, and the destructor still stops
  // the process.
  if (number.find('\n') == std::string::npos) return;
  name = ":" + number.substr(0, number.find('\n'));
  setenv("DISPLAY", name.c_str(), 1);
  // A program that finds a Wayland desktop could open its window there and not on this display.
  unsetenv("WAYLAND_DISPLAY");
}

VirtualDisplay::~VirtualDisplay() {
  if (server > 0) {
    kill(server, SIGTERM);
    // Collects the ended server, which would otherwise remain as a zombie.
    waitpid(server, nullptr, 0);
  }
  unsetenv("DISPLAY");
}

std::vector<unsigned char> VirtualDisplay::Screenshot() const {
  const std::string path = TemporaryPath("shot") + ".rgb";
  std::vector<unsigned char> pixels;
  if (Run({"import", "-window", "root", "-depth", "8", "rgb:" + path}) == 0) {
    std::ifstream in(path, std::ios::binary);
    pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  unlink(path.c_str());
  // The rgb: format is bare samples without a header, so a whole shot has exactly 1600 * 1200 * 3
  // = 5760000 bytes; any other size counts as failed.
  if (pixels.size() != static_cast<std::size_t>(Width) * Height * 3) pixels.clear();
  return pixels;
}

bool VirtualDisplay::SavePng(const std::string& path) const {
  return Run({"import", "-window", "root", path}) == 0;
}

Program::Program(const std::string& path, const std::vector<std::string>& arguments) {
  outputPath = TemporaryPath("output");
  std::vector<std::string> command = {path};
  command.insert(command.end(), arguments.begin(), arguments.end());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Follows the open above, as the actions run in order. Both streams share one file position, so
  // neither writes over the other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  std::vector<char*> argv = Arguments(command);
  // The game without its period pace: the computer's turns take no time.
  setenv("ZIFFERON_FAST", "1", 0);
  // A state folder of its own, unless the test chose one.
  const bool ownState = Testing::PrivateStateHome::Unchosen();
  // The child takes its environment when spawned, so the variable needs the fresh folder only for
  // that moment; afterwards this process has its usual one again.
  if (ownState) setenv("XDG_STATE_HOME", Testing::privateStateHome.FreshFolder().c_str(), 1);
  if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  if (ownState) setenv("XDG_STATE_HOME", Testing::privateStateHome.Folder().c_str(), 1);
  posix_spawn_file_actions_destroy(&actions);
}

Program::~Program() {
  // Running() collects a child that has ended, so the signal goes only to one not yet waited for.
  if (Running()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  unlink(outputPath.c_str());
}

bool Program::Running() {
  // A child can be waited for once only, and its id may then be used again; the kept status stands
  // in for any later question.
  if (pid <= 0 || waitStatus) return false;
  int status = 0;
  if (waitpid(pid, &status, WNOHANG) == pid) {
    waitStatus = status;
    return false;
  }
  return true;
}

std::optional<int> Program::WaitForExit(double seconds) {
  // The loop's calls to Running() are what fill waitStatus. Running() is asked before the clock,
  // so even a time of 0 looks once.
  const double giveUpAt = Now() + seconds;
  while (Running() && Now() < giveUpAt) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!waitStatus || !WIFEXITED(*waitStatus)) return std::nullopt;
  return WEXITSTATUS(*waitStatus);
}

std::string Program::Output() const {
  // Read afresh at each call, so while the program runs this is what it has written so far.
  std::ifstream in(outputPath);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<WindowPlace> WaitForWindow(const std::string& title, double seconds) {
  const double giveUpAt = Now() + seconds;
  while (Now() < giveUpAt) {
    std::string ids;
    // The title goes into a regular expression, tied to both ends so that longer titles do not
    // match; special characters in it would act as a pattern.
    Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, &ids);
    std::istringstream idStream(ids);
    WindowPlace place;
    // Only the first id found is used; with none, the search is repeated after the pause.
    if (idStream >> place.id) {
      std::string shell;
      Run({"xdotool", "getwindowgeometry", "--shell", place.id}, &shell);
      std::istringstream lines(shell);
      std::string line;
      while (std::getline(lines, line)) {
        // Reads the number behind the key: "WIDTH=640" is read from its seventh character on and
        // gives 640.
        const auto value = [&](const char* key) { return std::atoi(line.c_str() + std::char_traits<char>::length(key)); };
        if (line.rfind("X=", 0) == 0) place.x = value("X=");
        if (line.rfind("Y=", 0) == 0) place.y = value("Y=");
        if (line.rfind("WIDTH=", 0) == 0) place.width = value("WIDTH=");
        if (line.rfind("HEIGHT=", 0) == 0) place.height = value("HEIGHT=");
      }
      // Both sizes stay 0 if the window went away between the two commands, and the search starts
      // again.
      if (place.width > 0 && place.height > 0) return place;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::nullopt;
}

bool RequestClose(const WindowPlace& window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  // xdotool prints window ids in decimal.
  const auto id = static_cast<Window>(std::strtoul(window.id.c_str(), nullptr, 10));
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = id;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window. True means that
  // it was sent, not that the program has closed; WaitForExit tells that.
  const bool sent = XSendEvent(display, id, False, NoEventMask, &event) != 0;
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

}  // namespace XvfbTest
