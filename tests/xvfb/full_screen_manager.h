// A window manager of the least kind for a virtual display, run on a thread
// of the test's own: it maps and places the windows as they ask, and takes
// a window into the full screen and back when it asks as desktops are
// asked (_NET_WM_STATE_FULLSCREEN), so that a switch shows in the window's
// size. Without one the window keeps its size, whatever SDL believes.
#pragma once

#include <atomic>
#include <thread>

namespace XvfbTest {

class FullScreenManager {
 public:
  // On the display DISPLAY names; Ready() once it manages its windows.
  FullScreenManager();
  ~FullScreenManager();
  FullScreenManager(const FullScreenManager&) = delete;
  FullScreenManager& operator=(const FullScreenManager&) = delete;

  bool Ready() const { return ready; }
  // How many times a window has asked to go into the full screen or out.
  int Switches() const { return switches; }

 private:
  void Manage();

  std::atomic<bool> ready{false};
  std::atomic<bool> stopping{false};
  std::atomic<int> switches{0};
  std::thread thread;
};

}  // namespace XvfbTest
