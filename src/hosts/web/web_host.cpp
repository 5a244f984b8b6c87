#include "hosts/web/web_host.h"

#include <algorithm>
#include <string>

namespace Hosts {

namespace {

WebHost* current = nullptr;

// Events the page may queue while the game does not take them; a key
// beyond is lost, as one typed into a full keyboard buffer is.
constexpr std::size_t MaxQueuedEvents = 64;

}  // namespace

std::optional<PageTone> PageToneOf(const Pc::Note& note, double nowSeconds) {
  if (note.Silent() || note.EndSeconds() <= nowSeconds) return std::nullopt;
  const double delaySeconds = std::max(0.0, note.startSeconds - nowSeconds);
  return PageTone{Pc::SpeakerPitchHz(note.frequencyHz), delaySeconds,
                  note.EndSeconds() - nowSeconds - delaySeconds};
}

WebHost::WebHost(Pc::Machine& pcMachine, Page& hostPage) : machine(pcMachine), page(hostPage) {
  machine.host = this;
  // A browser always has a pointer: a mouse, a pad or a finger.
  machine.mouse.Install(true);
  machine.screen.MarkAllChanged();
  machine.speaker.SetListener([this](const Pc::Note& note) {
    if (!page.SoundOn()) return;
    if (const auto tone = PageToneOf(note, page.NowSeconds())) page.PlayTone(*tone);
  });
  SoundSwitched();
  current = this;
}

WebHost::~WebHost() {
  machine.speaker.SetListener(nullptr);
  if (machine.host == this) machine.host = nullptr;
  if (current == this) current = nullptr;
}

WebHost* WebHost::Current() { return current; }

bool WebHost::KeyDown(const PageKey& key) {
  const auto bios = BiosKeyOf(key, machine.keyboard.NumLockOn());
  if (!bios) return false;
  if (events.size() < MaxQueuedEvents) events.push_back(Event{bios, {}, 0});
  return true;
}

void WebHost::PointerAt(Vga::VirtualPixel point, int newButtons) {
  // Moves between two button changes count only where they end.
  if (!events.empty() && !events.back().key && events.back().buttons == newButtons) {
    events.back().point = point;
    return;
  }
  if (events.size() < MaxQueuedEvents) events.push_back(Event{std::nullopt, point, newButtons});
}

void WebHost::SoundSwitched() { machine.speaker.audible = page.SoundOn(); }

bool WebHost::TakeInput() {
  bool delivered = false;
  while (!events.empty()) {
    const Event event = events.front();
    events.pop_front();
    delivered = true;
    if (event.key) {
      machine.keyboard.Push(*event.key);
      continue;
    }
    machine.mouse.HostMoveTo(event.point.x, event.point.y);
    if (event.buttons != buttons) {
      buttons = event.buttons;
      machine.mouse.HostSetButtons(buttons);
      break;
    }
  }
  return delivered;
}

void WebHost::Present() {
  const bool pointerShows = machine.mouse.PointerVisible();
  if (systemPointerShown == pointerShows) {
    systemPointerShown = !pointerShows;
    page.ShowSystemPointer(systemPointerShown);
  }
  const bool lit = Vga::CursorBlinkOn(page.NowSeconds());
  const bool blinked = machine.screen.Cursor().visible && lit != cursorLit;
  const std::optional<Pc::TextPointer> pointerNow = machine.mouse.PointerOn(machine.screen);
  if (painted && !machine.screen.AnythingChanged() && !blinked && pointerNow == pointer) return;
  page.Paint(machine, lit);
  machine.screen.ClearChanges();
  painted = true;
  cursorLit = lit;
  pointer = pointerNow;
}

double WebHost::AwaitLimit(double deadlineSeconds) {
  const double now = page.NowSeconds();
  double until = deadlineSeconds;
  if (machine.screen.Cursor().visible) {
    const double blink = Vga::NextCursorBlinkChange(now);
    if (until < 0 || blink < until) until = blink;
  }
  return until < 0 ? -1 : std::max(0.0, until - now);
}

void WebHost::Speak() {
  std::string lines;
  for (const std::string& line : narrator.Changes(machine.screen)) lines += line + '\n';
  if (!lines.empty()) page.Say(lines);
}

void WebHost::WaitForInput() {
  Speak();
  Present();
  while (!TakeInput()) {
    page.AwaitInput(AwaitLimit(-1));
    Present();
  }
}

void WebHost::WaitUntil(double monotonicSeconds) {
  Present();  // what the game drew before pausing is seen during the pause
  for (;;) {
    TakeInput();
    Present();
    if (page.NowSeconds() >= monotonicSeconds) return;
    page.AwaitInput(AwaitLimit(monotonicSeconds));
  }
}

void WebHost::AwaitRestart() {
  events.clear();
  page.OfferRestart(true);
  for (;;) {
    Present();
    const bool restart = std::any_of(events.begin(), events.end(),
                                     [](const Event& event) { return event.key || event.buttons != 0; });
    events.clear();
    if (restart) break;
    page.AwaitInput(AwaitLimit(-1));
  }
  page.OfferRestart(false);
}

}  // namespace Hosts
