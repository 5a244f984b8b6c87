// What the window host costs a user's machine, measured on a virtual
// display: the time from exec to the first picture, the processor time and
// the wake-ups while it waits (the cursor hidden at the menu, and blinking
// in the name field), its memory against a plain SDL window's
// (zifferon_floor_window_still), and its processor time while the computer
// thinks against a plain SDL window shown 60 times a second (zifferon_floor_window),
// sampled after each turn, so that both see the same machine as its load
// drifts; the ratio is given for the whole and for each third of the turns,
// to show how far one run can be trusted.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "hosts/window/window_layout.h"
#include "process_probe.h"
#include "scratch_state.h"
#include "xvfb/virtual_display.h"

// Last: Xlib defines names such as Status as macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int StartRuns = 10;
constexpr double IdleSeconds = 5;
constexpr double StartGoalMs = 100;
constexpr double IdleGoalPercent = 0.5;
constexpr int ComputerTurns = 30;
constexpr int TurnGroups = 3;
constexpr double ThinkingStartSeconds = 0.1;
constexpr double ShortestThinkingSeconds = 0.3;
constexpr int Guesses = 15;
constexpr double FloorSampleSeconds = 2;
constexpr double TurnFloorGoal = 1.2;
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

// A plain SDL window of the size given, drawn once, resident once it has
// been shown and has settled; -1 if it did not come up.
long FloorWindowRssKb(int width, int height) {
  XvfbTest::Program floor(ZIFFERON_FLOOR_WINDOW_STILL_BINARY, {std::to_string(width), std::to_string(height)});
  if (!XvfbTest::WaitForWindow("Floor window", 10)) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  const long rssKb = Bench::StatusNumber(floor.Pid(), "VmRSS").value_or(-1);
  kill(floor.Pid(), SIGTERM);
  floor.WaitForExit(5);
  return rssKb;
}

double ProcessorSeconds(pid_t pid) {
  const Bench::ProcessorTime time = Bench::ProcessorTimeOf(pid);
  return time.runningKnown ? time.runningSeconds : time.statSeconds;
}

// Until the process has used no processor time for quietSeconds; the time
// of its last use and the processor time by then.
struct Quiet {
  double atSeconds = 0;
  double processorSeconds = 0;
};
Quiet WaitForQuiet(pid_t pid, double quietSeconds) {
  Quiet last{NowSeconds(), ProcessorSeconds(pid)};
  while (NowSeconds() - last.atSeconds < quietSeconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double used = ProcessorSeconds(pid);
    if (used > last.processorSeconds) last = Quiet{NowSeconds(), used};
  }
  return last;
}

// Processor time over a stretch of the clock, summed.
struct Use {
  double seconds = 0;
  double processorSeconds = 0;
  void Add(double wall, double used) {
    seconds += wall;
    processorSeconds += used;
  }
  double Percent() const { return seconds > 0 ? 100 * processorSeconds / seconds : 0; }
};

struct Thinking {
  Use window;  // the turns that thought long enough to count
  int turns = 0;
  // By groups of turns in their order, the window's and the floor's.
  std::vector<Use> windowGroups = std::vector<Use>(TurnGroups);
  std::vector<Use> floorGroups = std::vector<Use>(TurnGroups);
  Use floor;  // all the floor's samples
  std::vector<double> floorPercent;  // each sample of the floor's
  std::vector<double> turnPercent;  // each counted turn's
};

// One player who loses each round with 999, the computer on the same
// number; each computer turn timed from the key that starts it to its last
// use of the processor.
Thinking MeasureThinking(const std::string& window, pid_t pid, const Hosts::WindowSize& size) {
  Keys(window, {"n"});
  Keys(window, {"space"});
  Keys(window, {"Return"});
  Keys(window, {"1"});
  Keys(window, {"A", "Return"});
  Keys(window, {"y"});
  Keys(window, {"y"});
  Thinking thinking;
  for (int turn = 0; turn < ComputerTurns; ++turn) {
    const std::size_t group = static_cast<std::size_t>(turn * TurnGroups / ComputerTurns);
    for (int guess = 0; guess < Guesses; ++guess) {
      XvfbTest::Run({"xdotool", "key", "--window", window, "--delay", "30", "9", "9", "9", "Return"});
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    WaitForQuiet(pid, 0.5);  // at "Press any key..."
    XvfbTest::Run({"xdotool", "key", "--window", window, "space"});
    // The turn's first picture (the computer's column) is no thinking yet:
    // measured from a little after it, to the processor's last use.
    std::this_thread::sleep_for(std::chrono::duration<double>(ThinkingStartSeconds));
    const double start = NowSeconds();
    const double usedBefore = ProcessorSeconds(pid);
    const Quiet end = WaitForQuiet(pid, 0.5);  // at "Another Round?"
    const double thought = end.atSeconds - start;
    const double used = end.processorSeconds - usedBefore;
    if (thought >= ShortestThinkingSeconds) {
      thinking.window.Add(thought, used);
      thinking.windowGroups[group].Add(thought, used);
      thinking.turnPercent.push_back(100 * used / thought);
      ++thinking.turns;
    }
    if (std::getenv("ZIFFERON_BENCH_VERBOSE")) {
      std::fprintf(stderr, "turn %d: %.3f s, %.1f ms\n", turn + 1, thought, 1000 * used);
    }
    {
      XvfbTest::Program floor(ZIFFERON_FLOOR_WINDOW_BINARY, {std::to_string(size.width), std::to_string(size.height)});
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const double floorStart = NowSeconds();
      const double floorBefore = ProcessorSeconds(floor.Pid());
      std::this_thread::sleep_for(std::chrono::duration<double>(FloorSampleSeconds));
      const double wall = NowSeconds() - floorStart;
      const double floorUsed = ProcessorSeconds(floor.Pid()) - floorBefore;
      thinking.floor.Add(wall, floorUsed);
      thinking.floorGroups[group].Add(wall, floorUsed);
      thinking.floorPercent.push_back(100 * floorUsed / wall);
      kill(floor.Pid(), SIGTERM);
      floor.WaitForExit(5);
    }
    Keys(window, {"y"});
  }
  return thinking;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main() {
  const Bench::ScratchStateHome stateHome;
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
  kill(program.Pid(), SIGTERM);
  program.WaitForExit(5);
  const long floorKb = FloorWindowRssKb(window->width, window->height);

  // At the period PC's pace, which the programs of the tests go without.
  setenv("ZIFFERON_FAST", "0", 1);
  XvfbTest::Program thinker(ZIFFERON_BINARY, {"--window", "--mute"});
  unsetenv("ZIFFERON_FAST");
  const std::optional<XvfbTest::WindowPlace> thinkerWindow = XvfbTest::WaitForWindow("Zifferon", 10);
  if (!thinkerWindow) return 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const Thinking thinking = MeasureThinking(thinkerWindow->id, thinker.Pid(),
                                            Hosts::WindowSize{thinkerWindow->width, thinkerWindow->height});
  const double ratio = thinking.floor.Percent() > 0 ? thinking.window.Percent() / thinking.floor.Percent() : 0;
  std::vector<double> floorPercent = thinking.floorPercent;
  std::sort(floorPercent.begin(), floorPercent.end());
  std::vector<double> turnPercent = thinking.turnPercent;
  std::sort(turnPercent.begin(), turnPercent.end());

  std::printf("The window host on a %dx%d virtual display (Xvfb), the program muted\n",
              XvfbTest::VirtualDisplay::Width, XvfbTest::VirtualDisplay::Height);
  std::printf("  exec to the first picture, %d starts:   median %6.1f ms, slowest %6.1f ms  (goal < %.0f ms: %s)\n",
              StartRuns, starts[starts.size() / 2], starts.back(), StartGoalMs, Verdict(starts[starts.size() / 2] < StartGoalMs));
  std::printf("  waiting at the menu (cursor hidden):    %5.2f %% of a core, %5.1f wake-ups/s  (goal < %.1f %%: %s)\n",
              atMenu.percent, atMenu.wakeUpsPerSecond, IdleGoalPercent, Verdict(atMenu.percent < IdleGoalPercent));
  std::printf("  waiting in a name field (cursor blinks): %5.2f %% of a core, %5.1f wake-ups/s\n", inField.percent,
              inField.wakeUpsPerSecond);
  std::printf("  memory: %ld kB resident at the menu, %ld kB at most\n", menuRssKb, peakKb);
  std::printf("  a plain SDL window of the same size (%dx%d): %ld kB resident", window->width, window->height, floorKb);
  if (floorKb > 0 && menuRssKb > 0) {
    const double memoryRatio = static_cast<double>(menuRssKb) / static_cast<double>(floorKb);
    std::printf("; the game's window at the menu %.2fx  (goal <= %.2fx: %s)", memoryRatio, MemoryGoalRatio,
                Verdict(memoryRatio <= MemoryGoalRatio));
  }
  std::printf("\n");
  std::printf("  while the computer thinks, %2d of %d turns (%.1f s): %5.2f %% of a core (turns %.2f-%.2f,\n"
              "    median %.2f); a plain SDL window at 60 frames a second, %zu samples of %.0f s after\n"
              "    the turns: %5.2f %% (%.2f-%.2f, median %.2f): %.2fx  (goal <= %.1fx: %s)\n",
              thinking.turns, ComputerTurns, thinking.window.seconds, thinking.window.Percent(),
              turnPercent.empty() ? 0 : turnPercent.front(), turnPercent.empty() ? 0 : turnPercent.back(),
              Median(turnPercent), floorPercent.size(), FloorSampleSeconds, thinking.floor.Percent(),
              floorPercent.front(), floorPercent.back(), Median(floorPercent), ratio, TurnFloorGoal,
              Verdict(ratio <= TurnFloorGoal));
  std::printf("    by thirds of the turns:");
  for (int group = 0; group < TurnGroups; ++group) {
    const Use& windowPart = thinking.windowGroups[static_cast<std::size_t>(group)];
    const Use& floorPart = thinking.floorGroups[static_cast<std::size_t>(group)];
    std::printf(" %.2fx", floorPart.Percent() > 0 ? windowPart.Percent() / floorPart.Percent() : 0);
  }
  std::printf("\n");
  return 0;
}
