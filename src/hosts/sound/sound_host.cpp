#include "hosts/sound/sound_host.h"

#include <SDL.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "hosts/sound/note_log.h"
#include "hosts/sound/quiet_stderr.h"
#include "hosts/sound/sample_clock.h"
#include "hosts/sound/speaker_synth.h"

namespace Hosts {

namespace {

// Time the audio callback may be late on its own cadence before a buffer
// would reach past the moment it is rendered for.
constexpr double CallbackJitterSeconds = 0.002;
// A device that has not asked for samples for this long is taken for dead.
constexpr double StalledSeconds = 0.5;

void DiscardLogMessage(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

struct SoundHost::Device {
  explicit Device(Pc::Speaker& speakerToPlay) : speaker(speakerToPlay) {}
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Brings up SDL's audio and opens the default device, paused. Returns why
  // not, or "" when it is open.
  std::string Open(const SoundSettings& settings);
  // Whether the device still plays, asked on the game's thread.
  bool Working(double nowSeconds) const;

  static void FillBuffer(void* device, std::uint8_t* stream, int bytes);
  void Render(std::span<std::int16_t> samples);

  Pc::Speaker& speaker;
  SDL_LogOutputFunction previousLogOutput = nullptr;
  void* previousLogData = nullptr;
  bool logReplaced = false;
  bool subsystemUp = false;
  SDL_AudioDeviceID id = 0;
  double sampleRateHz = 0;
  int bufferSamples = 0;
  double lagSeconds = 0;
  std::atomic<double> lastCallbackSeconds{0};

  // Tones handed over from the game's thread.
  std::mutex inboxMutex;
  std::vector<Pc::Note> inbox;

  // The audio thread's own.
  std::optional<SampleClock> clock;
  NoteLog log;
  std::vector<Pc::Note> taken;
};

std::string SoundHost::Device::Open(const SoundSettings& settings) {
  SDL_LogGetOutputFunction(&previousLogOutput, &previousLogData);
  SDL_LogSetOutputFunction(DiscardLogMessage, nullptr);
  logReplaced = true;
  // SDL would take SIGINT and SIGTERM for an event queue no one reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Zifferon");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game");

  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
  subsystemUp = true;

  SDL_AudioSpec wanted{};
  wanted.freq = settings.sampleRateHz;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(settings.bufferSamples);
  wanted.callback = FillBuffer;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // Rendering at the device's own rate spares a resampler between the
  // callback and the device, which would bunch the callbacks up.
  id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (id == 0) return SDL_GetError();

  sampleRateHz = obtained.freq;
  bufferSamples = obtained.samples;
  lagSeconds = bufferSamples / sampleRateHz + CallbackJitterSeconds;
  clock.emplace(sampleRateHz, lagSeconds);
  lastCallbackSeconds = ClockSeconds();
  return "";
}

SoundHost::Device::~Device() {
  if (id != 0) {
    const QuietStderr quiet;
    SDL_CloseAudioDevice(id);
  }
  if (subsystemUp) {
    const QuietStderr quiet;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (logReplaced) SDL_LogSetOutputFunction(previousLogOutput, previousLogData);
}

bool SoundHost::Device::Working(double nowSeconds) const {
  // A device that disappears is stopped by SDL; one whose sound server hangs
  // just stops asking for samples.
  return SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING && nowSeconds - lastCallbackSeconds < StalledSeconds;
}

void SoundHost::Device::FillBuffer(void* device, std::uint8_t* stream, int bytes) {
  const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
  static_cast<Device*>(device)->Render({reinterpret_cast<std::int16_t*>(stream), count});
}

void SoundHost::Device::Render(std::span<std::int16_t> samples) {
  const double nowSeconds = ClockSeconds();
  lastCallbackSeconds = nowSeconds;
  {
    const std::lock_guard lock(inboxMutex);
    taken.swap(inbox);
  }
  log.Add(taken);
  taken.clear();
  // The schedule as well, in case someone else has taken the listener.
  log.Add(speaker.Schedule(nowSeconds - lagSeconds));

  const int count = static_cast<int>(samples.size());
  const double startSeconds = clock->NextBuffer(nowSeconds, count, log.Notes());
  RenderNotes(log.Notes(), startSeconds, sampleRateHz, samples);
  log.ForgetBefore(startSeconds + count / sampleRateHz);
}

SoundHost::SoundHost(Pc::Speaker& speakerToPlay, SoundSettings settings) : speaker(speakerToPlay) {
  auto opened = std::make_unique<Device>(speaker);
  const std::string whyNot = opened->Open(settings);
  if (!whyNot.empty()) {
    description = "no sound: " + whyNot;
    return;
  }
  device = std::move(opened);
  description = std::string("sound: ") + SDL_GetCurrentAudioDriver() + ", " +
                std::to_string(SampleRateHz()) + " Hz, " + std::to_string(BufferSamples()) + "-sample buffers";
  speaker.SetListener([this](const Pc::Note& note) { Heard(note); });
  speaker.audible = true;
  SDL_PauseAudioDevice(device->id, 0);
}

SoundHost::~SoundHost() {
  if (!device) return;
  speaker.SetListener(nullptr);
  speaker.audible = false;
  device.reset();
}

void SoundHost::Heard(const Pc::Note& note) {
  {
    const std::lock_guard lock(device->inboxMutex);
    device->inbox.push_back(note);
  }
  if (speaker.audible && !device->Working(ClockSeconds())) speaker.audible = false;
}

double SoundHost::LagSeconds() const { return device ? device->lagSeconds : 0; }
int SoundHost::SampleRateHz() const { return device ? static_cast<int>(device->sampleRateHz) : 0; }
int SoundHost::BufferSamples() const { return device ? device->bufferSamples : 0; }

double SoundHost::ClockSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace Hosts
