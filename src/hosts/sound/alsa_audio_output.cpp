#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/sound/alsa_messages.h"
#include "hosts/sound/audio_output.h"
#include "pc/clock.h"

// The calls made, each as X(name) for snd_name, typed by ALSA's own
// declaration.
#define ZIFFERON_ALSA_CALLS(X)       \
  X(strerror)                        \
  X(pcm_open)                        \
  X(pcm_close)                       \
  X(pcm_hw_params_malloc)            \
  X(pcm_hw_params_free)              \
  X(pcm_hw_params_any)               \
  X(pcm_hw_params_set_access)        \
  X(pcm_hw_params_set_format)        \
  X(pcm_hw_params_set_channels)      \
  X(pcm_hw_params_set_rate_near)     \
  X(pcm_hw_params_set_period_size_near) \
  X(pcm_hw_params_set_buffer_size_near) \
  X(pcm_hw_params_get_period_size)   \
  X(pcm_hw_params_get_buffer_size)   \
  X(pcm_hw_params)                   \
  X(pcm_avail_update)                \
  X(pcm_wait)                        \
  X(pcm_writei)                      \
  X(pcm_recover)                     \
  X(pcm_drop)

namespace Hosts {

namespace {

// Buffers rendered ahead of the device: four make a sound server's plugin
// as safe from running dry as SDL's double buffer does its driver.
constexpr int BuffersAhead = 4;
// How long a wait for the device's room lasts before the thread looks
// again whether it is to end.
constexpr int RoomWaitMs = 50;

struct AlsaLibrary {
#define ZIFFERON_ALSA_DECLARE(name) decltype(&::snd_##name) name = nullptr;
  ZIFFERON_ALSA_CALLS(ZIFFERON_ALSA_DECLARE)
#undef ZIFFERON_ALSA_DECLARE
};

struct AlsaLoad {
  std::optional<AlsaLibrary> library;
  std::string failure;
};

// Loaded the first time a tone is due, once for the whole program, and
// never unloaded: a sound server's plugin may leave threads of its own.
const AlsaLoad& LoadAlsa() {
  static const AlsaLoad loaded = [] {
    AlsaLoad load;
    void* handle = dlopen(ZIFFERON_ALSA_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* error = dlerror();
      load.failure = error ? error : "cannot load " ZIFFERON_ALSA_SONAME;
      return load;
    }
    AlsaLibrary library;
#define ZIFFERON_ALSA_LOOK_UP(name)                                                     \
  library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, "snd_" #name)); \
  if (!library.name) {                                                                  \
    load.failure = ZIFFERON_ALSA_SONAME " has no snd_" #name;                           \
    return load;                                                                        \
  }
    ZIFFERON_ALSA_CALLS(ZIFFERON_ALSA_LOOK_UP)
#undef ZIFFERON_ALSA_LOOK_UP
    load.library = library;
    return load;
  }();
  return loaded;
}

class AlsaOutput final : public AudioOutput {
 public:
  ~AlsaOutput() override { Close(); }

  std::string Start() override {
    const AlsaLoad& loaded = LoadAlsa();
    if (!loaded.library) return loaded.failure;
    alsa = &*loaded.library;
    // ALSA complains at length on standard error, which is the game's
    // screen, where no device opens.
    DropAlsaMessages();
    return "";
  }

  std::string Open(const AudioFormat& wanted, AudioFormat& obtained, AudioRenderer render, void* context) override {
    renderer = render;
    renderContext = context;
    // Not blocking: a device another program holds is refused at once
    // rather than waited for, and no write ever waits for room.
    int error = alsa->pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (error < 0) {
      pcm = nullptr;
      return std::string("cannot open the default device: ") + alsa->strerror(error);
    }
    unsigned int rateHz = static_cast<unsigned int>(wanted.sampleRateHz);
    snd_pcm_uframes_t periodFrames = static_cast<snd_pcm_uframes_t>(wanted.bufferSamples);
    snd_pcm_uframes_t wholeFrames = periodFrames * BuffersAhead;
    snd_pcm_hw_params_t* params = nullptr;
    error = alsa->pcm_hw_params_malloc(&params);
    // The device's own rate, if it has no other: the library resamples
    // where the device cannot take it.
    if (error >= 0) error = alsa->pcm_hw_params_any(pcm, params);
    if (error >= 0) error = alsa->pcm_hw_params_set_access(pcm, params, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (error >= 0) error = alsa->pcm_hw_params_set_format(pcm, params, SND_PCM_FORMAT_S16);
    if (error >= 0) error = alsa->pcm_hw_params_set_channels(pcm, params, 1);
    if (error >= 0) error = alsa->pcm_hw_params_set_rate_near(pcm, params, &rateHz, nullptr);
    if (error >= 0) error = alsa->pcm_hw_params_set_period_size_near(pcm, params, &periodFrames, nullptr);
    if (error >= 0) error = alsa->pcm_hw_params_set_buffer_size_near(pcm, params, &wholeFrames);
    if (error >= 0) error = alsa->pcm_hw_params(pcm, params);
    if (error >= 0) error = alsa->pcm_hw_params_get_period_size(params, &periodFrames, nullptr);
    if (error >= 0) error = alsa->pcm_hw_params_get_buffer_size(params, &wholeFrames);
    if (params) alsa->pcm_hw_params_free(params);
    if (error >= 0 && (periodFrames == 0 || wholeFrames < periodFrames)) error = -EINVAL;
    if (error < 0) {
      const std::string why = std::string("the default device takes no 16-bit mono sound: ") + alsa->strerror(error);
      alsa->pcm_close(pcm);
      pcm = nullptr;
      return why;
    }
    format = AudioFormat{static_cast<int>(rateHz), static_cast<int>(periodFrames)};
    deviceFrames = static_cast<std::int64_t>(wholeFrames);
    obtained = format;
    failed = false;
    return "";
  }

  void Play() override {
    stopping = false;
    writer = std::thread([this] { Write(); });
  }

  bool Playing() const override { return pcm != nullptr && !failed; }

  void Close() override {
    if (writer.joinable()) {
      {
        const std::lock_guard lock(mutex);
        stopping = true;
      }
      woken.notify_all();
      writer.join();
    }
    if (!pcm) return;
    alsa->pcm_drop(pcm);
    alsa->pcm_close(pcm);
    pcm = nullptr;
  }

  // The library stays loaded, its configuration with it.
  void ShutDown() override { Close(); }

  std::string DriverName() const override { return "alsa"; }

 private:
  // On the writer's thread: the device's room filled a buffer at a time,
  // each rendered just before it is written, until the device is closed.
  void Write() {
    const auto periodFrames = static_cast<std::int64_t>(format.bufferSamples);
    const double rateHz = format.sampleRateHz;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(periodFrames));
    // Silence ahead of the first buffer, so that each buffer rendered
    // afterwards is played a steady while after it was rendered.
    std::int64_t writtenFrames = 0;
    double anchorSeconds = Pc::MonotonicSeconds();
    std::int64_t anchorFrames = 0;
    for (std::int64_t ahead = deviceFrames - periodFrames; ahead >= periodFrames; ahead -= periodFrames) {
      const snd_pcm_sframes_t taken = alsa->pcm_writei(pcm, samples.data(), samples.size());
      if (taken < 0) break;
      writtenFrames += taken;
    }
    std::unique_lock lock(mutex);
    while (!stopping) {
      lock.unlock();
      const snd_pcm_sframes_t room = alsa->pcm_avail_update(pcm);
      const double nowSeconds = Pc::MonotonicSeconds();
      if (room < 0) {
        if (!Recovered(static_cast<int>(room))) return;
      } else if (room < periodFrames) {
        // The device holds samples, and so keeps the pace.
        anchorSeconds = nowSeconds;
        anchorFrames = writtenFrames - (deviceFrames - room);
        const int waited = alsa->pcm_wait(pcm, RoomWaitMs);
        if (waited < 0 && !Recovered(waited)) return;
      } else {
        if (room < deviceFrames) {
          anchorSeconds = nowSeconds;
          anchorFrames = writtenFrames - (deviceFrames - room);
        }
        // A device that takes every sample at once and holds none (a null
        // device) is fed in real time, a device's buffer ahead, rather than
        // as fast as the processor renders.
        const double dueSeconds =
            anchorSeconds + static_cast<double>(writtenFrames + periodFrames - deviceFrames - anchorFrames) / rateHz;
        if (dueSeconds > nowSeconds) {
          lock.lock();
          woken.wait_for(lock, std::chrono::duration<double>(dueSeconds - nowSeconds));
          continue;
        }
        renderer(renderContext, samples);
        const snd_pcm_sframes_t taken = alsa->pcm_writei(pcm, samples.data(), samples.size());
        if (taken >= 0) {
          writtenFrames += taken;
        } else if (!Recovered(static_cast<int>(taken))) {
          return;
        }
      }
      lock.lock();
    }
  }

  // After the device ran dry or was suspended it plays on; after any other
  // error it has failed.
  bool Recovered(int error) {
    if (error == -EAGAIN) return true;
    if (alsa->pcm_recover(pcm, error, 1) >= 0) return true;
    failed = true;
    return false;
  }

  const AlsaLibrary* alsa = nullptr;
  snd_pcm_t* pcm = nullptr;
  AudioFormat format;
  std::int64_t deviceFrames = 0;  // the device's buffer
  AudioRenderer renderer = nullptr;
  void* renderContext = nullptr;
  std::atomic<bool> failed{false};

  std::mutex mutex;
  std::condition_variable woken;
  bool stopping = false;  // guarded by mutex
  std::thread writer;
};

}  // namespace

std::unique_ptr<AudioOutput> AlsaAudioOutput() { return std::make_unique<AlsaOutput>(); }

}  // namespace Hosts
