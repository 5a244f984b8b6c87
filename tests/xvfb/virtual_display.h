// The built program in its window on a virtual X display of its own (Xvfb),
// driven by xdotool and seen through ImageMagick's screenshots.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace XvfbTest {

// Runs a command to its end; its exit status, or -1 if it did not start or
// end normally. Standard output is collected into output when given.
int Run(const std::vector<std::string>& command, std::string* output = nullptr);

// An Xvfb server on a free display, DISPLAY naming it for this process and
// its children while it lives.
class VirtualDisplay {
 public:
  static constexpr int Width = 1600;
  static constexpr int Height = 1200;

  VirtualDisplay();
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool Ready() const { return !name.empty(); }
  const std::string& Name() const { return name; }

  // The whole screen, 8-bit RGB, row by row; empty if the shot failed.
  std::vector<unsigned char> Screenshot() const;
  bool SavePng(const std::string& path) const;

 private:
  pid_t server = -1;
  std::string name;
};

// A program started with arguments on the display, standard input from
// /dev/null, its output kept.
class Program {
 public:
  Program(const std::string& path, const std::vector<std::string>& arguments);
  ~Program();  // killed if still running
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Its exit status once it has ended within the time; nothing otherwise
  // (also when it ended by a signal).
  std::optional<int> WaitForExit(double seconds);
  bool Running();
  pid_t Pid() const { return pid; }
  std::string Output() const;

 private:
  pid_t pid = -1;
  std::string outputPath;
  std::optional<int> waitStatus;
};

// The program's window, once mapped: its X id and where it is on the screen.
struct WindowPlace {
  std::string id;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
std::optional<WindowPlace> WaitForWindow(const std::string& title, double seconds);

// Asks the window to close, as a window manager's close button does.
bool RequestClose(const WindowPlace& window);

}  // namespace XvfbTest
