// The sound host: makes the stand-in PC's speaker heard on the system's
// default audio device, through ALSA's library in the terminal and through
// SDL's audio in the window, which has SDL loaded anyway.
//
// One clock: the audio callback maps the device's samples onto the PC's
// monotonic clock (pc/clock.h), the one the game queues its tones by, so the
// player hears a tone when the speaker's queue says it plays, only a few
// milliseconds late. Without a device, or once the device fails, the game
// goes on unchanged and silent; the speaker's queue drains in real time
// either way, and the console's beep goes back to the terminal's bell.
//
// The host never keeps the game waiting for the sound library: a thread of
// its own loads the library once the first tone is queued, brings its audio up (and
// down again at the end), and closes the device while the speaker is quiet, for an open device's audio thread wakes
// every buffer even when it has nothing to play. The next tone opens it again
// and plays whole, the few milliseconds the opening takes late.
#pragma once

#include <memory>
#include <string>

#include "pc/speaker.h"

namespace Hosts {

enum class SoundLibrary {
  Sdl,   // SDL's audio, on whichever driver SDL picks
  Alsa,  // ALSA's library alone: a few hundred kilobytes, where SDL maps dozens of libraries
};

struct SoundSettings {
  SoundLibrary library = SoundLibrary::Sdl;
  int sampleRateHz = 48000;  // a device with another rate is used at its own
  // Short buffers keep a tone close to its due time: 256 samples at 48 kHz
  // are 5.3 ms.
  int bufferSamples = 256;
  // The device is closed once the speaker has been quiet this long. Keys
  // click, so a shorter spell would reopen it for nearly every key, and a
  // longer one would keep the audio thread awake long after the last.
  double quietCloseSeconds = 1.0;
};

class SoundHost {
 public:
  // Returns at once. The first tone queued has the host's thread load the
  // sound library and open the default audio device meanwhile; it plays the
  // speaker's tones on it until the host is destroyed. Until then the
  // library is not loaded.
  // The speaker's audible turns true once the device plays, so that until
  // then the beep is the terminal's bell. Nothing a sound
  // library prints reaches the terminal. Without a device, a sound server or
  // a working driver the host plays nothing and says why in Description();
  // it never throws for that.
  explicit SoundHost(Pc::Speaker& speaker, SoundSettings settings = {});
  ~SoundHost();
  SoundHost(const SoundHost&) = delete;
  SoundHost& operator=(const SoundHost&) = delete;

  // These have the first attempt to open the device made, if no tone has
  // had it made yet, and wait for it to end.
  //
  // Whether it opened one. Whether sound still plays is the speaker's
  // audible, which turns false when the device fails or disappears.
  bool Opened() const;
  // "sound: <driver>, <rate> Hz, <n>-sample buffers", or "no sound: <why>".
  const std::string& Description() const;
  // How far behind its due time a tone is rendered; the device's own
  // buffering comes on top. 0 without a device.
  double LagSeconds() const;
  int SampleRateHz() const;
  int BufferSamples() const;

  // Whether a device is open at this moment: not before the first attempt
  // has opened it, nor while it is closed for a quiet spell.
  bool DeviceOpenNow() const;
  // How many times a device has been opened so far.
  int DeviceOpenings() const;

 private:
  Pc::Speaker& speaker;
  struct Player;  // the host's thread, the library's side and what the audio thread renders from
  std::unique_ptr<Player> player;
};

}  // namespace Hosts
