/*
 * Holds the sound device's transition table as pure functions: NextDeviceStep picks the function
 * for the current state, which maps the event to the next state and an action. The caller feeds
 * the action's outcome back as Opened, OpenFailed or Closed, which is how Starting and Reopening
 * reach Open and Closing reaches Closed. Time matters only in Open.
 */
#include "hosts/sound/device_states.h"

namespace Hosts {

namespace {

using enum DeviceState;
using enum DeviceAction;

DeviceStep FromStarting(DeviceEvent event) {
  switch (event) {
    case DeviceEvent::Stop: return {Gone, ShutDown};  // no tone played: the library was never loaded
    case DeviceEvent::Tone:
    // Stays Starting: Open is entered only when the attempt reports Opened.
    case DeviceEvent::Asked: return {Starting, Start};
    case DeviceEvent::Quiet: return {Starting, Wait};
    case DeviceEvent::Opened: return {Open, None};
    case DeviceEvent::OpenFailed: return {Gone, GiveUp};
    case DeviceEvent::Failed:
    case DeviceEvent::Closed: break;
  }
  return {Starting, None};
}

DeviceStep FromOpen(DeviceEvent event, double nowSeconds, double quietCloseSeconds) {
  switch (event) {
    case DeviceEvent::Stop: return {Open, ShutDown};
    case DeviceEvent::Failed: return {Gone, GiveUp};
    case DeviceEvent::Tone:
    case DeviceEvent::Asked:
    case DeviceEvent::Quiet:
      // Each tone queued moves the closing on.
      if (nowSeconds < quietCloseSeconds) return {Open, WaitForQuiet};
      // With quietCloseSeconds at 12.0, a look at 11.9 waits and one at 12.0 closes.
      return {Closing, Close};
    case DeviceEvent::Opened:
    case DeviceEvent::OpenFailed:
    case DeviceEvent::Closed: break;
  }
  return {Open, None};
}

DeviceStep FromClosing(DeviceEvent event) {
  switch (event) {
    case DeviceEvent::Stop: return {Closing, ShutDown};
    case DeviceEvent::Closed: return {Closed, None};
    case DeviceEvent::Failed:
    // Even a new tone does not call the closing off; it is met from Closed, by reopening.
    case DeviceEvent::Tone:
    case DeviceEvent::Asked:
    case DeviceEvent::Quiet: return {Closing, Close};
    case DeviceEvent::Opened:
    case DeviceEvent::OpenFailed: break;
  }
  return {Closing, None};
}

DeviceStep FromClosed(DeviceEvent event) {
  switch (event) {
    case DeviceEvent::Stop: return {Closed, ShutDown};
    case DeviceEvent::Tone: return {Reopening, Reopen};
    // Only a tone is worth opening for again; a question about the first attempt already has its
    // answer.
    case DeviceEvent::Asked:
    case DeviceEvent::Quiet: return {Closed, Wait};
    case DeviceEvent::Failed:
    case DeviceEvent::Opened:
    case DeviceEvent::OpenFailed:
    case DeviceEvent::Closed: break;
  }
  return {Closed, None};
}

DeviceStep FromReopening(DeviceEvent event) {
  switch (event) {
    case DeviceEvent::Stop: return {Reopening, ShutDown};
    case DeviceEvent::Opened: return {Open, None};
    case DeviceEvent::OpenFailed: return {Gone, GiveUp};
    case DeviceEvent::Failed:
    case DeviceEvent::Tone:
    case DeviceEvent::Asked:
    case DeviceEvent::Quiet: return {Reopening, Reopen};
    case DeviceEvent::Closed: break;
  }
  return {Reopening, None};
}

}  // namespace

DeviceStep NextDeviceStep(DeviceState state, DeviceEvent event, double nowSeconds, double quietCloseSeconds) {
  switch (state) {
    case Starting: return FromStarting(event);
    case Open: return FromOpen(event, nowSeconds, quietCloseSeconds);
    case Closing: return FromClosing(event);
    case Closed: return FromClosed(event);
    case Reopening: return FromReopening(event);
    // GiveUp leads here, so the step after it is ShutDown whatever the event.
    case Gone: break;
  }
  // Nothing more to do but let the library go.
  return {Gone, ShutDown};
}

}  // namespace Hosts
