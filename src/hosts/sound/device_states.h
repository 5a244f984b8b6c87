// The sound host's audio device through its life, as the host's thread sees
// it: what it does next, from the state the device is in, what the thread
// has just learnt and the time. The thread only carries the actions out
// (sound_host.cpp); the decisions are here, with no clock and no sound library.
//
// The device opens with the first tone (or when someone asks about it),
// closes once the speaker has been quiet for a while, and opens again for
// the next tone. Once it cannot be opened, or stops playing, it is gone:
// the tones go unheard and the library is taken down.
#pragma once

namespace Hosts {

enum class DeviceState {
  Starting,   // no attempt made yet, or the first under way
  Open,
  Closing,    // for a quiet spell; the callback takes no more tones
  Closed,     // for a quiet spell; the next tone opens it again
  Reopening,
  Gone,       // none opened, or the device failed: the tones go unheard
};

enum class DeviceEvent {
  // What the thread finds when it looks, the first that holds:
  Stop,        // the host is going
  Failed,      // the open device has stopped playing (gone, or its server hangs)
  Tone,        // a tone waits to be played
  Asked,       // someone waits for the first attempt, before any tone
  Quiet,       // none of these
  // What an action of the thread's has come to:
  Opened,
  OpenFailed,
  Closed,
};

enum class DeviceAction {
  None,         // look again
  Wait,         // until woken: a tone, a question or the stop
  WaitForQuiet, // until the speaker has been quiet long enough, or woken earlier
  Start,        // load the library, bring its audio up and open the device: the first attempt
  Reopen,
  Close,
  GiveUp,       // the speaker is heard no more; the tones waiting are dropped
  ShutDown,     // close whatever is open, take the library down, and end
};

struct DeviceStep {
  DeviceState state = DeviceState::Starting;
  DeviceAction action = DeviceAction::None;
  bool operator==(const DeviceStep&) const = default;
};

// From the device's state and what the thread learnt at nowSeconds; an open
// device closes at quietCloseSeconds. Events that cannot come in a state
// change nothing, but a state that lasts only while an action runs has that
// action done again rather than none, so that looking never spins.
DeviceStep NextDeviceStep(DeviceState state, DeviceEvent event, double nowSeconds, double quietCloseSeconds);

}  // namespace Hosts
