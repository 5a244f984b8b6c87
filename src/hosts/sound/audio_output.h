// The way from the sound host to the system's default audio device, through
// one sound library: SDL's audio, for the window, which has SDL loaded
// anyway, or ALSA's own library, which a game in the terminal loads alone.
// Either renders the device's buffers by calling the host back on a thread
// of its own; the host's thread makes every other call.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Hosts {

// Mono 16-bit samples at a rate, rendered so many at a time.
struct AudioFormat {
  int sampleRateHz = 0;
  int bufferSamples = 0;
};

// Renders the next buffer of samples into samples, which it fills whole.
using AudioRenderer = void (*)(void* context, std::span<std::int16_t> samples);

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Loads the library and brings its audio up. Returns why not, or "".
  virtual std::string Start() = 0;
  // Opens the default device as near the wanted format as it plays, and
  // says what it took; nothing is rendered until Play. Returns why not, or "".
  virtual std::string Open(const AudioFormat& wanted, AudioFormat& obtained, AudioRenderer render,
                           void* context) = 0;
  // Has the open device call render from now on.
  virtual void Play() = 0;
  // Whether the open device still plays, as far as the library tells; a
  // device that stops asking for samples is the host's to notice.
  virtual bool Playing() const = 0;
  // Closes the open device, if one is, once its last render has returned.
  virtual void Close() = 0;
  // Takes the library's audio down, whatever Start brought up.
  virtual void ShutDown() = 0;
  // The driver playing, as the library names it.
  virtual std::string DriverName() const = 0;
};

// SDL's audio, on whichever driver SDL chooses.
std::unique_ptr<AudioOutput> SdlAudioOutput();
// ALSA's library on its default device, which on a desktop is the sound
// server's own plugin.
std::unique_ptr<AudioOutput> AlsaAudioOutput();

}  // namespace Hosts
