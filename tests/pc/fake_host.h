// A host of nothing but the primitives, for the tests of the machine's own
// rules: its clock moves only as it sleeps, what arrives during a sleep is
// a test's step, and it counts what it was asked to do.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "pc/host.h"
#include "pc/input_queue.h"
#include "pc/machine.h"

namespace Testing {

// Thrown when the machine sleeps for input and no step is left.
struct StepsSpent {};

class FakeHost final : public Pc::Host {
 public:
  explicit FakeHost(Pc::Machine& owner) : machine(owner) { machine.host = this; }
  ~FakeHost() override { machine.host = nullptr; }
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  // What arrives during the next sleep, put into the queue.
  void Then(std::function<void(Pc::InputQueue&)> step) { steps.push_back(std::move(step)); }

  void Present(Pc::ShowMoment moment) override { presents.push_back({moment, nowSeconds}); }
  void Collect(Pc::InputQueue&) override { ++collects; }
  void Sleep(const Pc::Wake& wake) override {
    sleeps.push_back(wake);
    if (wake.atSeconds >= 0) waits.push_back(wake.atSeconds - nowSeconds);
    if (!steps.empty()) {
      const auto step = steps.front();
      steps.pop_front();
      step(machine.input);
      return;
    }
    const double until = drawsBlink ? wake.EarliestSeconds() : wake.atSeconds;
    if (until < 0) throw StepsSpent{};
    nowSeconds = std::max(nowSeconds, until) + lateSeconds;
  }
  double MonotonicSeconds() override { return nowSeconds; }
  Pc::WallClockTime LocalTime() override { return wallClock; }
  void Bell() override {}
  double FrameSeconds() const override { return frameSeconds; }
  bool DrawsCursorBlink() const override { return drawsBlink; }
  double DeadlineSeconds() override { return deadlineSeconds; }

  struct Shown {
    Pc::ShowMoment moment;
    double atSeconds;
  };
  std::vector<Shown> presents;
  std::vector<Pc::Wake> sleeps;
  std::vector<double> waits;  // how long each timed sleep was asked to last
  int collects = 0;
  double nowSeconds = 50;
  double lateSeconds = 0;  // how late each timed sleep ends
  double frameSeconds = 1.0 / 60;
  bool drawsBlink = false;
  double deadlineSeconds = -1;
  Pc::WallClockTime wallClock;

 private:
  Pc::Machine& machine;
  std::deque<std::function<void(Pc::InputQueue&)>> steps;
};

}  // namespace Testing
