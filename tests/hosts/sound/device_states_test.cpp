// The sound device's states: every state with every event, before and at
// the moment an open device is to close for quiet.
#include "hosts/sound/device_states.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Hosts::DeviceAction;
using Hosts::DeviceEvent;
using Hosts::DeviceState;
using Hosts::DeviceStep;
using Hosts::NextDeviceStep;

// The Name overloads turn enumerators into text for failure messages; the argument's type picks
// the overload. None has a default case, so a compiler's switch warning can point out an
// enumerator that lacks a name. The "?" is returned just for a value that no case matches.
const char* Name(DeviceState state) {
  switch (state) {
    case DeviceState::Starting: return "Starting";
    case DeviceState::Open: return "Open";
    case DeviceState::Closing: return "Closing";
    case DeviceState::Closed: return "Closed";
    case DeviceState::Reopening: return "Reopening";
    case DeviceState::Gone: return "Gone";
  }
  return "?";
}

const char* Name(DeviceEvent event) {
  switch (event) {
    case DeviceEvent::Stop: return "Stop";
    case DeviceEvent::Failed: return "Failed";
    case DeviceEvent::Tone: return "Tone";
    case DeviceEvent::Asked: return "Asked";
    case DeviceEvent::Quiet: return "Quiet";
    case DeviceEvent::Opened: return "Opened";
    case DeviceEvent::OpenFailed: return "OpenFailed";
    case DeviceEvent::Closed: return "Closed";
  }
  return "?";
}

const char* Name(DeviceAction action) {
  switch (action) {
    case DeviceAction::None: return "None";
    case DeviceAction::Wait: return "Wait";
    case DeviceAction::WaitForQuiet: return "WaitForQuiet";
    case DeviceAction::Start: return "Start";
    case DeviceAction::Reopen: return "Reopen";
    case DeviceAction::Close: return "Close";
    case DeviceAction::GiveUp: return "GiveUp";
    case DeviceAction::ShutDown: return "ShutDown";
  }
  return "?";
}

// Gives a step as its state and then its action, such as "(Open, WaitForQuiet)", so that a failed
// comparison shows names instead of raw values.
std::string Describe(const DeviceStep& step) {
  return std::string("(") + Name(step.state) + ", " + Name(step.action) + ")";
}

// These two lists are kept by hand and drive the completeness check below. A new state or event
// must be added here as well as to the table, or the check will not miss its rows.
constexpr DeviceState AllStates[] = {DeviceState::Starting, DeviceState::Open,      DeviceState::Closing,
                                     DeviceState::Closed,   DeviceState::Reopening, DeviceState::Gone};
constexpr DeviceEvent AllEvents[] = {DeviceEvent::Stop,  DeviceEvent::Failed, DeviceEvent::Tone,
                                     DeviceEvent::Asked, DeviceEvent::Quiet,  DeviceEvent::Opened,
                                     DeviceEvent::OpenFailed, DeviceEvent::Closed};

// Checks first that the table is complete and then what NextDeviceStep returns for each row. Rows
// are independent: each call gets its starting state from the row, so their order does not matter
// and one failure does not disturb the next row.
TEST(DeviceStates, FullTransitionMatrix) {
  using enum DeviceState;
  using enum DeviceAction;
  // One state and event with two expected steps, since the answer may depend on how long the
  // speaker has been quiet. The two differ only for Open with Tone, Asked or Quiet; elsewhere the
  // same step is written twice to show that the quiet time has no effect.
  struct Case {
    DeviceState from;
    DeviceEvent event;
    DeviceStep beforeClose;  // while the speaker has not been quiet long enough
    DeviceStep atClose;      // once it has
  };
  // Events keep their full names because Closed is both a state and an event, and bringing in both
  // enums would clash. A device's life can be followed through the rows: Starting with Tone gives
  // Start, Opened leads to Open, Quiet at the limit gives Closing and Close, Closed leads to
  // Closed, and the next Tone gives Reopening and Reopen.
  const Case cases[] = {
      // No SDL until a tone is due or someone asks.
      {Starting, DeviceEvent::Stop, {Gone, ShutDown}, {Gone, ShutDown}},
      {Starting, DeviceEvent::Failed, {Starting, None}, {Starting, None}},
      {Starting, DeviceEvent::Tone, {Starting, Start}, {Starting, Start}},
      {Starting, DeviceEvent::Asked, {Starting, Start}, {Starting, Start}},
      {Starting, DeviceEvent::Quiet, {Starting, Wait}, {Starting, Wait}},
      {Starting, DeviceEvent::Opened, {Open, None}, {Open, None}},
      {Starting, DeviceEvent::OpenFailed, {Gone, GiveUp}, {Gone, GiveUp}},
      {Starting, DeviceEvent::Closed, {Starting, None}, {Starting, None}},

      // Open until quiet; a question changes nothing once the device is up.
      {Open, DeviceEvent::Stop, {Open, ShutDown}, {Open, ShutDown}},
      {Open, DeviceEvent::Failed, {Gone, GiveUp}, {Gone, GiveUp}},
      {Open, DeviceEvent::Tone, {Open, WaitForQuiet}, {Closing, Close}},
      {Open, DeviceEvent::Asked, {Open, WaitForQuiet}, {Closing, Close}},
      {Open, DeviceEvent::Quiet, {Open, WaitForQuiet}, {Closing, Close}},
      {Open, DeviceEvent::Opened, {Open, None}, {Open, None}},
      {Open, DeviceEvent::OpenFailed, {Open, None}, {Open, None}},
      {Open, DeviceEvent::Closed, {Open, None}, {Open, None}},

      // Closing lasts as long as the close; looked at, it closes.
      {Closing, DeviceEvent::Stop, {Closing, ShutDown}, {Closing, ShutDown}},
      {Closing, DeviceEvent::Failed, {Closing, Close}, {Closing, Close}},
      {Closing, DeviceEvent::Tone, {Closing, Close}, {Closing, Close}},
      {Closing, DeviceEvent::Asked, {Closing, Close}, {Closing, Close}},
      {Closing, DeviceEvent::Quiet, {Closing, Close}, {Closing, Close}},
      {Closing, DeviceEvent::Opened, {Closing, None}, {Closing, None}},
      {Closing, DeviceEvent::OpenFailed, {Closing, None}, {Closing, None}},
      {Closing, DeviceEvent::Closed, {Closed, None}, {Closed, None}},

      // Closed: only a tone opens it again.
      {Closed, DeviceEvent::Stop, {Closed, ShutDown}, {Closed, ShutDown}},
      {Closed, DeviceEvent::Failed, {Closed, None}, {Closed, None}},
      {Closed, DeviceEvent::Tone, {Reopening, Reopen}, {Reopening, Reopen}},
      {Closed, DeviceEvent::Asked, {Closed, Wait}, {Closed, Wait}},
      {Closed, DeviceEvent::Quiet, {Closed, Wait}, {Closed, Wait}},
      {Closed, DeviceEvent::Opened, {Closed, None}, {Closed, None}},
      {Closed, DeviceEvent::OpenFailed, {Closed, None}, {Closed, None}},
      {Closed, DeviceEvent::Closed, {Closed, None}, {Closed, None}},

      // Reopening lasts as long as the opening; looked at, it opens.
      {Reopening, DeviceEvent::Stop, {Reopening, ShutDown}, {Reopening, ShutDown}},
      {Reopening, DeviceEvent::Failed, {Reopening, Reopen}, {Reopening, Reopen}},
      {Reopening, DeviceEvent::Tone, {Reopening, Reopen}, {Reopening, Reopen}},
      {Reopening, DeviceEvent::Asked, {Reopening, Reopen}, {Reopening, Reopen}},
      {Reopening, DeviceEvent::Quiet, {Reopening, Reopen}, {Reopening, Reopen}},
      {Reopening, DeviceEvent::Opened, {Open, None}, {Open, None}},
      {Reopening, DeviceEvent::OpenFailed, {Gone, GiveUp}, {Gone, GiveUp}},
      {Reopening, DeviceEvent::Closed, {Reopening, None}, {Reopening, None}},

      // Gone for good: SDL is let go whatever comes.
      {Gone, DeviceEvent::Stop, {Gone, ShutDown}, {Gone, ShutDown}},
      {Gone, DeviceEvent::Failed, {Gone, ShutDown}, {Gone, ShutDown}},
      {Gone, DeviceEvent::Tone, {Gone, ShutDown}, {Gone, ShutDown}},
      {Gone, DeviceEvent::Asked, {Gone, ShutDown}, {Gone, ShutDown}},
      {Gone, DeviceEvent::Quiet, {Gone, ShutDown}, {Gone, ShutDown}},
      {Gone, DeviceEvent::Opened, {Gone, ShutDown}, {Gone, ShutDown}},
      {Gone, DeviceEvent::OpenFailed, {Gone, ShutDown}, {Gone, ShutDown}},
      {Gone, DeviceEvent::Closed, {Gone, ShutDown}, {Gone, ShutDown}},
  };

  // Every state meets every event, once.
  for (const DeviceState state : AllStates) {
    for (const DeviceEvent event : AllEvents) {
      // Six states with eight events need 48 rows. A forgotten row leaves the count at 0 and a
      // repeated one makes it 2, and both fail with the pair named.
      int found = 0;
      // The whole condition is evaluated before it is added, so a matching row counts as 1 and any
      // other as 0.
      for (const Case& c : cases) found += c.from == state && c.event == event;
      EXPECT_EQ(found, 1) << Name(state) << " with " << Name(event) << " is in the table " << found << " times";
    }
  }

  // The limit is an arbitrary round figure, passed as the last argument; only the quiet time's
  // relation to it matters here.
  constexpr double CloseSeconds = 100;
  for (const Case& c : cases) {
    // With 99.999 seconds of quiet against a limit of 100, an Open device must still answer Quiet
    // with WaitForQuiet.
    const DeviceStep before = NextDeviceStep(c.from, c.event, CloseSeconds - 0.001, CloseSeconds);
    // Quiet time equal to the limit is already enough: the same Open device now moves to Closing
    // with Close. Testing both sides of the boundary pins down that the limit is inclusive.
    const DeviceStep at = NextDeviceStep(c.from, c.event, CloseSeconds, CloseSeconds);
    EXPECT_EQ(before, c.beforeClose) << Name(c.from) << " with " << Name(c.event) << " before the close: "
                                     << Describe(before) << ", expected " << Describe(c.beforeClose);
    // Checked apart from the step before the limit, so one run reports both when a row is wrong on
    // both sides.
    EXPECT_EQ(at, c.atClose) << Name(c.from) << " with " << Name(c.event) << " at the close: " << Describe(at)
                             << ", expected " << Describe(c.atClose);
  }
}

}  // namespace
