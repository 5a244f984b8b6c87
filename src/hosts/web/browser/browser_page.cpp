#include "hosts/web/browser/browser_page.h"

#include <emscripten.h>

#include <cmath>

#include "pc/clock.h"

// The page's side of each call is in web/page.js, in the object
// ZifferonPage.

// Suspends the program until the page has input or the time is up; the
// browser runs meanwhile.
EM_ASYNC_JS(void, PageAwaitInput, (double timeoutMs), { await ZifferonPage.awaitInput(timeoutMs); });
EM_JS(void, PagePaint, (int cursorLit), { ZifferonPage.paint(cursorLit); });
EM_JS(int, PageSoundOn, (), { return ZifferonPage.soundOn() ? 1 : 0; });
EM_JS(void, PagePlayTone, (double pitchHz, double delaySeconds, double durationSeconds),
      { ZifferonPage.playTone(pitchHz, delaySeconds, durationSeconds); });
EM_JS(void, PageShowSystemPointer, (int shown), { ZifferonPage.showSystemPointer(shown !== 0); });
EM_JS(void, PageOfferRestart, (int offered), { ZifferonPage.offerRestart(offered !== 0); });

namespace Hosts {

PictureGeometry PagePicture() { return PictureGeometry{}; }

double BrowserPage::NowSeconds() { return Pc::MonotonicSeconds(); }

Pc::WallClockTime BrowserPage::LocalTime() { return Pc::LocalTime(); }

void BrowserPage::AwaitInput(double timeoutSeconds) {
  PageAwaitInput(timeoutSeconds < 0 ? -1.0 : std::ceil(timeoutSeconds * 1000.0));
}

void BrowserPage::Paint(const Pc::Machine&, bool cursorLit) { PagePaint(cursorLit ? 1 : 0); }

bool BrowserPage::SoundOn() { return PageSoundOn() != 0; }

void BrowserPage::PlayTone(const PageTone& tone) {
  PagePlayTone(tone.pitchHz, tone.delaySeconds, tone.durationSeconds);
}

void BrowserPage::ShowSystemPointer(bool shown) { PageShowSystemPointer(shown ? 1 : 0); }

void BrowserPage::OfferRestart(bool offered) { PageOfferRestart(offered ? 1 : 0); }

}  // namespace Hosts
