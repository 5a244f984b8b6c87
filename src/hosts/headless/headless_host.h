// A host without a terminal, for tests: it plays a script of keys, clicks,
// pointer moves and clock steps into the machine, records what the speaker
// and the bell were asked for, and lets a test read any cell.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.h"

namespace Hosts {

// Thrown when the game waits for input and the script has nothing left, so
// that a test can inspect the screen at that point.
struct ScriptSpent : std::exception {
  const char* what() const noexcept override { return "the game waits for input; the script is spent"; }
};

enum class MouseSetup { None, DriverWithoutMouse, Mouse };

class HeadlessHost final : public Pc::Host {
 public:
  explicit HeadlessHost(Pc::Machine& machine, MouseSetup mouseSetup = MouseSetup::None);
  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  // The script, played one input at a time as the game waits for input.
  HeadlessHost& Key(char character);
  HeadlessHost& Keys(std::string_view characters);  // one key each
  HeadlessHost& ExtendedKey(std::uint8_t scanCode);
  HeadlessHost& BiosKeystroke(Pc::BiosKey key);
  HeadlessHost& MoveTo(int row, int column);
  HeadlessHost& Press(int buttons = 1);
  HeadlessHost& Release();
  HeadlessHost& Click(int row, int column);  // move, press, release
  HeadlessHost& Pass(double seconds);        // the clock moves on
  bool ScriptLeft() const { return !script.empty(); }
  // Asked for more script whenever it is spent, before the host gives up:
  // a player that reads the screen and answers. Returns false to stop.
  void SetScriptRefill(std::function<bool(HeadlessHost&)> refill) { scriptRefill = std::move(refill); }

  // What the screen shows.
  Pc::Cell At(int row, int column) const { return machine.screen.At(row, column); }
  std::string Text(int row, int column, int length) const;
  std::string Row(int row) const { return Text(row, 1, Pc::TextScreen::Columns); }
  const Pc::CursorState& Cursor() const { return machine.screen.Cursor(); }

  // What the game asked of the speaker, the bell and the keyboard's toggles.
  const std::vector<Pc::Note>& Tones() const { return tones; }
  void ForgetTones() { tones.clear(); }
  int Bells() const { return bells; }
  const std::vector<std::uint8_t>& ShiftFlagWrites() const { return shiftFlagWrites; }

  Pc::WallClockTime wallClock{1991, 6, 15, 14, 30, 7.25};

  // The machine's wait, for a test that plays one step of the script.
  void WaitForInput() { machine.WaitForInput(); }

  // Pc::Host
  void Present(Pc::ShowMoment) override {}
  // For input: the script's next input; for the time: the clock moves on
  // to it.
  void Sleep(const Pc::Wake& wake) override;
  double MonotonicSeconds() override { return nowSeconds; }
  Pc::WallClockTime LocalTime() override { return wallClock; }
  void Bell() override { ++bells; }
  void ShiftFlagsWritten(std::uint8_t flags) override { shiftFlagWrites.push_back(flags); }

 private:
  struct Step {
    enum class Kind { Key, Move, Buttons, Pass } kind = Kind::Key;
    Pc::BiosKey key;
    int x = 0;
    int y = 0;
    int buttons = 0;
    double seconds = 0;
  };

  Pc::Machine& machine;
  std::deque<Step> script;
  std::function<bool(HeadlessHost&)> scriptRefill;
  std::vector<Pc::Note> tones;
  int bells = 0;
  std::vector<std::uint8_t> shiftFlagWrites;
  double nowSeconds = 1000;
};

}  // namespace Hosts
