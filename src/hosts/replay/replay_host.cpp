/*
 * Drives the game from Sleep: a timed wait just passes the time, while a wait for input takes one
 * character off the script or, once none is left, prints the screen and reports the end of input.
 */
#include "hosts/replay/replay_host.h"

#include <poll.h>

#include "pc/clock.h"
#include "pc/cp437.h"
#include "pc/keystrokes.h"

namespace Hosts {

ReplayHost::ReplayHost(Pc::Machine& pcMachine, std::string keys, std::FILE* output)
    : machine(pcMachine), script(std::move(keys)), out(output) {
  machine.host = this;
}

ReplayHost::~ReplayHost() {
  // Another host may have been attached since; its pointer is left alone.
  if (machine.host == this) machine.host = nullptr;
}

double ReplayHost::MonotonicSeconds() { return Pc::MonotonicSeconds(); }

Pc::WallClockTime ReplayHost::LocalTime() { return Pc::LocalTime(); }

void ReplayHost::Sleep(const Pc::Wake& wake) {
  if (!wake.forInput) {
    poll(nullptr, 0, wake.timeoutMs);
    return;
  }
  if (next >= script.size()) {
    const std::string text = ScreenText();
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
    machine.input.Ended(0);
    return;
  }
  const char character = script[next++];
  // A character with no keystroke is still used up, and this wait ends with nothing typed.
  if (const auto key = Pc::CharacterKeystroke(character == '\n' ? '\r' : character)) machine.input.Typed(*key);
}

std::string ReplayHost::ScreenText() const {
  std::string text;
  for (int row = 1; row <= Pc::TextScreen::Rows; ++row) {
    std::string line;
    for (int column = 1; column <= Pc::TextScreen::Columns; ++column) {
      line += Pc::Utf8Of(Pc::Cp437ToUnicode(machine.screen.At(row, column).character));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A blank row still gives its newline, so the row count holds.
    text += line + '\n';
  }
  return text;
}

std::string ReadStandardInput() {
  std::string script;
  char bytes[4096];
  for (std::size_t count; (count = std::fread(bytes, 1, sizeof bytes, stdin)) > 0;) script.append(bytes, count);
  return script;
}

}  // namespace Hosts
