#include "hosts/web/web_host.h"

#include <algorithm>
#include <string>

#include "pc/wait_time.h"

namespace Hosts {

namespace {

WebHost* CurrentHost = nullptr;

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
  CurrentHost = this;
}

WebHost::~WebHost() {
  machine.speaker.SetListener(nullptr);
  if (machine.host == this) machine.host = nullptr;
  if (CurrentHost == this) CurrentHost = nullptr;
}

WebHost* WebHost::Current() { return CurrentHost; }

bool WebHost::KeyDown(const PageKey& key) {
  const auto bios = BiosKeyOf(key, machine.keyboard.NumLockOn());
  if (!bios) return false;
  if (events.size() < MaxQueuedEvents) events.push_back(Event{Event::Kind::Key, *bios});
  return true;
}

void WebHost::PointerAt(Vga::VirtualPixel point, bool onScreen, int buttons) {
  QueuePointer(Event{Event::Kind::Place, {}, double(point.x), double(point.y), onScreen, buttons});
}

void WebHost::PointerMoved(double dx, double dy, int buttons) {
  QueuePointer(Event{Event::Kind::Motion, {}, dx, dy, true, buttons});
}

void WebHost::QueuePointer(Event event) {
  event.changesButtons = event.buttons != queuedButtons;
  queuedButtons = event.buttons;
  if (!events.empty() && !event.changesButtons) {
    Event& last = events.back();
    // A move after a move: one, where it ends. A press stays where it was.
    if (last.kind == event.kind && !last.changesButtons) {
      if (event.kind == Event::Kind::Motion) {
        last.x += event.x;
        last.y += event.y;
      } else {
        last = event;
      }
      return;
    }
  }
  if (events.size() < MaxQueuedEvents) events.push_back(event);
}

void WebHost::SoundSwitched() { machine.speaker.audible = page.SoundOn(); }

bool WebHost::TakeInput() {
  bool delivered = false;
  while (!events.empty()) {
    const Event event = events.front();
    events.pop_front();
    delivered = true;
    switch (event.kind) {
      case Event::Kind::Key:
        machine.keyboard.Push(event.key);
        narrator.KeyGiven(event.key);
        continue;
      case Event::Kind::Place:
        pointerInput.PointerAt(static_cast<int>(event.x), static_cast<int>(event.y), event.onScreen, event.buttons);
        break;
      case Event::Kind::Motion:
        pointerInput.PointerMoved(event.x, event.y, event.buttons);
        break;
    }
    if (pointerInput.GiveTo(machine.mouse) == Pc::PointerInput::Taken::ButtonsChanged) break;
  }
  return delivered;
}

void WebHost::TakeWaitingInput() {
  while (!events.empty()) TakeInput();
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

void WebHost::Await(double deadlineSeconds) {
  const double now = page.NowSeconds();
  if (machine.screen.Cursor().visible && page.StartBlinking(machine, cursorLit)) {
    page.AwaitInput(deadlineSeconds < 0 ? -1 : std::max(0.0, deadlineSeconds - now));
    page.StopBlinking();
    return;
  }
  page.AwaitInput(Pc::WaitLimitSeconds(machine.screen, now, deadlineSeconds));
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
    Await(-1);
    Present();
  }
}

void WebHost::WaitUntil(double monotonicSeconds) {
  Present();  // what the game drew before pausing is seen during the pause
  for (;;) {
    TakeInput();
    Present();
    if (page.NowSeconds() >= monotonicSeconds) return;
    Await(monotonicSeconds);
  }
}

void WebHost::AwaitRestart() {
  events.clear();
  page.OfferRestart(true);
  for (;;) {
    Present();
    const bool restart = std::any_of(events.begin(), events.end(), [](const Event& event) {
      return event.kind == Event::Kind::Key || event.buttons != 0;
    });
    events.clear();
    if (restart) break;
    Await(-1);
  }
  page.OfferRestart(false);
}

}  // namespace Hosts
