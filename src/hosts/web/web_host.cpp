/*
 * Joins the machine to the page: keys and pointer positions go into the machine's input queue,
 * while the picture, tones and spoken lines go out to the page. Present paints only when what
 * shows differs from the last paint, and Sleep lets the browser run until input or the next wake.
 * Sleep hands the page cursorLit as the last paint left it, so the screen has to be presented
 * before it.
 */
#include "hosts/web/web_host.h"

#include <algorithm>
#include <string>

#include "pc/wait_time.h"

namespace Hosts {

namespace {

WebHost* CurrentHost = nullptr;

}  // namespace

std::optional<PageTone> PageToneOf(const Pc::Note& note, double nowSeconds) {
  if (note.Silent() || note.EndSeconds() <= nowSeconds) return std::nullopt;
  // A note from 5.0 to 5.5 seen at 4.8 waits 0.2 and lasts 0.5 seconds; seen at 5.2 it starts at
  // once and lasts the remaining 0.3.
  const double delaySeconds = std::max(0.0, note.startSeconds - nowSeconds);
  return PageTone{Pc::SpeakerPitchHz(note.frequencyHz), delaySeconds,
                  note.EndSeconds() - nowSeconds - delaySeconds};
}

WebHost::WebHost(Pc::Machine& pcMachine, Page& hostPage) : machine(pcMachine), page(hostPage) {
  machine.host = this;
  // A browser always has a pointer: a mouse, a pad or a finger.
  machine.mouse.Install(true);
  machine.speaker.SetListener([this](const Pc::Note& note) {
    if (!page.SoundOn()) return;
    if (const auto tone = PageToneOf(note, page.NowSeconds())) page.PlayTone(*tone);
  });
  SoundSwitched();
  CurrentHost = this;
}

WebHost::~WebHost() {
  // The listener holds this object's address, so it must go before the object does.
  machine.speaker.SetListener(nullptr);
  if (machine.host == this) machine.host = nullptr;
  if (CurrentHost == this) CurrentHost = nullptr;
}

WebHost* WebHost::Current() { return CurrentHost; }

bool WebHost::KeyDown(const PageKey& key) {
  const std::optional<Pc::KeyReport> report = KeyReportOf(key);
  if (!report) return false;
  machine.input.Key(*report);
  // So that a key the game refuses is told why.
  if (const std::optional<Pc::BiosKey> typed = report->Keystroke(machine.keyboard.ShiftFlags())) {
    narrator.KeyGiven(*typed);
  }
  return true;
}

void WebHost::PointerAt(Vga::VirtualPixel point, bool onScreen, int buttons, Pc::PointerReach reach) {
  machine.input.PointerAt(point.x, point.y, onScreen, buttons, reach);
}

void WebHost::SoundSwitched() { machine.speaker.audible = page.SoundOn(); }

std::vector<std::string> WebHost::Listen(Speech::ListenerKey which) {
  std::vector<std::string> lines;
  std::string line;
  // Splits the answer at line feeds and drops empty lines: "a\n\nb" gives "a" and "b", the last
  // one needing no line feed.
  for (const char c : narrator.Answer(which, machine.screen)) {
    if (c != '\n') {
      line += c;
    } else if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void WebHost::Present(Pc::ShowMoment moment) {
  // Comes before the early return below, so that changes are spoken even when nothing has to be
  // painted.
  if (moment == Pc::ShowMoment::Waiting) Speak();
  const bool pointerShows = machine.mouse.PointerVisible();
  // The two pointers are opposites, so equal values mean the game's pointer has changed and the
  // page must be told.
  if (systemPointerShown == pointerShows) {
    systemPointerShown = !pointerShows;
    page.ShowSystemPointer(systemPointerShown);
  }
  // Where the hand is outside the driver's window the game's pointer waits
  // at the window's edge: the system's pointer shows where the hand is.
  if (handOutside != machine.PointerOutsideWindow()) {
    handOutside = machine.PointerOutsideWindow();
    page.ShowHandOutsidePointerWindow(handOutside);
  }
  const bool lit = Vga::CursorBlinkOn(page.NowSeconds());
  // A hidden cursor must not cause a repaint at each edge of the blink.
  const bool blinked = machine.screen.Cursor().visible && lit != cursorLit;
  const std::optional<Pc::TextPointer> pointerNow = machine.mouse.PointerOn(machine.screen);
  if (painted && !machine.screen.ChangedSince(paintedMark) && !blinked && pointerNow == pointer) return;
  page.Paint(machine, lit);
  paintedMark = machine.screen.Mark();
  painted = true;
  cursorLit = lit;
  pointer = pointerNow;
}

void WebHost::Sleep(const Pc::Wake& wake) {
  const double now = page.NowSeconds();
  // A negative time stays -1, no limit. A moment already past becomes 0: 9.5 seen at 10 would
  // otherwise give -0.5, which AwaitInput takes as no limit.
  const auto secondsTo = [now](double at) { return at < 0 ? -1 : std::max(0.0, at - now); };
  if (machine.screen.Cursor().visible && page.StartBlinking(machine, cursorLit)) {
    page.AwaitInput(secondsTo(wake.atSeconds));
    // Stops as soon as the wait ends, since the machine must not change while the page blinks its
    // cursor.
    page.StopBlinking();
    return;
  }
  page.AwaitInput(secondsTo(wake.EarliestSeconds()));
}

void WebHost::Speak() {
  std::string lines;
  for (const std::string& line : narrator.Changes(machine.screen)) lines += line + '\n';
  if (!lines.empty()) page.Say(lines);
}

void WebHost::AwaitRestart() {
  // Keys left over from the ended game would otherwise take the offer at once.
  machine.input.Clear();
  machine.keyboard.DiscardTypeAhead();
  // A click anywhere on the screen starts again: the driver's window is
  // the whole screen once more.
  machine.mouse.Reset();
  // A button still counted as down would end the loop below before any click.
  machine.mouse.SetButtons(0);
  page.OfferRestart(true);
  while (!machine.keyboard.KeyWaiting() && machine.mouse.Status().buttons == 0) machine.WaitForInput();
  // The key that took the offer must not reach the new game as its first input.
  machine.keyboard.DiscardTypeAhead();
  page.OfferRestart(false);
}

}  // namespace Hosts
