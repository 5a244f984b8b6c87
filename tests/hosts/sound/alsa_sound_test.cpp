// The sound host on ALSA's library alone, as the terminal plays: on a
// default device defined for the test (ALSA_CONFIG_PATH), a file device in
// front of a null one, which takes every sample at once and holds none, so
// that the host has to keep the pace itself; and on devices that cannot be
// opened or fail.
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

#include "hosts/headless/headless_host.h"
#include "hosts/sound/sound_host.h"
#include "hosts/sound/speaker_playing.h"
#include "hosts/sound/speaker_synth.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "screen/console.h"

namespace {

using Testing::Heard;
using Testing::Play;
using Testing::SleepUntil;
using Testing::ThreadCount;

class AlsaSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("zifferon-alsa-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
    if (const char* old = std::getenv("ALSA_CONFIG_PATH")) previousConfig = old;
    settings.library = Hosts::SoundLibrary::Alsa;
  }
  void TearDown() override {
    if (previousConfig) {
      setenv("ALSA_CONFIG_PATH", previousConfig->c_str(), 1);
    } else {
      unsetenv("ALSA_CONFIG_PATH");
    }
    std::filesystem::remove_all(folder);
  }

  std::string PathFor(const char* fileName) const { return (folder / fileName).string(); }

  // ALSA's whole configuration, as the library reads it from then on.
  void UseConfiguration(const std::string& text) {
    const std::string path = PathFor("asound.conf");
    std::ofstream(path) << text;
    setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
  }
  // The default device writes what it plays to the end of played.raw, every
  // opening's one after the other.
  void UseFileDevice() {
    UseConfiguration("pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"|cat >> " +
                     PathFor("played.raw") + "\"\n  format raw\n}\n");
  }

  // The tones in played.raw.
  void ExpectTones(std::initializer_list<Heard> expected) const {
    Testing::ExpectTones(PathFor("played.raw"), expected);
  }

  std::filesystem::path folder;
  std::optional<std::string> previousConfig;
  Hosts::SoundSettings settings;
};

TEST_F(AlsaSoundTest, TheDefaultDevicePlaysTheCuesInOrderAndInRealTime) {
  UseFileDevice();
  Pc::Speaker speaker;
  double openSeconds = 0;
  {
    const Hosts::SoundHost host(speaker, settings);
    ASSERT_TRUE(host.Opened()) << host.Description();
    const double openedAt = Pc::MonotonicSeconds();
    EXPECT_EQ(host.Description(), "sound: alsa, 48000 Hz, 256-sample buffers");
    EXPECT_TRUE(speaker.audible);
    SleepUntil(Play(speaker, {{400, 0.2}}) + 0.03);
    // The buzz, and the fanfare queued while it sounds.
    Play(speaker, {{150, 1}, {32000, 2}, {110, 4}});
    SleepUntil(Play(speaker, {{800, 0.1}, {32000, 0.1}, {800, 0.1}}) + 0.03);
    // A key's tick, and a click 2 ms after it.
    const double tickSeconds = Pc::MonotonicSeconds();
    speaker.Queue(4000, 0.01, tickSeconds);
    speaker.Queue(400, 0.2, tickSeconds + 0.002);
    SleepUntil(tickSeconds + 0.3 + host.LagSeconds());
    openSeconds = Pc::MonotonicSeconds() - openedAt;
  }
  EXPECT_FALSE(speaker.audible);
  ExpectTones({
      {400, 495, std::nullopt},
      {150, 2638, std::nullopt},
      {110, 10549, 5275},
      {800, 248, 0},
      {800, 247, 247},
      {4000, 83, std::nullopt},
      {400, 495, 14},
  });
  // Fed as the clock goes, a device's buffer ahead, not as fast as the
  // samples render; a loaded machine may fall behind, never ahead.
  const double playedSeconds =
      static_cast<double>(std::filesystem::file_size(PathFor("played.raw"))) / sizeof(std::int16_t) / 48000;
  EXPECT_LT(playedSeconds, openSeconds + 0.05);
  EXPECT_GT(playedSeconds, openSeconds / 2);
}

TEST_F(AlsaSoundTest, TheDeviceClosesWhileTheSpeakerIsQuietAndOpensAgainForTheNextTone) {
  UseFileDevice();
  settings.quietCloseSeconds = 0.2;
  Pc::Speaker speaker;
  const long threadsBefore = ThreadCount();
  {
    const Hosts::SoundHost host(speaker, settings);
    ASSERT_TRUE(host.Opened()) << host.Description();
    SleepUntil(Play(speaker, {{400, 0.2}}) + 0.03);
    const double giveUpAt = Pc::MonotonicSeconds() + 5;
    while (host.DeviceOpenNow() && Pc::MonotonicSeconds() < giveUpAt) SleepUntil(Pc::MonotonicSeconds() + 0.005);
    ASSERT_FALSE(host.DeviceOpenNow()) << "the device stays open while all is quiet";
    EXPECT_EQ(ThreadCount(), threadsBefore + 1) << "no writer thread, only the host's own";
    EXPECT_TRUE(speaker.audible) << "the beep is still a tone";

    // The tick opens the device again and plays whole; the click 2 ms
    // behind it and the fanfare follow as queued.
    const double tickSeconds = Pc::MonotonicSeconds();
    speaker.Queue(4000, 0.01, tickSeconds);
    speaker.Queue(400, 0.2, tickSeconds + 0.002);
    SleepUntil(Play(speaker, {{800, 0.1}, {32000, 0.1}, {800, 0.1}}) + host.LagSeconds() + 0.06);
    EXPECT_EQ(host.DeviceOpenings(), 2);
  }
  ExpectTones({
      {400, 495, std::nullopt},
      {4000, 83, std::nullopt},
      {400, 495, 14},
      {800, 248, 0},
      {800, 247, 247},
  });
}

TEST_F(AlsaSoundTest, WithoutADeviceTheGameGoesOnSilentlyAndNothingReachesTheTerminal) {
  struct Case {
    const char* what;
    const char* configuration;
  };
  const Case cases[] = {
      {"a sound card that is not there", "pcm.!default { type hw card 99 }\n"},
      {"no default device at all", "\n"},
      {"a device of a type unknown", "pcm.!default { type zifferon_no_such_type }\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseConfiguration(c.configuration);
    // ALSA complains at length while a device is opened, on standard
    // error, which is the terminal.
    std::fflush(stderr);
    const int savedFd = dup(STDERR_FILENO);
    const int captureFd = open(PathFor("stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(captureFd, STDERR_FILENO);
    close(captureFd);
    Pc::Machine machine;
    Hosts::HeadlessHost headless(machine);
    const Pc::MachineScope scope(machine);
    {
      const Hosts::SoundHost host(machine.speaker, settings);
      EXPECT_FALSE(host.Opened());
      EXPECT_EQ(host.Description().rfind("no sound: cannot open the default device: ", 0), 0u) << host.Description();
      EXPECT_FALSE(machine.speaker.audible);
      Zifferon::Beep();
      EXPECT_EQ(headless.Bells(), 1);
      // The tones pass in real time, unheard.
      const double queuedAt = Pc::MonotonicSeconds();
      machine.speaker.Queue(400, 1, queuedAt);
      EXPECT_EQ(machine.speaker.Pending(queuedAt), 1);
      SleepUntil(machine.speaker.Schedule(queuedAt).back().EndSeconds());
      EXPECT_EQ(machine.speaker.Pending(Pc::MonotonicSeconds()), 0);
    }
    std::fflush(stderr);
    dup2(savedFd, STDERR_FILENO);
    close(savedFd);
    std::ifstream captured(PathFor("stderr.txt"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(captured), std::istreambuf_iterator<char>()), "");
  }
}

TEST_F(AlsaSoundTest, ADeviceThatFailsHandsTheBeepBackToTheBell) {
  // A file device on a full disk fails its writes, as a device that is
  // pulled out does.
  UseConfiguration("pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"/dev/full\"\n  format raw\n}\n");
  Pc::Machine machine;
  Hosts::HeadlessHost headless(machine);
  const Pc::MachineScope scope(machine);
  const Hosts::SoundHost host(machine.speaker, settings);
  ASSERT_TRUE(host.Opened()) << host.Description();

  // The host finds out as the device plays, at the latest with the game's
  // next tone (the device may fail before the first: whether the speaker
  // was heard for a moment is no matter).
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
