#include "hosts/web/browser/browser_page.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "hosts/speech/screen_speech.h"
#include "hosts/vga/psf_font.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "pc/wait_time.h"

// The page's side of each call is in web/page.js, in the object
// ZifferonPage.

// Suspends the program until the page has input or the time is up; the
// browser runs meanwhile.
EM_ASYNC_JS(void, PageAwaitInput, (double timeoutMs), { await ZifferonPage.awaitInput(timeoutMs); });
// Suspends the program until the font file is in FontBuffer; returns its
// size, 0 without one.
EM_ASYNC_JS(int, PageFetchFont, (), { return await ZifferonPage.fetchFont(); });
EM_JS(void, PageShowProblem, (const char* text), { ZifferonPage.showProblem(UTF8ToString(text)); });
EM_JS(int, PageShownWidth, (), { return ZifferonPage.shownWidth(); });
EM_JS(int, PageShownHeight, (), { return ZifferonPage.shownHeight(); });
EM_JS(void, PagePutPixels, (const std::uint8_t* bytes, int x, int y, int width, int height),
      { ZifferonPage.putPixels(bytes, x, y, width, height); });
EM_JS(int, PageSoundOn, (), { return ZifferonPage.soundOn() ? 1 : 0; });
EM_JS(void, PagePlayTone, (double pitchHz, double delaySeconds, double durationSeconds),
      { ZifferonPage.playTone(pitchHz, delaySeconds, durationSeconds); });
EM_JS(void, PageShowSystemPointer, (int shown), { ZifferonPage.showSystemPointer(shown !== 0); });
EM_JS(int, PageAsksFast, (), { return new URLSearchParams(location.search).has('fast') ? 1 : 0; });
EM_JS(void, PageOfferRestart, (int offered), { ZifferonPage.offerRestart(offered !== 0); });
// web/read_aloud.js.
EM_JS(void, PageSay, (const char* lines), {
  if (ZifferonPage.say) ZifferonPage.say(UTF8ToString(lines));
});

namespace Hosts {

namespace {

std::vector<std::uint8_t> fontBytes;
BrowserPage* current = nullptr;

}  // namespace

bool PageAsksForNoPace() { return PageAsksFast() != 0; }
BrowserPage* CurrentBrowserPage() { return current; }

std::span<std::uint8_t> FontBuffer(std::size_t size) {
  // A file far larger than any console font might not even fit in the
  // page's memory: it gets no buffer, and the page copies nothing.
  if (size > Vga::MaximumFontBytes) return {};
  fontBytes.assign(size, 0);
  return fontBytes;
}

BrowserPage::BrowserPage()
    // Not cleared: each paint writes what it hands on.
    : band(new std::uint32_t[BandPixels]) {
  current = this;
  scaler.SetShownSize(PageShownWidth(), PageShownHeight());
  const int size = PageFetchFont();
  std::string error = "the font did not load";
  std::optional<Vga::Font> font;
  if (static_cast<std::size_t>(size) > Vga::MaximumFontBytes) {
    error = Vga::FontTooLarge;
  } else if (size > 0) {
    font = Vga::ParsePsf(std::span(fontBytes).first(static_cast<std::size_t>(size)), error);
  }
  if (font) {
    renderer.emplace(*font);
  } else {
    PageShowProblem(("Cannot show the game: " + error + ".").c_str());
  }
  fontBytes = {};
}

BrowserPage::~BrowserPage() {
  if (current == this) current = nullptr;
}

void BrowserPage::ShowAt(int widthPixels, int heightPixels) {
  scaler.SetShownSize(widthPixels, heightPixels);
  PutShown(Vga::Rect{0, 0, scaler.ShownWidth(), scaler.ShownHeight()});
}

void BrowserPage::PutShown(Vga::Rect part) {
  if (!renderer || part.Empty()) return;
  const int bandRows = std::max(1, BandPixels / part.width);
  for (int top = part.y; top < part.y + part.height; top += bandRows) {
    const Vga::Rect rows{part.x, top, part.width, std::min(bandRows, part.y + part.height - top)};
    if (static_cast<long>(rows.width) * rows.height > BandPixels) return;  // wider than any screen
    scaler.Scale(renderer->Pixels(), rows, band.get(), rows.width);
    // 0xFFRRGGBB words to the canvas's bytes red, green, blue, alpha.
    std::uint32_t* pixel = band.get();
    for (long i = 0, count = static_cast<long>(rows.width) * rows.height; i < count; ++i, ++pixel) {
      const std::uint32_t p = *pixel;
      *pixel = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
    PagePutPixels(reinterpret_cast<const std::uint8_t*>(band.get()), rows.x, rows.y, rows.width, rows.height);
  }
}

double BrowserPage::NowSeconds() { return Pc::MonotonicSeconds(); }

Pc::WallClockTime BrowserPage::LocalTime() { return Pc::LocalTime(); }

void BrowserPage::AwaitInput(double timeoutSeconds) {
  PageAwaitInput(Pc::TimeoutMs(timeoutSeconds));
}

void BrowserPage::Paint(const Pc::Machine& machine, bool cursorLit) {
  if (!renderer) return;
  const Vga::Rect changed = renderer->Draw(machine.screen, machine.mouse.PointerOn(machine.screen), cursorLit);
  // The changed part alone, and the shown pixels it blends into.
  PutShown(scaler.ShownPart(changed));
}

bool BrowserPage::SoundOn() { return PageSoundOn() != 0; }

void BrowserPage::PlayTone(const PageTone& tone) {
  PagePlayTone(tone.pitchHz, tone.delaySeconds, tone.durationSeconds);
}

void BrowserPage::ShowSystemPointer(bool shown) { PageShowSystemPointer(shown ? 1 : 0); }

void BrowserPage::OfferRestart(bool offered) { PageOfferRestart(offered ? 1 : 0); }

void BrowserPage::Say(std::string_view lines) { PageSay(std::string(lines).c_str()); }

}  // namespace Hosts

// The whole screen's text as a screen reader is to say it, each line ended
// by a line feed; "" without a machine. Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ZifferonScreenText() {
  static std::string text;
  text.clear();
  if (!Pc::HaveMachine()) return text.c_str();
  namespace Speech = Hosts::Speech;
  for (const std::string& line : Speech::ScreenLines(Speech::CellsOf(Pc::TheMachine().screen))) text += line + '\n';
  return text.c_str();
}
