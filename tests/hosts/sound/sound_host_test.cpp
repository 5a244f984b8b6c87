// The sound host on SDL's audio: on the disk driver, which writes what a
// device would play into a file in real time, and without any device.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/sound/sound_host.h"
#include "hosts/sound/speaker_synth.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "screen/console.h"
#include "hosts/sound/speaker_playing.h"
#include "hosts/test_watchdog.h"

namespace {

using Testing::ExpectTones;
using Testing::Play;
using Testing::SleepUntil;
using Testing::ThreadCount;
using Testing::Tone;

// An environment variable set (or unset, for nullptr) for the scope; SDL
// reads them when its audio starts.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* variableName, const char* value) : name(variableName) {
    if (const char* old = std::getenv(name)) previous = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (previous) {
      setenv(name, previous->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};

// Standard error into a file for the scope, where the terminal would be.
class CapturedStderr {
 public:
  explicit CapturedStderr(const std::string& capturePath) : path(capturePath) {
    std::fflush(stderr);
    savedFd = dup(STDERR_FILENO);
    const int fileFd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fileFd, STDERR_FILENO);
    close(fileFd);
  }
  ~CapturedStderr() { Restore(); }
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;

  std::string Restore() {
    if (savedFd >= 0) {
      std::fflush(stderr);
      dup2(savedFd, STDERR_FILENO);
      close(savedFd);
      savedFd = -1;
    }
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

 private:
  std::string path;
  int savedFd = -1;
};

// What the disk driver writes into a named pipe, copied into a file. A
// file of the driver's own is emptied each time the device opens; through
// the pipe every opening's samples end up one after the other. While the
// recorder is stopped, the driver's opening of the device waits for it.
class PipeRecorder {
 public:
  PipeRecorder(const std::string& pipeFilePath, const std::string& recordPath)
      : pipePath(pipeFilePath), filePath(recordPath) {
    if (mkfifo(pipePath.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << pipePath;
    std::ofstream emptied(filePath, std::ios::binary);
  }
  ~PipeRecorder() { Stop(); }
  PipeRecorder(const PipeRecorder&) = delete;
  PipeRecorder& operator=(const PipeRecorder&) = delete;

  void Start() {
    // Open for writing as well, the pipe never reads as ended while the
    // device is closed.
    pipeFd = open(pipePath.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(pipeFd, 0) << pipePath;
    stopping = false;
    reader = std::thread([this] { Copy(); });
  }
  bool Started() const { return pipeFd >= 0; }
  // Once the device is closed: the file holds all it wrote.
  void Stop() {
    if (!reader.joinable()) return;
    stopping = true;
    reader.join();
    close(pipeFd);
    pipeFd = -1;
  }

 private:
  void Copy() {
    std::ofstream file(filePath, std::ios::binary | std::ios::app);
    std::array<char, 4096> chunk{};
    for (;;) {
      const bool draining = stopping;
      pollfd waiting{pipeFd, POLLIN, 0};
      if (poll(&waiting, 1, draining ? 0 : 20) > 0) {
        const ssize_t bytes = read(pipeFd, chunk.data(), chunk.size());
        if (bytes > 0) {
          file.write(chunk.data(), bytes);
          continue;
        }
      }
      if (draining) return;
    }
  }

  std::string pipePath;
  std::string filePath;
  int pipeFd = -1;
  std::atomic<bool> stopping{false};
  std::thread reader;
};

// Whether holds() comes true within a generous time.
template <typename Condition>
bool Eventually(Condition holds) {
  const double giveUpAt = Pc::MonotonicSeconds() + 5;
  while (!holds()) {
    if (Pc::MonotonicSeconds() > giveUpAt) return false;
    SleepUntil(Pc::MonotonicSeconds() + 0.005);
  }
  return true;
}

// Queues tones as the console's Tone does, on the host's clock; returns when
// the last of them ends, as queued (a tone over is gone from the schedule
// already, when this thread is held up past a short one's end).
const std::initializer_list<Tone> Click = {{400, 0.2}};
const std::initializer_list<Tone> Fanfare = {{800, 0.1}, {32000, 0.1}, {800, 0.1}};
const std::initializer_list<Tone> Buzz = {{150, 1}, {32000, 2}, {110, 4}};
const std::initializer_list<Tone> BiosBeep = {{800, 0.25 * Pc::Speaker::TicksPerSecond}};

class SoundHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("zifferon-sound-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string PathFor(const char* fileName) const { return (folder / fileName).string(); }

  // A device that never opens or never plays fails the test in seconds.
  Testing::Watchdog watchdog{std::chrono::seconds(30)};
  std::filesystem::path folder;
};

TEST_F(SoundHostTest, TheDevicePlaysTheCuesInTheOrderQueuedOneAfterTheOther) {
  const std::string played = PathFor("played.raw");
  const ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  const ScopedEnvironment file("SDL_DISKAUDIOFILE", played.c_str());
  const ScopedEnvironment delay("SDL_DISKAUDIODELAY", nullptr);
  Pc::Speaker speaker;
  int sampleRateHz = 0;
  {
    const Hosts::SoundHost host(speaker);
    ASSERT_TRUE(host.Opened()) << host.Description();
    EXPECT_TRUE(speaker.audible);
    sampleRateHz = host.SampleRateHz();
    SleepUntil(Pc::MonotonicSeconds() + 0.03);
    SleepUntil(Play(speaker, Click) + 0.03);
    Play(speaker, Buzz);
    // Queued while the buzz sounds: it has to wait for the buzz to end.
    SleepUntil(Play(speaker, Fanfare) + 0.03);
    const double tickSeconds = Pc::MonotonicSeconds();
    speaker.Queue(4000, 0.01, tickSeconds);
    // A click 2 ms after the key's tick: the speaker has forgotten the tick
    // by then, before any callback may have seen it.
    speaker.Queue(400, 0.2, tickSeconds + 0.002);
    SleepUntil(tickSeconds + 0.05);
    SleepUntil(Play(speaker, BiosBeep) + host.LagSeconds() + 0.05);
  }
  EXPECT_FALSE(speaker.audible);

  ASSERT_EQ(sampleRateHz, 48000);
  // The lengths the synthesiser gives from time 0.
  ExpectTones(played, {
                          {400, 495, std::nullopt},    //
                          {150, 2638, std::nullopt},   // the buzz ...
                          {110, 10549, 5275},          // ... behind its pause
                          {800, 248, 0},               // the fanfare, the moment the buzz is over
                          {800, 247, 247},             //
                          {4000, 83, std::nullopt},    // the key's tick ...
                          {400, 495, 14},              // ... and the click 2 ms after it
                          {800, 12033, std::nullopt},  // the beep
                      });
}

TEST_F(SoundHostTest, TheDeviceOpensInTheBackgroundWhileTheGameGoesOn) {
  // The disk driver opens a named pipe as its device, which waits for the
  // pipe's reader: a device that takes its time to open.
  PipeRecorder recorder(PathFor("device.pipe"), PathFor("played.raw"));
  const ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  const ScopedEnvironment file("SDL_DISKAUDIOFILE", PathFor("device.pipe").c_str());
  const ScopedEnvironment delay("SDL_DISKAUDIODELAY", nullptr);
  Pc::Machine machine;
  Hosts::HeadlessHost headless(machine);
  const Pc::MachineScope scope(machine);
  {
    std::promise<void> played;
    std::thread rescue([&recorder, done = played.get_future()] {
      // A host that waited for the device would wait for ever.
      if (done.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) recorder.Start();
    });
    const Hosts::SoundHost host(machine.speaker);
    // The first tone has the device opened: a pause, to be heard as nothing.
    machine.speaker.Queue(Pc::Speaker::SilentFrequencyHz, 0.1, Pc::MonotonicSeconds());
    played.set_value();
    rescue.join();
    ASSERT_FALSE(recorder.Started()) << "the game waited for the device to open";

    // Meanwhile the beep is the terminal's bell.
    EXPECT_FALSE(machine.speaker.audible);
    EXPECT_FALSE(host.DeviceOpenNow());
    Zifferon::Beep();
    EXPECT_EQ(headless.Bells(), 1);

    recorder.Start();
    ASSERT_TRUE(host.Opened()) << host.Description();
    EXPECT_TRUE(machine.speaker.audible);
    EXPECT_TRUE(host.DeviceOpenNow());
    SleepUntil(Play(machine.speaker, Click) + host.LagSeconds() + 0.03);
  }
  recorder.Stop();
  ExpectTones(PathFor("played.raw"), {{400, 495, std::nullopt}});
}

TEST_F(SoundHostTest, TheDeviceClosesWhileTheSpeakerIsQuietAndOpensAgainForTheNextTone) {
  PipeRecorder recorder(PathFor("device.pipe"), PathFor("played.raw"));
  recorder.Start();
  const ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  const ScopedEnvironment file("SDL_DISKAUDIOFILE", PathFor("device.pipe").c_str());
  const ScopedEnvironment delay("SDL_DISKAUDIODELAY", nullptr);
  Hosts::SoundSettings settings;
  settings.quietCloseSeconds = 0.2;
  Pc::Speaker speaker;
  const long threadsBefore = ThreadCount();
  {
    const Hosts::SoundHost host(speaker, settings);
    ASSERT_TRUE(host.Opened()) << host.Description();
    SleepUntil(Play(speaker, Click) + 0.03);
    ASSERT_TRUE(Eventually([&] { return !host.DeviceOpenNow(); })) << "the device stays open while all is quiet";
    EXPECT_EQ(ThreadCount(), threadsBefore + 1) << "no audio thread, only the host's own";
    EXPECT_TRUE(speaker.audible) << "the beep is still a tone";

    // The shortest tone has the device opened again, which takes a sound
    // server some tens of milliseconds: the tone plays whole all the same,
    // and the click 2 ms behind it and the fanfare behind that follow it as
    // queued.
    recorder.Stop();
    const double tickSeconds = Pc::MonotonicSeconds();
    speaker.Queue(4000, 0.01, tickSeconds);
    speaker.Queue(400, 0.2, tickSeconds + 0.002);
    const double fanfareEnd = Play(speaker, Fanfare);
    SleepUntil(tickSeconds + 0.03);
    recorder.Start();
    SleepUntil(fanfareEnd + 0.06);
    EXPECT_EQ(host.DeviceOpenings(), 2);

    ASSERT_TRUE(Eventually([&] { return !host.DeviceOpenNow(); })) << "the device stays open while all is quiet";
    SleepUntil(Play(speaker, BiosBeep) + host.LagSeconds() + 0.05);
    EXPECT_EQ(host.DeviceOpenings(), 3);
  }
  recorder.Stop();
  ExpectTones(PathFor("played.raw"), {
                                         {400, 495, std::nullopt},    // then a quiet spell
                                         {4000, 83, std::nullopt},    // the tick that opened the device ...
                                         {400, 495, 14},              // ... the click behind it
                                         {800, 248, 0},               // the fanfare
                                         {800, 247, 247},             // then another quiet spell
                                         {800, 12033, std::nullopt},  // the beep
                                     });
}

TEST_F(SoundHostTest, NothingTheSoundLibrariesSayReachesTheTerminal) {
  // The disk driver announces itself; ALSA on a machine without a sound card
  // complains at length while the device is opened.
  const std::string played = PathFor("played.raw");
  struct Case {
    const char* driver;  // nullptr: the machine's own
  };
  for (const Case c : {Case{"disk"}, Case{"dummy"}, Case{"alsa"}, Case{nullptr}}) {
    SCOPED_TRACE(c.driver ? c.driver : "the machine's own driver");
    const ScopedEnvironment driver("SDL_AUDIODRIVER", c.driver);
    const ScopedEnvironment file("SDL_DISKAUDIOFILE", played.c_str());
    CapturedStderr captured(PathFor("stderr.txt"));
    {
      Pc::Speaker speaker;
      const Hosts::SoundHost host(speaker);
      SleepUntil(Play(speaker, Click) + 0.02);
      host.Opened();
    }
    EXPECT_EQ(captured.Restore(), "");
  }
}

TEST_F(SoundHostTest, WhatTheProgramWritesToStandardErrorWhileTheDeviceOpensIsKept) {
  // A device that opens only once the recorder reads its pipe.
  PipeRecorder recorder(PathFor("device.pipe"), PathFor("played.raw"));
  const ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  const ScopedEnvironment file("SDL_DISKAUDIOFILE", PathFor("device.pipe").c_str());
  CapturedStderr captured(PathFor("stderr.txt"));
  {
    Pc::Speaker speaker;
    const Hosts::SoundHost host(speaker);
    speaker.Queue(Pc::Speaker::SilentFrequencyHz, 0.1, Pc::MonotonicSeconds());
    SleepUntil(Pc::MonotonicSeconds() + 0.2);
    std::fputs("zifferon: a message of the program's own\n", stderr);
    recorder.Start();
    EXPECT_TRUE(host.Opened()) << host.Description();
  }
  recorder.Stop();
  EXPECT_EQ(captured.Restore(), "zifferon: a message of the program's own\n");
}

TEST_F(SoundHostTest, WithoutADeviceTheGameGoesOnSilentlyInRealTime) {
  const std::string unwritable = PathFor("no-such-folder/played.raw");
  struct Case {
    const char* what;
    const char* driver;
  };
  const Case cases[] = {
      {"a driver that does not exist", "zifferon-no-such-driver"},
      {"a device that cannot be opened", "disk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedEnvironment driver("SDL_AUDIODRIVER", c.driver);
    const ScopedEnvironment file("SDL_DISKAUDIOFILE", unwritable.c_str());
    Pc::Speaker speaker;
    const Hosts::SoundHost host(speaker);
    EXPECT_FALSE(host.Opened());
    EXPECT_EQ(host.Description().rfind("no sound: ", 0), 0u) << host.Description();
    EXPECT_FALSE(speaker.audible);
    EXPECT_FALSE(host.DeviceOpenNow());

    const double queuedAt = Pc::MonotonicSeconds();
    const double end = Play(speaker, Buzz);
    EXPECT_EQ(speaker.Pending(queuedAt), 3);
    SleepUntil(end);
    const double now = Pc::MonotonicSeconds();
    EXPECT_EQ(speaker.Pending(now), 0);
    EXPECT_EQ(speaker.RoomAt(now), now);
  }
}

TEST_F(SoundHostTest, ADeviceThatFailsHandsTheBeepBackToTheBell) {
  // The disk driver on a full disk fails its first write, as a device that
  // is pulled out does.
  const ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  const ScopedEnvironment file("SDL_DISKAUDIOFILE", "/dev/full");
  Pc::Machine machine;
  Hosts::HeadlessHost headless(machine);
  const Pc::MachineScope scope(machine);
  const Hosts::SoundHost host(machine.speaker);
  ASSERT_TRUE(host.Opened()) << host.Description();
  ASSERT_TRUE(machine.speaker.audible);

  // The host finds out as the game queues its next tone.
  const double giveUpAt = Pc::MonotonicSeconds() + 2;
  while (machine.speaker.audible && Pc::MonotonicSeconds() < giveUpAt) {
    Zifferon::Tone(4000, 0.01);
    SleepUntil(Pc::MonotonicSeconds() + 0.01);
  }
  EXPECT_FALSE(machine.speaker.audible);
  Zifferon::Beep();
  EXPECT_EQ(headless.Bells(), 1);
}

}  // namespace
