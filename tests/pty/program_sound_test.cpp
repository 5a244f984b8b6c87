// The built program's sound, end to end: a short run played in a
// pseudo-terminal on ALSA's default device, defined for the test as a file
// device that writes what it plays, read back as tones; and the same
// program with no device at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pty/pty_session.h"
#include "pty/session_helpers.h"
#include "hosts/sound/tone_bursts.h"

namespace PtyTest {
namespace {

// The sound host's rate, which the file device takes as asked.
constexpr double SampleRateHz = 48000;
constexpr double TicksPerSecond = 18.2;

// A cue's tone as the device plays it: the PC timer's pitch (its 1193182 Hz
// clock over the nearest whole divisor) and the length in samples, ticks
// kept to 1/32 tick and at least that.
struct Tone {
  const char* cue;
  double frequencyHz;
  double ticks;

  double PitchHz() const {
    constexpr double TimerClockHz = 1193182;
    return TimerClockHz / std::round(TimerClockHz / frequencyHz);
  }
  double Samples() const {
    if (ticks == 0) return 0;
    const double ticksKept = std::max(1.0, std::round(ticks * 32)) / 32;
    return ticksKept / TicksPerSecond * SampleRateHz;
  }
};

const Tone Click{"click", 400, 0.2};
const Tone Tick{"key's tick", 4000, 0.01};
const Tone BuzzHigh{"buzz", 150, 1};
const Tone BuzzLow{"buzz's low half", 110, 4};
const Tone Fanfare{"fanfare", 800, 0.1};
const Tone BuzzPause{"buzz's pause", 32000, 2};
const Tone FanfarePause{"fanfare's pause", 32000, 0.1};
const Tone NoPause{"no pause", 32000, 0};

double Seconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The tones found, for a failure's message.
std::string Described(const std::vector<Testing::Burst>& bursts) {
  std::string text;
  for (const Testing::Burst& burst : bursts) {
    text += "\n  " + std::to_string(static_cast<int>(std::round(burst.frequencyHz))) + " Hz, " +
            std::to_string(burst.samples) + " samples from sample " + std::to_string(burst.firstSample);
  }
  return text;
}

// A folder of the test's own, removed afterwards.
class TestFolder {
 public:
  TestFolder()
      : path(std::filesystem::temp_directory_path() /
             ("zifferon-program-sound-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::create_directories(path);
  }
  ~TestFolder() { std::filesystem::remove_all(path); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  std::string PathFor(const char* fileName) const { return (path / fileName).string(); }

 private:
  std::filesystem::path path;
};

// What the file device writes, gathered as it comes. Through a named pipe:
// the sound host closes the device in quiet spells and opens it again, and
// the device would start a file of its own afresh at each opening.
class DiskDeviceRecorder {
 public:
  explicit DiskDeviceRecorder(std::string pipeFilePath) : pipePath(std::move(pipeFilePath)) {
    if (mkfifo(pipePath.c_str(), 0600) != 0) {
      ADD_FAILURE() << "mkfifo " << pipePath << ": " << std::strerror(errno);
      return;
    }
    // Open for writing too: the driver's opening never waits for a reader,
    // and the pipe never reads as ended between two openings.
    pipeFd = open(pipePath.c_str(), O_RDWR | O_CLOEXEC);
    if (pipeFd < 0) {
      ADD_FAILURE() << "open " << pipePath << ": " << std::strerror(errno);
      return;
    }
    reader = std::thread([this] { Gather(); });
  }
  ~DiskDeviceRecorder() {
    Stop();
    if (pipeFd >= 0) close(pipeFd);
  }
  DiskDeviceRecorder(const DiskDeviceRecorder&) = delete;
  DiskDeviceRecorder& operator=(const DiskDeviceRecorder&) = delete;

  const std::string& PipePath() const { return pipePath; }

  // What it played so far, as samples in [-1, 1].
  std::vector<float> Samples() const {
    const std::lock_guard lock(mutex);
    std::vector<float> samples;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
      std::int16_t sample = 0;
      std::memcpy(&sample, bytes.data() + at, sizeof sample);
      samples.push_back(sample / 32767.0f);
    }
    return samples;
  }

  // Once the program has ended: all it played.
  std::vector<float> AllSamples() {
    Stop();
    return Samples();
  }

 private:
  void Gather() {
    char chunk[4096];
    for (;;) {
      const bool draining = stopping;
      pollfd waiting{pipeFd, POLLIN, 0};
      if (poll(&waiting, 1, draining ? 0 : 20) > 0) {
        const ssize_t count = read(pipeFd, chunk, sizeof chunk);
        if (count > 0) {
          const std::lock_guard lock(mutex);
          bytes.append(chunk, static_cast<std::size_t>(count));
          continue;
        }
      }
      if (draining) return;
    }
  }

  void Stop() {
    if (!reader.joinable()) return;
    stopping = true;
    reader.join();
  }

  std::string pipePath;
  int pipeFd = -1;
  mutable std::mutex mutex;
  std::string bytes;  // guarded by mutex
  std::atomic<bool> stopping{false};
  std::thread reader;
};

// ALSA's whole configuration for the program: its default device as given,
// in a file of the folder's.
std::string AlsaConfiguration(const TestFolder& folder, const std::string& defaultDevice) {
  const std::string path = folder.PathFor("asound.conf");
  std::ofstream(path) << "pcm.!default " << defaultDevice << "\n";
  return "ALSA_CONFIG_PATH=" + path;
}

// A default device that writes the samples it plays to a file and keeps no
// pace of its own.
std::string AlsaFileDevice(const TestFolder& folder, const std::string& filePath) {
  return AlsaConfiguration(folder, "{ type file slave.pcm { type null } file \"" + filePath + "\" format raw }");
}

// The program with its sound on, in an 80x25 terminal.
PtySession::Options WithSound(std::vector<std::string> environment) {
  PtySession::Options options;
  options.environment = std::move(environment);
  return options;
}

bool MenuHighlightOn(const PtySession& session, int row) {
  for (const int itemRow : {10, 12, 16}) {
    if ((BackgroundAt(session, itemRow, 32) == White) != (itemRow == row)) return false;
  }
  return true;
}

void PressInMenu(PtySession& session, VTermKey key, int highlightedRowAfter) {
  session.PressKey(key);
  ASSERT_TRUE(session.WaitUntil([&] { return MenuHighlightOn(session, highlightedRowAfter); }, TimeoutSeconds))
      << "no highlight on row " << highlightedRowAfter;
}

// A text field whose first cell is at the PC cell, open for keys.
bool FieldOpen(const PtySession& session, int row, int column) {
  return BackgroundAt(session, row, column) == White && session.Modes().cursorVisible &&
         session.CursorRowAndColumn() == std::make_pair(row, column);
}

// From the menu to the round screen with one player, named in one letter.
void StartAGame(PtySession& session, bool withComputer) {
  session.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.WaitForText(14, 34, "How many players?", TimeoutSeconds));
  session.WriteInput("1");
  ASSERT_TRUE(session.WaitUntil([&] { return FieldOpen(session, 18, 42); }, TimeoutSeconds));
  session.WriteInput("A");
  ASSERT_TRUE(session.WaitForText(18, 42, "A", TimeoutSeconds));
  session.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.WaitForText(20, 44, "Can I play, too?", TimeoutSeconds));
  session.WriteInput(withComputer ? "y" : "n");
  if (withComputer) {
    ASSERT_TRUE(session.WaitForText(21, 42, "Same hidden number for you & me?", TimeoutSeconds));
    session.WriteInput("n");
  }
  ASSERT_TRUE(session.WaitUntil([&] { return FieldOpen(session, 5, 7); }, TimeoutSeconds));
}

// Fifteen guesses that cannot be right (the hidden number has three
// different digits), each typed once its field is open.
void LoseTheTurn(PtySession& session) {
  for (int attempt = 1; attempt <= 15; ++attempt) {
    const int row = 4 + attempt;
    ASSERT_TRUE(session.WaitUntil([&] { return FieldOpen(session, row, 7); }, TimeoutSeconds))
        << "attempt " << attempt;
    session.WriteInput("999");
    ASSERT_TRUE(session.WaitForText(row, 7, "999", TimeoutSeconds));
    session.PressKey(VTERM_KEY_ENTER);
    ASSERT_TRUE(session.WaitUntil([&] { return BackgroundAt(session, row, 7) == Black; }, TimeoutSeconds));
  }
  ASSERT_TRUE(session.WaitForText(23, 6, "Oh, well...", TimeoutSeconds));
}

// Nothing of the sound libraries' on the screen, nor on standard error,
// which is the terminal too.
void ExpectNothingFromTheSoundLibraries(const PtySession& session) {
  std::string output = session.Output();
  std::transform(output.begin(), output.end(), output.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* word : {"sdl", "alsa", "audio", "pulse", "jack", "sound", "warning"}) {
    EXPECT_EQ(output.find(word), std::string::npos) << word;
  }
}

enum class Choice { ByKeys, ByClick };

// "Another Round?" answered n, the scoreboard passed, the quit chosen with
// Up and Enter or with a click on it (the mouse in use).
void EndTheGameAndChooseQuit(PtySession& session, Choice choice) {
  session.WriteInput("n");
  ASSERT_TRUE(session.WaitForText(7, 31, "S c o r e b o a r d", TimeoutSeconds));
  session.WriteInput(" ");
  ASSERT_TRUE(session.WaitUntil([&] { return MenuHighlightOn(session, 10); }, TimeoutSeconds));
  if (choice == Choice::ByClick) {
    ASSERT_TRUE(session.WaitUntil([&] { return session.Modes().mouseReporting != 0; }, TimeoutSeconds));
    session.Click(16, 40);
  } else {
    ASSERT_NO_FATAL_FAILURE(PressInMenu(session, VTERM_KEY_UP, 16));
    session.PressKey(VTERM_KEY_ENTER);
  }
  ASSERT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds));
}

void Quit(PtySession& session) {
  session.WriteInput("y");
  const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
  const std::string& output = session.Output();
  EXPECT_TRUE(EndedNormally(status, 0)) << "wait status " << status.value_or(-1) << "; the output ends with:\n"
                                        << output.substr(output.size() - std::min<std::size_t>(output.size(), 3000));
}

TEST(ProgramSound, TheDevicePlaysTheCuesInTheOrderOfTheGameOneAfterTheOther) {
  const TestFolder folder;
  DiskDeviceRecorder device(folder.PathFor("device.pipe"));
  PtySession session(ZIFFERON_BINARY, WithSound({AlsaFileDevice(folder, device.PipePath())}));
  struct Heard {
    Tone tone;
    std::optional<Tone> pause;  // after the tone before, where the queue fixes it
  };
  std::vector<Heard> expected;
  const auto expect = [&](const Tone& tone, std::optional<Tone> pause = std::nullopt) {
    expected.push_back({tone, pause});
  };

  expect(Click);  // the mouse question's box
  ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, "y"));
  expect(Tick);  // y; the closing prompt takes its key without one
  ASSERT_NO_FATAL_FAILURE(PressInMenu(session, VTERM_KEY_DOWN, 12));
  expect(Tick);
  ASSERT_NO_FATAL_FAILURE(PressInMenu(session, VTERM_KEY_UP, 10));
  expect(Tick);
  ASSERT_NO_FATAL_FAILURE(StartAGame(session, false));
  expect(Tick);  // Enter in the menu
  expect(Tick);  // the number of players; the name field takes its keys without one
  expect(Tick);  // n: the computer does not play
  ASSERT_NO_FATAL_FAILURE(LoseTheTurn(session));
  expect(BuzzHigh);
  expect(BuzzLow, BuzzPause);
  // The round's end, queued while the buzz sounds, waits for it.
  expect(Fanfare, NoPause);
  expect(Fanfare, FanfarePause);
  ASSERT_TRUE(session.WaitForText(25, 61, "Another Round?", TimeoutSeconds));
  ASSERT_NO_FATAL_FAILURE(EndTheGameAndChooseQuit(session, Choice::ByClick));
  expect(Tick);  // n
  expect(Tick);  // the click on "Quit the Program"
  expect(Click);  // the quit prompt
  // The game runs ahead of its sound; the end of the program ends the
  // sound too. So the y goes in once the device has played the rest, and
  // its own tick may be cut off.
  // A tone being played is found already, shorter: the last has to be whole.
  const bool playedOut = session.WaitUntil(
      [&] {
        const std::vector<Testing::Burst> bursts = Testing::FindBursts(device.Samples(), SampleRateHz);
        return bursts.size() >= expected.size() &&
               static_cast<double>(bursts[expected.size() - 1].samples) >= expected.back().tone.Samples() - 2;
      },
      TimeoutSeconds);
  ASSERT_TRUE(playedOut) << Described(Testing::FindBursts(device.Samples(), SampleRateHz));
  ASSERT_NO_FATAL_FAILURE(Quit(session));

  EXPECT_EQ(std::count(session.Output().begin(), session.Output().end(), '\a'), 0) << "the bell rang";
  ExpectNothingFromTheSoundLibraries(session);

  const std::vector<float> samples = device.AllSamples();
  const std::vector<Testing::Burst> bursts = Testing::FindBursts(samples, SampleRateHz);
  ASSERT_LE(bursts.size(), expected.size() + 1) << Described(bursts);
  if (bursts.size() > expected.size()) {
    EXPECT_NEAR(bursts.back().frequencyHz, Tick.PitchHz(), bursts.back().frequencyToleranceHz) << "after the quit";
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Tone& tone = expected[i].tone;
    const Testing::Burst& burst = bursts[i];
    SCOPED_TRACE("tone " + std::to_string(i + 1) + ", the " + tone.cue + "; the tones:" + Described(bursts));
    EXPECT_NEAR(burst.frequencyHz, tone.PitchHz(), burst.frequencyToleranceHz);
    // A split between two tones that touch is good to a sample or so.
    EXPECT_NEAR(static_cast<double>(burst.samples), tone.Samples(), 2);
    if (i == 0) continue;
    const double gap = static_cast<double>(burst.firstSample) - static_cast<double>(bursts[i - 1].EndSample());
    EXPECT_GE(gap, 0) << "overlaps the tone before";
    if (expected[i].pause) {
      EXPECT_NEAR(gap, expected[i].pause->Samples(), 2) << "after the tone before";
    }
  }
}

TEST(ProgramSound, MutedTheSoundLibrariesAreNeverLoaded) {
  // With a device that would play, were the sound library loaded.
  const TestFolder folder;
  PtySession::Options options = WithSound({AlsaFileDevice(folder, folder.PathFor("played.raw"))});
  options.arguments = {"--mute"};
  PtySession session(ZIFFERON_BINARY, options);
  // Past the cues of the mouse question and of keys in the menu.
  ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, "y"));
  ASSERT_NO_FATAL_FAILURE(PressInMenu(session, VTERM_KEY_DOWN, 12));
  const std::string maps = session.ProgramMaps();
  ASSERT_NE(maps.find("zifferon"), std::string::npos) << "not the program's map:\n" << maps;
  for (const char* library : {"libSDL2", "libasound", "libpulse", "libX11"}) {
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
  }
  ASSERT_NO_FATAL_FAILURE(PressInMenu(session, VTERM_KEY_DOWN, 16));
  session.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds));
  ASSERT_NO_FATAL_FAILURE(Quit(session));
  ExpectNothingFromTheSoundLibraries(session);
  EXPECT_FALSE(std::filesystem::exists(folder.PathFor("played.raw")));
}

// The last attempt row of a turn's column, and whether its guess was the
// hidden number shown below the frame.
bool TurnSolved(const PtySession& session, int column) {
  std::string lastGuess;
  for (int row = 5; row <= 19; ++row) {
    const std::string guess = session.TextAt(row, column, 3);
    if (guess != "   ") lastGuess = guess;
  }
  return !lastGuess.empty() && lastGuess == session.TextAt(22, column - 1, 3);
}

TEST(ProgramSound, WithoutADeviceTheGameGoesOnSilentlyInRealTimeAndBeepsWithTheBell) {
  const TestFolder folder;
  PtySession session(ZIFFERON_BINARY, WithSound({AlsaConfiguration(folder, "{ type hw card 99 }")}));
  ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, "n"));
  session.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.WaitForText(14, 34, "How many players?", TimeoutSeconds));
  session.WriteInput("1");
  ASSERT_TRUE(session.WaitUntil([&] { return FieldOpen(session, 18, 42); }, TimeoutSeconds));

  // Left on the field's first cell clicks: groups of clicks that fit the
  // keyboard's buffer, each closed by a letter typed on that cell, so that
  // the next group goes in once the last has been taken. With at most 16
  // tones pending, the game has to wait for all but the last 16 to play.
  constexpr int Groups = 6;
  constexpr int LeftsPerGroup = 12;
  int clicks = 0;
  const double startSeconds = Seconds();
  for (int group = 0; group < Groups; ++group) {
    for (int i = 0; i < LeftsPerGroup; ++i) session.PressKey(VTERM_KEY_LEFT);
    const std::string mark = group % 2 == 0 ? "Q" : "W";
    session.WriteInput(mark);
    ASSERT_TRUE(session.WaitForText(18, 42, mark, TimeoutSeconds)) << "group " << group + 1;
    // Behind the first group's letter the cursor is one cell on.
    clicks += group == 0 ? LeftsPerGroup : LeftsPerGroup - 1;
  }
  const double tookSeconds = Seconds() - startSeconds;
  const double clickSeconds = Click.Samples() / SampleRateHz;
  EXPECT_GE(tookSeconds, (clicks - 16) * clickSeconds) << clicks << " clicks";
  // No device to wait for: the tones' time and what the machine takes
  // besides, however loaded.
  EXPECT_LT(tookSeconds, clicks * clickSeconds + TimeoutSeconds) << clicks << " clicks";

  session.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.WaitForText(20, 44, "Can I play, too?", TimeoutSeconds));
  session.WriteInput("y");
  ASSERT_TRUE(session.WaitForText(21, 42, "Same hidden number for you & me?", TimeoutSeconds));
  session.WriteInput("n");
  ASSERT_NO_FATAL_FAILURE(LoseTheTurn(session));
  EXPECT_EQ(std::count(session.Output().begin(), session.Output().end(), '\a'), 0) << "a bell for the buzz";

  // The computer's turn ends with the beep when it finds its number, which
  // without a device is the terminal's bell.
  ASSERT_TRUE(session.WaitForText(25, 64, "Press any key...", TimeoutSeconds));
  session.WriteInput(" ");
  ASSERT_TRUE(session.WaitForText(25, 61, "Another Round?", TimeoutSeconds));
  const bool solved = TurnSolved(session, 68);
  ASSERT_TRUE(session.WaitUntil(
      [&] { return std::count(session.Output().begin(), session.Output().end(), '\a') == (solved ? 1 : 0); },
      TimeoutSeconds))
      << "the computer " << (solved ? "found" : "did not find") << " its number";

  ASSERT_NO_FATAL_FAILURE(EndTheGameAndChooseQuit(session, Choice::ByKeys));
  ASSERT_NO_FATAL_FAILURE(Quit(session));
  ExpectTerminalRestored(session);
  ExpectNothingFromTheSoundLibraries(session);
}

TEST(ProgramSound, TheDeviceTicksForAClickAtTheMouseQuestion) {
  const TestFolder folder;
  DiskDeviceRecorder device(folder.PathFor("device.pipe"));
  PtySession session(ZIFFERON_BINARY, WithSound({AlsaFileDevice(folder, device.PipePath())}));
  ASSERT_TRUE(session.WaitForText(6, 19, "y/n", TimeoutSeconds));
  // The pointer is hidden while the question waits, but the buttons are
  // read: a click is reported, ticks, and is no answer.
  ASSERT_TRUE(session.WaitUntil([&] { return session.Modes().mouseReporting != 0; }, TimeoutSeconds));
  session.Click(6, 19);
  const bool ticked = session.WaitUntil(
      [&] { return Testing::FindBursts(device.Samples(), SampleRateHz).size() >= 2; }, TimeoutSeconds);
  const std::vector<Testing::Burst> bursts = Testing::FindBursts(device.Samples(), SampleRateHz);
  ASSERT_TRUE(ticked) << Described(bursts);
  EXPECT_NEAR(bursts[0].frequencyHz, Click.PitchHz(), bursts[0].frequencyToleranceHz) << "the box";
  EXPECT_NEAR(bursts[1].frequencyHz, Tick.PitchHz(), bursts[1].frequencyToleranceHz) << "the click";
  EXPECT_EQ(session.TextAt(4, 5, 24), "Mouse support is active!");
  // In the terminal the sound is ALSA's library alone: none of the
  // libraries SDL maps for its audio.
  const std::string maps = session.ProgramMaps();
  EXPECT_NE(maps.find("libasound"), std::string::npos) << maps;
  for (const char* library : {"libSDL2", "libpulse", "libX11", "libdbus"}) {
    EXPECT_EQ(maps.find(library), std::string::npos) << library;
  }
  session.WriteInput("n");
  ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
}

TEST(ProgramSound, MutedTheComputersWinRingsNoBell) {
  PtySession::Options options = WithSound({});
  options.arguments = {"--mute"};
  PtySession session(ZIFFERON_BINARY, options);
  ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, "n"));
  ASSERT_NO_FATAL_FAILURE(StartAGame(session, true));
  // Rounds until the computer has found its number once: its beep.
  bool solved = false;
  for (int round = 1; round <= 3 && !solved; ++round) {
    if (round > 1) {
      session.WriteInput("y");
      ASSERT_TRUE(session.WaitUntil([&] { return FieldOpen(session, 5, 7); }, TimeoutSeconds));
    }
    ASSERT_NO_FATAL_FAILURE(LoseTheTurn(session));
    ASSERT_TRUE(session.WaitForText(25, 64, "Press any key...", TimeoutSeconds));
    session.WriteInput(" ");
    ASSERT_TRUE(session.WaitForText(25, 61, "Another Round?", TimeoutSeconds));
    solved = TurnSolved(session, 68);
  }
  ASSERT_TRUE(solved) << "the computer never found its number";
  session.WaitForQuiet(0.3, TimeoutSeconds);
  EXPECT_EQ(std::count(session.Output().begin(), session.Output().end(), '\a'), 0) << "the bell rang";
  ASSERT_NO_FATAL_FAILURE(EndTheGameAndChooseQuit(session, Choice::ByKeys));
  ASSERT_NO_FATAL_FAILURE(Quit(session));
}

}  // namespace
}  // namespace PtyTest
