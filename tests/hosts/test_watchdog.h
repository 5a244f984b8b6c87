// For tests that wait on another thread (a window's events, a sound
// device): with a fault there the wait would never end, and the test would
// sit until ctest's own time-out of many minutes. A watchdog ends the test
// program instead, with a message that names the test, once the test has
// run far longer than it ever takes.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace Testing {

class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit) : thread([this, limit] { Watch(limit); }) {}
  ~Watchdog() {
    {
      const std::lock_guard<std::mutex> lock(mutex);
      finished = true;
    }
    finishedChanged.notify_one();
    thread.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void Watch(std::chrono::seconds limit) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::unique_lock<std::mutex> lock(mutex);
    if (finishedChanged.wait_for(lock, limit, [this] { return finished; })) return;
    std::fprintf(stderr, "%s.%s: still running after %lld s, so it waits for something that never comes: failed\n",
                 test != nullptr ? test->test_suite_name() : "?", test != nullptr ? test->name() : "?",
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(1);
  }

  std::mutex mutex;
  std::condition_variable finishedChanged;
  bool finished = false;
  std::thread thread;  // last: it starts once the rest is there
};

}  // namespace Testing
