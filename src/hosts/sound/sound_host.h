// The sound host: makes the stand-in PC's speaker heard through SDL's audio.
//
// One clock: the audio callback maps the device's samples onto the monotonic
// clock the game queues its tones by, so the player hears a tone when the
// speaker's queue says it plays, only a few milliseconds late. Without a
// device, or once the device fails, the game goes on unchanged and silent;
// the speaker's queue drains in real time either way, and the console's beep
// goes back to the terminal's bell.
#pragma once

#include <memory>
#include <string>

#include "pc/speaker.h"

namespace Hosts {

struct SoundSettings {
  int sampleRateHz = 48000;  // a device with another rate is used at its own
  // Short buffers keep a tone close to its due time: 256 samples at 48 kHz
  // are 5.3 ms.
  int bufferSamples = 256;
};

class SoundHost {
 public:
  // Opens the default audio device and plays the speaker's tones on it
  // until destroyed. Nothing a sound library prints reaches the terminal.
  // Without a device, a sound server or a working driver the host plays
  // nothing and says why in Description(); it never throws for that.
  explicit SoundHost(Pc::Speaker& speaker, SoundSettings settings = {});
  ~SoundHost();
  SoundHost(const SoundHost&) = delete;
  SoundHost& operator=(const SoundHost&) = delete;

  // Whether a device was opened. Whether it still plays is the speaker's
  // audible, which turns false when the device fails or disappears.
  bool Opened() const { return device != nullptr; }
  // "sound: <driver>, <rate> Hz, <n>-sample buffers", or "no sound: <why>".
  const std::string& Description() const { return description; }
  // How far behind its due time a tone is rendered; the device's own
  // buffering comes on top. 0 without a device.
  double LagSeconds() const;
  int SampleRateHz() const;
  int BufferSamples() const;

  // The clock the samples are mapped to, the one the terminal host's
  // MonotonicSeconds reads: CLOCK_MONOTONIC, in seconds.
  static double ClockSeconds();

 private:
  // The speaker's listener, on the game's thread.
  void Heard(const Pc::Note& note);

  Pc::Speaker& speaker;
  std::string description;
  struct Device;  // SDL's side and what the audio thread renders from
  std::unique_ptr<Device> device;
};

}  // namespace Hosts
