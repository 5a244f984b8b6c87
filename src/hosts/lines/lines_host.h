// The host that presents the stand-in PC as plain lines of text, for a
// screen reader or a braille display: at every wait for input it writes
// what changed on the PC's screen since the last one (the rules are in
// hosts/speech/screen_speech.h), and nothing else, on standard output.
//
// Keys come from the terminal, decoded as the terminal host decodes them,
// the terminal taken over for no more than reading them one by one and
// given back on every way out. From a pipe or a file they are a script:
// one key is handed to the game at each of its waits, so that no wait's
// discarding of the keys typed ahead throws the script's next ones away,
// and the program ends where the script does. There is no mouse. F2 on the
// terminal is the listener's, not the game's: it reads the whole screen
// once, as the page's F2 does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "hosts/lines/script_keys.h"
#include "hosts/speech/screen_speech.h"
#include "hosts/terminal_input/input_decoder.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace Hosts {

struct LinesSettings {
  // The time of day and date the PC's clock shows throughout, in place of
  // the system's: a fixed seed for the game's numbers, for tests.
  std::optional<Pc::WallClockTime> fixedTime;
};

// "YYYY-MM-DD HH:MM:SS" (or with a T between date and time).
std::optional<Pc::WallClockTime> ParseWallClockTime(std::string_view text);
// ZIFFERON_TEST_TIME, when set to such a time.
LinesSettings LinesSettingsFromEnvironment();

class LinesHost final : public Pc::Host {
 public:
  // Becomes the machine's host; with a terminal on standard input, takes
  // its keys one by one, without echo.
  explicit LinesHost(Pc::Machine& machine, LinesSettings settings = {});
  ~LinesHost() override;  // the terminal as it was found
  LinesHost(const LinesHost&) = delete;
  LinesHost& operator=(const LinesHost&) = delete;

  // The lines are said only as the game begins to wait: what it draws and
  // overdraws meanwhile (the computer's search) is no news to a listener.
  void Present(Pc::ShowMoment moment) override;
  // The terminal's keys that have come, to the queue.
  void Collect(Pc::InputQueue& queue) override;
  // On a terminal, until it sends something or a signal comes; from a
  // script, one key for each wait for input, read as it comes.
  void Sleep(const Pc::Wake& wake) override;
  double MonotonicSeconds() override;
  Pc::WallClockTime LocalTime() override;
  // A bell is no plain text; the speaker's tones sound through the sound
  // host.
  void Bell() override {}
  void ShiftFlagsWritten(std::uint8_t flags) override;
  // An unfinished escape sequence is given up by then.
  double DeadlineSeconds() override;

 private:
  struct Terminal;

  // Writes what changed since the last wait.
  void Speak();
  // Writes everything on the screen, for a listener who asked.
  void SpeakWholeScreen();
  // Reads what the script's pipe or file holds, waiting as long as the
  // wake allows, and hands over one key of it.
  void ReadScript(const Pc::Wake& wake, Pc::InputQueue& queue);

  Pc::Machine& machine;
  LinesSettings settings;
  Speech::Narrator narrator;
  std::unique_ptr<Terminal> terminal;  // none when the keys are a script
  InputDecoder decoder;
  ScriptKeys script;
  bool scriptEnded = false;
  bool polled = false;  // the last sleep's poll found nothing waiting
};

}  // namespace Hosts
