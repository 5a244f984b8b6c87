// What the lines host says, and the listener's keys.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "hosts/lines/lines_host.h"

namespace Hosts {

// Out at once. What cannot be written (a full disk, a closed output) ends
// the program: nobody hears the game any more.
void LinesHost::WriteSaid(const std::string& text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    throw std::runtime_error(std::string("write error: ") + std::strerror(errno));
  }
}

void LinesHost::Speak() { WriteSaid(narrator.AtWait(machine.screen)); }

void LinesHost::SpeakWhileWorking() { WriteSaid(narrator.WhileWorking(machine.screen)); }

bool LinesHost::ListenerTook(const Pc::KeyReport& key) {
  // The listener's keys come typed, as a terminal sends them.
  if (key.kind != Pc::KeyReport::Kind::Typed) return false;
  const std::optional<Speech::ListenerKey> which = narrator.ListenerKeyOf(key.typed);
  if (!which) return false;
  WriteSaid(narrator.Answer(*which, machine.screen));
  return true;
}

void LinesHost::GiveKey(Pc::InputQueue& queue, const Pc::KeyReport& key) {
  queue.Key(key);
  if (const std::optional<Pc::BiosKey> typed = key.Keystroke(machine.keyboard.ShiftFlags())) {
    narrator.KeyGiven(*typed);
  }
}

bool LinesHost::HandOverScriptKey(Pc::InputQueue& queue) {
  while (const std::optional<Pc::BiosKey> key = script.Next()) {
    if (ListenerTook(*key)) continue;
    GiveKey(queue, *key);
    return true;
  }
  return false;
}

}  // namespace Hosts
