#include <string>

#include "hosts/sdl/sdl_library.h"
#include "hosts/sound/alsa_messages.h"
#include "hosts/sound/audio_output.h"

namespace Hosts {

namespace {

void DiscardLogMessage(void*, int, SDL_LogPriority, const char*) {}

struct Renderer {
  AudioRenderer render = nullptr;
  void* context = nullptr;
};

void FillBuffer(void* renderer, std::uint8_t* stream, int bytes) {
  const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  const Renderer& to = *static_cast<Renderer*>(renderer);
  to.render(to.context, {reinterpret_cast<std::int16_t*>(stream), count});
}

class SdlOutput final : public AudioOutput {
 public:
  ~SdlOutput() override {
    Close();
    ShutDown();
  }

  std::string Start() override {
    sdl = LoadSdl();
    if (!sdl) return SdlLoadFailure();
    HoldSdl();
    held = true;
    // What the libraries say goes to their own hooks, not to standard
    // error, which is the game's screen too; pointing standard error away
    // instead would lose whatever the rest of the program writes there
    // meanwhile.
    DropAlsaMessages();
    sdl->LogGetOutputFunction(&previousLogOutput, &previousLogData);
    sdl->LogSetOutputFunction(DiscardLogMessage, nullptr);
    logReplaced = true;
    // SDL would take SIGINT and SIGTERM for an event queue no one reads.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Zifferon");
    sdl->SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) return sdl->GetError();
    subsystemUp = true;
    return "";
  }

  std::string Open(const AudioFormat& wanted, AudioFormat& obtained, AudioRenderer render, void* context) override {
    renderer = Renderer{render, context};
    SDL_AudioSpec asked{};
    asked.freq = wanted.sampleRateHz;
    asked.format = AUDIO_S16SYS;
    asked.channels = 1;
    asked.samples = static_cast<Uint16>(wanted.bufferSamples);
    asked.callback = FillBuffer;
    asked.userdata = &renderer;
    SDL_AudioSpec got{};
    // Rendering at the device's own rate spares a resampler between the
    // callback and the device, which would bunch the callbacks up.
    id = sdl->OpenAudioDevice(nullptr, 0, &asked, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) return sdl->GetError();
    obtained = AudioFormat{got.freq, got.samples};
    return "";
  }

  // No audio thread calls back until the device is unpaused.
  void Play() override { sdl->PauseAudioDevice(id, 0); }

  // A device that disappears is stopped by SDL.
  bool Playing() const override { return sdl->GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING; }

  void Close() override {
    if (id == 0) return;
    // Waits for the audio thread to end.
    sdl->CloseAudioDevice(id);
    id = 0;
  }

  void ShutDown() override {
    if (!sdl) return;
    if (subsystemUp) {
      sdl->QuitSubSystem(SDL_INIT_AUDIO);
      subsystemUp = false;
    }
    // SDL keeps its hints and the last error until it is quit as a whole,
    // also when its audio never came up: the leak checker would end the
    // program with a report.
    if (held) ReleaseSdl();
    held = false;
    if (logReplaced) sdl->LogSetOutputFunction(previousLogOutput, previousLogData);
    logReplaced = false;
  }

  std::string DriverName() const override { return sdl->GetCurrentAudioDriver(); }

 private:
  const SdlLibrary* sdl = nullptr;
  bool held = false;
  SDL_LogOutputFunction previousLogOutput = nullptr;
  void* previousLogData = nullptr;
  bool logReplaced = false;
  bool subsystemUp = false;
  SDL_AudioDeviceID id = 0;
  Renderer renderer;
};

}  // namespace

std::unique_ptr<AudioOutput> SdlAudioOutput() { return std::make_unique<SdlOutput>(); }

}  // namespace Hosts
