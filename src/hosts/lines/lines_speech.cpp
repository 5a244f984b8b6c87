// What the lines host says, and the listener's keys.
#include <cstdio>

#include "hosts/lines/lines_host.h"

namespace Hosts {

void LinesHost::WriteSaid(const std::string& text) {
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void LinesHost::Speak() {
  Pc::TextScreen& screen = machine.screen;
  // This host alone presents its machine: the change marks are its own.
  using Changed = Speech::Narrator::Changed;
  const Changed changed = screenChangedSinceWait     ? Changed::Anything
                          : screen.AnythingChanged() ? Changed::Marked
                                                     : Changed::Nothing;
  WriteSaid(narrator.AtWait(screen, changed));
  screen.ClearChanges();
  screenChangedSinceWait = false;
}

void LinesHost::SpeakWhileWorking() {
  Pc::TextScreen& screen = machine.screen;
  if (!screen.AnythingChanged()) return;
  screen.ClearChanges();
  screenChangedSinceWait = true;
  WriteSaid(narrator.WhileWorking(screen));
}

bool LinesHost::ListenerTook(Pc::BiosKey key) {
  const std::optional<Speech::ListenerKey> which = narrator.ListenerKeyOf(key);
  if (!which) return false;
  WriteSaid(narrator.Answer(*which, machine.screen));
  return true;
}

void LinesHost::GiveKey(Pc::BiosKey key) {
  machine.keyboard.Push(key);
  narrator.KeyGiven(key);
}

}  // namespace Hosts
