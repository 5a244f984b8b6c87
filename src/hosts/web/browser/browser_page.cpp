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
// The page blinks the cursor's part of the canvas (x, y, width x height)
// between the picture as painted and the blinked one: the blink changes in
// delayMs, to the blinked picture when blinkedNext (else from it), and
// again every halfPeriodMs, until PageStopBlinking puts back the painted
// one.
EM_JS(void, PageBlinkCursor, (const std::uint8_t* painted, const std::uint8_t* blinked, int x, int y, int width,
                              int height, double delayMs, double halfPeriodMs, int blinkedNext),
      { ZifferonPage.blinkCursor(painted, blinked, x, y, width, height, delayMs, halfPeriodMs, blinkedNext !== 0); });
EM_JS(void, PageStopBlinking, (), { ZifferonPage.stopBlinking(); });
EM_JS(int, PageSoundOn, (), { return ZifferonPage.soundOn() ? 1 : 0; });
EM_JS(void, PagePlayTone, (double pitchHz, double delaySeconds, double durationSeconds),
      { ZifferonPage.playTone(pitchHz, delaySeconds, durationSeconds); });
EM_JS(void, PageShowSystemPointer, (int shown), { ZifferonPage.showSystemPointer(shown !== 0); });
EM_JS(void, PageShowHandOutside, (int outside), { ZifferonPage.showHandOutside(outside !== 0); });
EM_JS(int, PageAsksFast, (), { return new URLSearchParams(location.search).has('fast') ? 1 : 0; });
EM_JS(void, PageOfferRestart, (int offered), { ZifferonPage.offerRestart(offered !== 0); });
// web/read_aloud.js.
EM_JS(void, PageSay, (const char* lines), {
  if (ZifferonPage.say) ZifferonPage.say(UTF8ToString(lines));
});

namespace Hosts {

namespace {

std::vector<std::uint8_t> fontBytes;
BrowserPage* CurrentPage = nullptr;
// The font the program read, for the page's labels drawn in it.
std::optional<Vga::Font> PageFont;

}  // namespace

bool PageAsksForNoPace() { return PageAsksFast() != 0; }
BrowserPage* CurrentBrowserPage() { return CurrentPage; }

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
  CurrentPage = this;
  scaler.SetShownSize(PageShownWidth(), PageShownHeight());
  const int size = PageFetchFont();
  std::string error = "the font did not load";
  std::optional<Vga::Font> font;
  if (static_cast<std::size_t>(size) > Vga::MaximumFontBytes) {
    error = Vga::FontTooLarge;
  } else if (size > 0) {
    font = Vga::ParsePsf(std::span(fontBytes).first(static_cast<std::size_t>(size)), error);
  }
  PageFont = font;
  if (font) {
    renderer.emplace(*font);
  } else {
    PageShowProblem(("Cannot show the game: " + error + ".").c_str());
  }
  fontBytes = {};
}

BrowserPage::~BrowserPage() {
  if (CurrentPage == this) CurrentPage = nullptr;
}

void BrowserPage::ShowAt(int widthPixels, int heightPixels) {
  // A blink goes on at the new size, from the picture as painted.
  const Pc::Machine* blinkingMachine = blinking;
  StopBlinking();
  scaler.SetShownSize(widthPixels, heightPixels);
  PutShown(Vga::Rect{0, 0, scaler.ShownWidth(), scaler.ShownHeight()});
  if (blinkingMachine != nullptr) StartBlinking(*blinkingMachine, blinkingFromLit);
}

void BrowserPage::ShownPixels(Vga::Rect part, std::uint32_t* out) const {
  scaler.Scale(renderer->Colors(), part, out, part.width);
  // 0xFFRRGGBB words to the canvas's bytes red, green, blue, alpha.
  for (long i = 0, count = static_cast<long>(part.width) * part.height; i < count; ++i, ++out) {
    const std::uint32_t p = *out;
    *out = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
  }
}

void BrowserPage::PutShown(Vga::Rect part) {
  if (!renderer || part.Empty()) return;
  const int bandRows = std::max(1, BandPixels / part.width);
  for (int top = part.y; top < part.y + part.height; top += bandRows) {
    const Vga::Rect rows{part.x, top, part.width, std::min(bandRows, part.y + part.height - top)};
    if (static_cast<long>(rows.width) * rows.height > BandPixels) return;  // wider than any screen
    ShownPixels(rows, band.get());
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

bool BrowserPage::StartBlinking(const Pc::Machine& machine, bool cursorLit) {
  StopBlinking();
  // Without a font nothing shows, and nothing blinks.
  if (!renderer) return true;
  // The cursor's cell drawn the other way, then back as painted: the shown
  // pixels of that cell, and of the seams it blends into, are the two
  // pictures.
  const std::optional<Pc::TextPointer> pointer = machine.mouse.PointerOn(machine.screen);
  const Vga::Rect part = scaler.ShownPart(renderer->Draw(machine.screen, pointer, !cursorLit));
  const std::size_t size = static_cast<std::size_t>(std::max(0, part.width)) * std::max(0, part.height);
  // (A part larger than a band is on no screen.)
  const bool blinks = !part.Empty() && size <= BandPixels;
  if (blinks) {
    blinkPictures.resize(2 * size);
    ShownPixels(part, blinkPictures.data() + size);
  }
  renderer->Draw(machine.screen, pointer, cursorLit);
  // A cursor of no lines has nothing to blink.
  if (!blinks) return part.Empty();
  ShownPixels(part, blinkPictures.data());
  blinking = &machine;
  blinkingFromLit = cursorLit;
  const double now = NowSeconds();
  const double next = Vga::NextCursorBlinkChange(now);
  const bool blinkedNext = Vga::CursorBlinkOn(next + Pc::CursorBlinkPhaseSeconds / 2) != cursorLit;
  const auto* pictures = reinterpret_cast<const std::uint8_t*>(blinkPictures.data());
  PageBlinkCursor(pictures, pictures + size * sizeof(std::uint32_t), part.x, part.y, part.width, part.height,
                  (next - now) * 1000, Pc::CursorBlinkPhaseSeconds * 1000, blinkedNext ? 1 : 0);
  return true;
}

void BrowserPage::StopBlinking() {
  if (blinking == nullptr) return;
  blinking = nullptr;
  PageStopBlinking();
}

bool BrowserPage::SoundOn() { return PageSoundOn() != 0; }

void BrowserPage::PlayTone(const PageTone& tone) {
  PagePlayTone(tone.pitchHz, tone.delaySeconds, tone.durationSeconds);
}

void BrowserPage::ShowSystemPointer(bool shown) { PageShowSystemPointer(shown ? 1 : 0); }

void BrowserPage::ShowHandOutsidePointerWindow(bool outside) { PageShowHandOutside(outside ? 1 : 0); }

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
  for (const std::string& line : Speech::ScreenLines(Pc::TheMachine().screen)) text += line + '\n';
  return text.c_str();
}

// The glyphs of the font the program read, 16 bytes for each of the 256
// codes (Hosts::Vga::Font's order); none while there is no font.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* ZifferonFontGlyphs() {
  return Hosts::PageFont ? Hosts::PageFont->glyphs[0].data() : nullptr;
}
