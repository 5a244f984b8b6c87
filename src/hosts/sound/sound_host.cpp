#include "hosts/sound/sound_host.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "hosts/sound/audio_output.h"
#include "hosts/sound/device_states.h"
#include "hosts/sound/note_log.h"
#include "hosts/sound/sample_clock.h"
#include "hosts/sound/speaker_synth.h"
#include "pc/clock.h"

namespace Hosts {

namespace {

// Time the audio callback may be late on its own cadence before a buffer
// would reach past the moment it is rendered for.
constexpr double CallbackJitterSeconds = 0.002;
// A device that has not asked for samples for this long is taken for dead.
constexpr double StalledSeconds = 0.5;
// How late a tone queued while the device opens may still start whole. An
// opening that fits in the lag (SDL's dummy and disk drivers take half a
// millisecond) costs no delay at all; one slower than this limit cuts the
// tone's start off rather than leave the sound trailing the game.
constexpr double LateStartLimitSeconds = 0.08;

// The signals sent to the process, which the terminal host handles on the
// game's thread; the faults a thread causes itself stay its own.
sigset_t AsynchronousSignals() {
  sigset_t signals;
  sigfillset(&signals);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS}) sigdelset(&signals, fault);
  return signals;
}

}  // namespace

// The host's thread does every call of the sound library's: it brings the
// audio up, opens and closes the device and takes the audio down. The game's thread only hands
// tones over; the audio thread renders them.
struct SoundHost::Player {
  Player(Pc::Speaker& speakerToPlay, const SoundSettings& wanted)
      : speaker(speakerToPlay),
        settings(wanted),
        output(wanted.library == SoundLibrary::Alsa ? AlsaAudioOutput() : SdlAudioOutput()) {}
  ~Player();
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // On the host's thread: carries out what NextDeviceStep decides.
  void Run();
  // What the thread finds, with the mutex held.
  DeviceEvent Look() const;
  // The first attempt's outcome, for those who wait for it: why it failed,
  // or "" when it opened the device.
  void TellFirstAttempt(const std::string& whyNot);
  // Loads the sound library, brings its audio up and opens the device.
  // Returns why not, or "".
  std::string Start();
  // Opens the device, paused, and sets the audio thread's side up for it,
  // then lets it play. Returns why not, or "".
  std::string OpenDevice();
  void CloseDevice();
  void ShutDown();
  // Whether the open device still plays.
  bool Working(double nowSeconds) const;
  // When the open device is next to be closed for quiet.
  double QuietCloseSeconds() const;

  // On the game's thread: the speaker's listener.
  void Heard(const Pc::Note& note);
  // Has the first attempt made, if no tone has yet, and waits for it.
  void WaitForFirstAttempt();

  // On the audio thread.
  static void FillBuffer(void* player, std::span<std::int16_t> samples);
  void Render(std::span<std::int16_t> samples);

  Pc::Speaker& speaker;
  const SoundSettings settings;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  // Guarded by mutex.
  DeviceState state = DeviceState::Starting;
  bool stopping = false;
  bool attemptWanted = false;
  bool firstAttemptOver = false;
  bool openedAtStart = false;
  std::string description;
  int openings = 0;
  double sampleRateHz = 0;
  int bufferSamples = 0;
  double lagSeconds = 0;
  std::vector<Pc::Note> inbox;  // tones handed over from the game's thread
  // The speaker is quiet from then on as far as anyone has told: the end
  // of the last tone, or the moment it was queued, whichever is later.
  double quietFromSeconds = -std::numeric_limits<double>::infinity();

  // The host's thread's own.
  const std::unique_ptr<AudioOutput> output;
  bool deviceOpen = false;
  std::string driverName;
  double openedAtSeconds = 0;

  std::atomic<double> lastCallbackSeconds{0};

  // The audio thread's own; the host's thread sets them up for each device
  // before it plays.
  double renderRateHz = 0;
  double renderLagSeconds = 0;
  std::optional<SampleClock> clock;
  NoteLog log;
  std::vector<Pc::Note> taken;

  std::thread thread;
};

void SoundHost::Player::Run() {
  std::unique_lock lock(mutex);
  DeviceEvent event = Look();
  std::optional<std::string> firstAttempt;  // its outcome, until told
  for (;;) {
    const double nowSeconds = Pc::MonotonicSeconds();
    const double closeSeconds = QuietCloseSeconds();
    const DeviceStep step = NextDeviceStep(state, event, nowSeconds, closeSeconds);
    state = step.state;
    if (firstAttempt) {
      TellFirstAttempt(*firstAttempt);
      firstAttempt.reset();
    }
    switch (step.action) {
      case DeviceAction::None:
        break;
      case DeviceAction::Wait:
        changed.wait(lock);
        break;
      case DeviceAction::WaitForQuiet:
        // Woken early by each tone queued meanwhile, which moves the time on.
        changed.wait_for(lock, std::chrono::duration<double>(closeSeconds - nowSeconds));
        break;
      case DeviceAction::Start:
        // Until a tone is due the program has no use for the sound
        // library, and with it loaded every start would take longer.
        lock.unlock();
        firstAttempt = Start();
        lock.lock();
        event = firstAttempt->empty() ? DeviceEvent::Opened : DeviceEvent::OpenFailed;
        continue;
      case DeviceAction::Reopen: {
        lock.unlock();
        const bool reopened = OpenDevice().empty();
        lock.lock();
        event = reopened ? DeviceEvent::Opened : DeviceEvent::OpenFailed;
        continue;
      }
      case DeviceAction::Close:
        lock.unlock();
        CloseDevice();
        lock.lock();
        event = DeviceEvent::Closed;
        continue;
      case DeviceAction::GiveUp:
        speaker.audible = false;
        inbox.clear();
        break;
      case DeviceAction::ShutDown:
        if (!firstAttemptOver) TellFirstAttempt("no tone played");
        lock.unlock();
        CloseDevice();
        // Taking the library's audio down may wait a tenth of a second for
        // a driver's thread; here no one waits for it but the host's
        // destructor.
        ShutDown();
        return;
    }
    event = Look();
  }
}

DeviceEvent SoundHost::Player::Look() const {
  if (stopping) return DeviceEvent::Stop;
  if (state == DeviceState::Open && !Working(Pc::MonotonicSeconds())) return DeviceEvent::Failed;
  if (!inbox.empty()) return DeviceEvent::Tone;
  if (attemptWanted && !firstAttemptOver) return DeviceEvent::Asked;
  return DeviceEvent::Quiet;
}

void SoundHost::Player::TellFirstAttempt(const std::string& whyNot) {
  firstAttemptOver = true;
  openedAtStart = whyNot.empty();
  if (openedAtStart) {
    description = "sound: " + driverName + ", " +
                  std::to_string(static_cast<int>(sampleRateHz)) + " Hz, " + std::to_string(bufferSamples) +
                  "-sample buffers";
    speaker.audible = true;
  } else {
    description = "no sound: " + whyNot;
  }
  changed.notify_all();
}

std::string SoundHost::Player::Start() {
  const std::string whyNot = output->Start();
  if (!whyNot.empty()) return whyNot;
  driverName = output->DriverName();
  return OpenDevice();
}

std::string SoundHost::Player::OpenDevice() {
  AudioFormat obtained;
  const std::string whyNot =
      output->Open(AudioFormat{settings.sampleRateHz, settings.bufferSamples}, obtained, FillBuffer, this);
  if (!whyNot.empty()) return whyNot;
  deviceOpen = true;

  // Nothing is rendered until the device plays.
  renderRateHz = obtained.sampleRateHz;
  renderLagSeconds = obtained.bufferSamples / renderRateHz + CallbackJitterSeconds;
  clock.emplace(renderRateHz, renderLagSeconds, LateStartLimitSeconds);
  log = NoteLog();
  openedAtSeconds = Pc::MonotonicSeconds();
  lastCallbackSeconds = openedAtSeconds;
  {
    const std::lock_guard lock(mutex);
    ++openings;
    sampleRateHz = renderRateHz;
    bufferSamples = obtained.bufferSamples;
    lagSeconds = renderLagSeconds;
  }
  output->Play();
  return "";
}

void SoundHost::Player::CloseDevice() {
  if (!deviceOpen) return;
  // Waits for the last buffer's rendering to end.
  output->Close();
  deviceOpen = false;
}

void SoundHost::Player::ShutDown() { output->ShutDown(); }

bool SoundHost::Player::Working(double nowSeconds) const {
  // A device that disappears is stopped by its library; one whose sound
  // server hangs just stops asking for samples.
  return output->Playing() && nowSeconds - lastCallbackSeconds < StalledSeconds;
}

double SoundHost::Player::QuietCloseSeconds() const {
  return std::max(quietFromSeconds, openedAtSeconds) + settings.quietCloseSeconds;
}

SoundHost::Player::~Player() {
  {
    const std::lock_guard lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  if (thread.joinable()) thread.join();
}

void SoundHost::Player::Heard(const Pc::Note& note) {
  {
    const std::lock_guard lock(mutex);
    if (state == DeviceState::Gone) return;
    inbox.push_back(note);
    // By the host's clock too, should the game's be another.
    quietFromSeconds = std::max({quietFromSeconds, note.EndSeconds(), Pc::MonotonicSeconds()});
  }
  // The host's thread opens a closed device, sees whether an open one still
  // plays and puts its closing off.
  changed.notify_all();
}

void SoundHost::Player::WaitForFirstAttempt() {
  std::unique_lock lock(mutex);
  if (!firstAttemptOver && !attemptWanted) {
    attemptWanted = true;
    changed.notify_all();
  }
  changed.wait(lock, [this] { return firstAttemptOver; });
}

void SoundHost::Player::FillBuffer(void* player, std::span<std::int16_t> samples) {
  static_cast<Player*>(player)->Render(samples);
}

void SoundHost::Player::Render(std::span<std::int16_t> samples) {
  const double nowSeconds = Pc::MonotonicSeconds();
  lastCallbackSeconds = nowSeconds;
  {
    const std::lock_guard lock(mutex);
    if (state == DeviceState::Closing) {
      // Tones queued now wait in the inbox for the device to open again.
      std::fill(samples.begin(), samples.end(), std::int16_t{0});
      return;
    }
    taken.swap(inbox);
  }
  log.Add(taken);
  taken.clear();
  // The schedule as well, in case someone else has taken the listener.
  log.Add(speaker.Schedule(nowSeconds - renderLagSeconds));

  const int count = static_cast<int>(samples.size());
  const double startSeconds = clock->NextBuffer(nowSeconds, count, log.Notes());
  RenderNotes(log.Notes(), startSeconds, renderRateHz, samples);
  log.ForgetBefore(startSeconds + count / renderRateHz);
}

SoundHost::SoundHost(Pc::Speaker& speakerToPlay, SoundSettings settings)
    : speaker(speakerToPlay), player(std::make_unique<Player>(speakerToPlay, settings)) {
  speaker.SetListener([this](const Pc::Note& note) { player->Heard(note); });
  // The host's thread, and the threads the sound library starts from it,
  // inherit its signal mask.
  const sigset_t blocked = AsynchronousSignals();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  player->thread = std::thread([p = player.get()] { p->Run(); });
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

SoundHost::~SoundHost() {
  speaker.SetListener(nullptr);
  player.reset();
  speaker.audible = false;
}

bool SoundHost::Opened() const {
  player->WaitForFirstAttempt();
  return player->openedAtStart;
}

const std::string& SoundHost::Description() const {
  player->WaitForFirstAttempt();
  return player->description;
}

double SoundHost::LagSeconds() const {
  player->WaitForFirstAttempt();
  const std::lock_guard lock(player->mutex);
  return player->lagSeconds;
}

int SoundHost::SampleRateHz() const {
  player->WaitForFirstAttempt();
  const std::lock_guard lock(player->mutex);
  return static_cast<int>(player->sampleRateHz);
}

int SoundHost::BufferSamples() const {
  player->WaitForFirstAttempt();
  const std::lock_guard lock(player->mutex);
  return player->bufferSamples;
}

bool SoundHost::DeviceOpenNow() const {
  const std::lock_guard lock(player->mutex);
  return player->state == DeviceState::Open || player->state == DeviceState::Closing;
}

int SoundHost::DeviceOpenings() const {
  const std::lock_guard lock(player->mutex);
  return player->openings;
}

}  // namespace Hosts
