// What the window host costs a user's machine, measured on a virtual
// display: the time from exec to the first picture, the processor time and
// the wake-ups while it waits (the cursor hidden at the menu, and blinking
// in the name field), and its memory.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/window_layout.h"
#include "process_probe.h"
#include "xvfb/virtual_display.h"

// Last: Xlib defines names such as Status as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int StartRuns = 10;
constexpr double IdleSeconds = 5;
constexpr double StartGoalMs = 100;
constexpr double IdleGoalPercent = 0.5;
// Resident memory at the menu, as a ratio to a plain SDL window's.
constexpr double MemoryGoalRatio = 1.15;

double NowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The voluntary context switches of every thread: how often it woke.
long WakeUps(pid_t pid) {
  return Bench::StatusNumber(pid, "voluntary_ctxt_switches").value_or(0) +
         Bench::StatusNumber(pid, "nonvoluntary_ctxt_switches").value_or(0);
}

// Where the first window's top left corner lands on a display without a
// window manager: centred.
struct Corner {
  int x = 0;
  int y = 0;
};
Corner FirstWindowCorner() {
  const Hosts::WindowSize size = Hosts::FirstWindowSize(
      Hosts::WindowSize{XvfbTest::VirtualDisplay::Width, XvfbTest::VirtualDisplay::Height - 64});
  return Corner{(XvfbTest::VirtualDisplay::Width - size.width) / 2, (XvfbTest::VirtualDisplay::Height - size.height) / 2};
}

// From exec to the first picture on the display: the border band's magenta
// at the window's corner.
double TimeToFirstPictureMs(Display* display) {
  const Corner corner = FirstWindowCorner();
  const Window root = DefaultRootWindow(display);
  const double start = NowSeconds();
  XvfbTest::Program program(ZIFFERON_BINARY, {"--window", "--mute"});
  double shownMs = -1;
  while (NowSeconds() - start < 10) {
    XImage* image = XGetImage(display, root, corner.x + 2, corner.y + 2, 1, 1, AllPlanes, ZPixmap);
    if (image) {
      const unsigned long pixel = XGetPixel(image, 0, 0);
      XDestroyImage(image);
      if (pixel == 0xAA00AA) {
        shownMs = (NowSeconds() - start) * 1000;
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(program.Pid(), SIGTERM);
  program.WaitForExit(5);
  return shownMs;
}

struct Waiting {
  double percent = 0;
  double wakeUpsPerSecond = 0;
};

Waiting MeasureWaiting(pid_t pid) {
  const Bench::ProcessorTime before = Bench::ProcessorTimeOf(pid);
  const long wakeUpsBefore = WakeUps(pid);
  const double start = NowSeconds();
  std::this_thread::sleep_for(std::chrono::duration<double>(IdleSeconds));
  const Bench::ProcessorTime after = Bench::ProcessorTimeOf(pid);
  const double wall = NowSeconds() - start;
  const double used = before.runningKnown && after.runningKnown
                          ? std::max(after.runningSeconds - before.runningSeconds, after.statSeconds - before.statSeconds)
                          : after.statSeconds - before.statSeconds;
  return Waiting{100 * used / wall, static_cast<double>(WakeUps(pid) - wakeUpsBefore) / wall};
}

void Keys(const std::string& window, const std::vector<std::string>& keys) {
  std::vector<std::string> command = {"xdotool", "key", "--window", window};
  command.insert(command.end(), keys.begin(), keys.end());
  XvfbTest::Run(command);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

const char* Verdict(bool met) { return met ? "ok" : "OVER"; }

// A plain SDL window of the size given, resident once it has been shown
// and has settled; -1 if it did not come up.
long FloorWindowRssKb(int width, int height) {
  XvfbTest::Program floor(ZIFFERON_FLOOR_WINDOW_BINARY, {std::to_string(width), std::to_string(height)});
  if (!XvfbTest::WaitForWindow("Floor window", 10)) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const long rssKb = Bench::StatusNumber(floor.Pid(), "VmRSS").value_or(-1);
  kill(floor.Pid(), SIGTERM);
  floor.WaitForExit(5);
  return rssKb;
}

}  // namespace

int main() {
  XvfbTest::VirtualDisplay display;
  if (!display.Ready()) {
    std::fprintf(stderr, "window bench: no virtual display (Xvfb)\n");
    return 1;
  }
  Display* connection = XOpenDisplay(nullptr);
  if (!connection) return 1;

  std::vector<double> starts;
  for (int run = 0; run < StartRuns; ++run) starts.push_back(TimeToFirstPictureMs(connection));
  std::sort(starts.begin(), starts.end());
  XCloseDisplay(connection);

  XvfbTest::Run({"xdotool", "mousemove", "0", "0"});
  XvfbTest::Program program(ZIFFERON_BINARY, {"--window", "--mute"});
  const std::optional<XvfbTest::WindowPlace> window = XvfbTest::WaitForWindow("Zifferon", 10);
  if (!window) {
    std::fprintf(stderr, "window bench: no window: %s\n", program.Output().c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Keys(window->id, {"n"});
  Keys(window->id, {"space"});
  const Waiting atMenu = MeasureWaiting(program.Pid());
  const long menuRssKb = Bench::StatusNumber(program.Pid(), "VmRSS").value_or(-1);
  Keys(window->id, {"Return"});
  Keys(window->id, {"1"});
  const Waiting inField = MeasureWaiting(program.Pid());
  const long peakKb = Bench::StatusNumber(program.Pid(), "VmHWM").value_or(-1);

  std::printf("The window host on a %dx%d virtual display (Xvfb), the program muted\n",
              XvfbTest::VirtualDisplay::Width, XvfbTest::VirtualDisplay::Height);
  std::printf("  exec to the first picture, %d starts:   median %6.1f ms, slowest %6.1f ms  (goal < %.0f ms: %s)\n",
              StartRuns, starts[starts.size() / 2], starts.back(), StartGoalMs, Verdict(starts[starts.size() / 2] < StartGoalMs));
  std::printf("  waiting at the menu (cursor hidden):    %5.2f %% of a core, %5.1f wake-ups/s  (goal < %.1f %%: %s)\n",
              atMenu.percent, atMenu.wakeUpsPerSecond, IdleGoalPercent, Verdict(atMenu.percent < IdleGoalPercent));
  std::printf("  waiting in a name field (cursor blinks): %5.2f %% of a core, %5.1f wake-ups/s\n", inField.percent,
              inField.wakeUpsPerSecond);
  std::printf("  memory: %ld kB resident at the menu, %ld kB at most\n", menuRssKb, peakKb);
  kill(program.Pid(), SIGTERM);
  program.WaitForExit(5);
  const long floorKb = FloorWindowRssKb(window->width, window->height);
  std::printf("  a plain SDL window of the same size (%dx%d): %ld kB resident", window->width, window->height, floorKb);
  if (floorKb > 0 && menuRssKb > 0) {
    const double ratio = static_cast<double>(menuRssKb) / static_cast<double>(floorKb);
    std::printf("; the game's window at the menu %.2fx  (goal <= %.2fx: %s)", ratio, MemoryGoalRatio,
                Verdict(ratio <= MemoryGoalRatio));
  }
  std::printf("\n");
  return 0;
}
