#include "hosts/web/browser/browser_page.h"

#include <emscripten.h>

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
EM_JS(void, PageSetPictureSize, (int width, int height), { ZifferonPage.setPictureSize(width, height); });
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

}  // namespace

bool PageAsksForNoPace() { return PageAsksFast() != 0; }

std::span<std::uint8_t> FontBuffer(std::size_t size) {
  // A file far larger than any console font might not even fit in the
  // page's memory: it gets no buffer, and the page copies nothing.
  if (size > Vga::MaximumFontBytes) return {};
  fontBytes.assign(size, 0);
  return fontBytes;
}

BrowserPage::BrowserPage()
    // Not cleared: each paint writes what it hands on.
    : canvasBytes(new std::uint8_t[static_cast<std::size_t>(Vga::PictureWidth * Vga::PictureHeight * 4)]) {
  PageSetPictureSize(Vga::PictureWidth, Vga::PictureHeight);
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

double BrowserPage::NowSeconds() { return Pc::MonotonicSeconds(); }

Pc::WallClockTime BrowserPage::LocalTime() { return Pc::LocalTime(); }

void BrowserPage::AwaitInput(double timeoutSeconds) {
  PageAwaitInput(Pc::TimeoutMs(timeoutSeconds));
}

void BrowserPage::Paint(const Pc::Machine& machine, bool cursorLit) {
  if (!renderer) return;
  const Vga::Rect changed = renderer->Draw(machine.screen, machine.mouse.PointerOn(machine.screen), cursorLit);
  if (changed.Empty()) return;
  // The changed part alone, row after row, as the canvas takes it.
  std::uint8_t* bytes = canvasBytes.get();
  for (int y = changed.y; y < changed.y + changed.height; ++y) {
    for (int x = changed.x; x < changed.x + changed.width; ++x) {
      const std::uint32_t pixel = renderer->PixelAt(x, y);  // 0xFFRRGGBB
      *bytes++ = static_cast<std::uint8_t>(pixel >> 16);
      *bytes++ = static_cast<std::uint8_t>(pixel >> 8);
      *bytes++ = static_cast<std::uint8_t>(pixel);
      *bytes++ = 0xFF;
    }
  }
  PagePutPixels(canvasBytes.get(), changed.x, changed.y, changed.width, changed.height);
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
