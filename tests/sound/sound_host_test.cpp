// The sound host on SDL's audio: on the disk driver, which writes what a
// device would play into a file in real time, and without any device.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "hosts/sound/sound_host.h"
#include "hosts/sound/speaker_synth.h"
#include "pc/machine.h"
#include "screen/console.h"
#include "sound/tone_bursts.h"

namespace {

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

struct Tone {
  double frequencyHz = 0;
  double ticks = 0;
};

void SleepUntil(double clockSeconds) {
  const double wait = clockSeconds - Hosts::SoundHost::ClockSeconds();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// Queues tones as the console's Tone does, on the host's clock; returns when
// the last of them ends.
double Play(Pc::Speaker& speaker, std::initializer_list<Tone> tones) {
  for (const Tone& tone : tones) {
    SleepUntil(speaker.RoomAt(Hosts::SoundHost::ClockSeconds()));
    speaker.Queue(tone.frequencyHz, tone.ticks, Hosts::SoundHost::ClockSeconds());
  }
  return speaker.Schedule(Hosts::SoundHost::ClockSeconds()).back().EndSeconds();
}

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
    SleepUntil(Hosts::SoundHost::ClockSeconds() + 0.03);
    SleepUntil(Play(speaker, Click) + 0.03);
    Play(speaker, Buzz);
    // Queued while the buzz sounds: it has to wait for the buzz to end.
    SleepUntil(Play(speaker, Fanfare) + 0.03);
    const double tickSeconds = Hosts::SoundHost::ClockSeconds();
    speaker.Queue(4000, 0.01, tickSeconds);
    // A click 2 ms after the key's tick: the speaker has forgotten the tick
    // by then, before any callback may have seen it.
    speaker.Queue(400, 0.2, tickSeconds + 0.002);
    SleepUntil(tickSeconds + 0.05);
    SleepUntil(Play(speaker, BiosBeep) + host.LagSeconds() + 0.05);
  }
  EXPECT_FALSE(speaker.audible);

  ASSERT_EQ(sampleRateHz, 48000);
  const std::vector<float> samples = Testing::ReadInt16File(played);
  const std::vector<Testing::Burst> bursts = Testing::FindBursts(samples, sampleRateHz);
  struct Heard {
    double frequencyHz;
    std::size_t samples;
    std::optional<std::size_t> gapSamples;  // after the tone before, where the queue fixes it
  };
  // The lengths the synthesiser gives from time 0; on the device's clock a
  // tone may take a sample more or less, and a split between two tones that
  // touch is good to a sample or so.
  const Heard expected[] = {
      {400, 495, std::nullopt},     //
      {150, 2638, std::nullopt},    // the buzz ...
      {110, 10549, 5275},           // ... behind its pause
      {800, 248, 0},                // the fanfare, the moment the buzz is over
      {800, 247, 247},              //
      {4000, 83, std::nullopt},     // the key's tick ...
      {400, 495, 14},               // ... and the click 2 ms after it
      {800, 12033, std::nullopt},   // the beep
  };
  ASSERT_EQ(bursts.size(), std::size(expected));
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    SCOPED_TRACE("tone " + std::to_string(i + 1));
    const Testing::Burst& burst = bursts[i];
    EXPECT_NEAR(burst.frequencyHz, Hosts::SpeakerPitchHz(expected[i].frequencyHz), burst.frequencyToleranceHz);
    EXPECT_NEAR(static_cast<double>(burst.samples), static_cast<double>(expected[i].samples), 2);
    if (expected[i].gapSamples) {
      const double gap = static_cast<double>(burst.firstSample) - static_cast<double>(bursts[i - 1].EndSample());
      EXPECT_NEAR(gap, static_cast<double>(*expected[i].gapSamples), 2);
    }
  }
}

TEST_F(SoundHostTest, NothingTheSoundLibrariesSayReachesTheTerminal) {
  // The disk driver announces itself; ALSA on a machine without a sound card
  // complains at length while the device is opened.
  const std::string played = PathFor("played.raw");
  struct Case {
    const char* driver;  // nullptr: the machine's own
  };
  for (const Case c : {Case{"disk"}, Case{nullptr}}) {
    SCOPED_TRACE(c.driver ? c.driver : "the machine's own driver");
    const ScopedEnvironment driver("SDL_AUDIODRIVER", c.driver);
    const ScopedEnvironment file("SDL_DISKAUDIOFILE", played.c_str());
    CapturedStderr captured(PathFor("stderr.txt"));
    {
      Pc::Speaker speaker;
      const Hosts::SoundHost host(speaker);
      SleepUntil(Hosts::SoundHost::ClockSeconds() + 0.02);
    }
    EXPECT_EQ(captured.Restore(), "");
  }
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
    int heard = 0;
    speaker.SetListener([&heard](const Pc::Note&) { ++heard; });
    const Hosts::SoundHost host(speaker);
    EXPECT_FALSE(host.Opened());
    EXPECT_EQ(host.Description().rfind("no sound: ", 0), 0u) << host.Description();
    EXPECT_FALSE(speaker.audible);

    const double queuedAt = Hosts::SoundHost::ClockSeconds();
    const double end = Play(speaker, Buzz);
    EXPECT_EQ(heard, 3) << "the speaker's listener is someone else's without a device";
    EXPECT_EQ(speaker.Pending(queuedAt), 3);
    SleepUntil(end);
    const double now = Hosts::SoundHost::ClockSeconds();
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
  const double giveUpAt = Hosts::SoundHost::ClockSeconds() + 2;
  while (machine.speaker.audible && Hosts::SoundHost::ClockSeconds() < giveUpAt) {
    Zifferon::Tone(4000, 0.01);
    SleepUntil(Hosts::SoundHost::ClockSeconds() + 0.01);
  }
  EXPECT_FALSE(machine.speaker.audible);
  Zifferon::Beep();
  EXPECT_EQ(headless.Bells(), 1);
}

}  // namespace
