/*
 * Feeds a script of inputs to the machine in place of a person. The builder methods append steps
 * to a queue, and Sleep, called when the machine waits, takes them off and passes them to the
 * machine's input while moving a made-up clock. Tones are collected through a listener for tests
 * to read.
 */
#include "hosts/headless/headless_host.h"

#include <algorithm>

namespace Hosts {

namespace {
// Each scripted input is taken to come this long after the one before, so
// that the speaker's queue drains as it would for a person at the keys.
constexpr double SecondsPerInput = 0.1;
}  // namespace

HeadlessHost::HeadlessHost(Pc::Machine& machineToRun, MouseSetup mouseSetup) : machine(machineToRun) {
  machine.host = this;
  if (mouseSetup != MouseSetup::None) machine.mouse.Install(mouseSetup == MouseSetup::Mouse);
  machine.speaker.SetListener([this](const Pc::Note& note) { tones.push_back(note); });
}

HeadlessHost::~HeadlessHost() {
  // The listener captures this object, so it must be gone before the object is.
  machine.speaker.SetListener(nullptr);
  // Another host may have been put in place since; that one stays.
  if (machine.host == this) machine.host = nullptr;
}

HeadlessHost& HeadlessHost::Key(char character) {
  // The cast keeps characters above 127 in the range 128 to 255 where char is signed.
  return BiosKeystroke({static_cast<std::uint8_t>(character), 0});
}

HeadlessHost& HeadlessHost::Keys(std::string_view characters) {
  for (const char c : characters) Key(c);
  return *this;
}

HeadlessHost& HeadlessHost::ExtendedKey(std::uint8_t scanCode) { return BiosKeystroke({0, scanCode}); }

HeadlessHost& HeadlessHost::BiosKeystroke(Pc::BiosKey key) {
  Step step;
  step.key = key;
  script.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::MoveTo(int row, int column) {
  Step step;
  step.kind = Step::Kind::Move;
  step.x = Pc::MouseDriver::CellToPixelX(column);
  step.y = Pc::MouseDriver::CellToPixelY(row);
  script.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::Press(int buttons) {
  Step step;
  step.kind = Step::Kind::Buttons;
  step.buttons = buttons;
  script.push_back(step);
  return *this;
}

HeadlessHost& HeadlessHost::Release() { return Press(0); }

// Three separate steps, so the game has to wait for input three times before the whole click is
// played.
HeadlessHost& HeadlessHost::Click(int row, int column) { return MoveTo(row, column).Press().Release(); }

HeadlessHost& HeadlessHost::Pass(double seconds) {
  Step step;
  step.kind = Step::Kind::Pass;
  step.seconds = seconds;
  script.push_back(step);
  return *this;
}

std::string HeadlessHost::Text(int row, int column, int length) const {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(At(row, column + i).character);
  return text;
}

void HeadlessHost::Sleep(const Pc::Wake& wake) {
  if (!wake.forInput) {
    // A wake time already past leaves the clock where it is; it never runs backwards.
    nowSeconds = std::max(nowSeconds, wake.atSeconds);
    return;
  }
  // A refill that returns true but adds no input still ends in ScriptSpent below, so a wait cannot
  // hang.
  if (script.empty() && scriptRefill && !scriptRefill(*this)) throw ScriptSpent{};
  while (!script.empty()) {
    const Step step = script.front();
    script.pop_front();
    switch (step.kind) {
      case Step::Kind::Pass:
        // Passing time is no input, so the loop goes on to the next step: Pass(2) and then a key
        // move the clock by 2.1 seconds in a single wait.
        nowSeconds += step.seconds;
        continue;
      case Step::Kind::Key:
        machine.input.Typed(step.key);
        break;
      case Step::Kind::Move:
        machine.input.DriverPosition(step.x, step.y);
        break;
      case Step::Kind::Buttons:
        machine.input.DriverButtons(step.buttons);
        break;
    }
    nowSeconds += SecondsPerInput;
    return;
  }
  throw ScriptSpent{};
}

}  // namespace Hosts
