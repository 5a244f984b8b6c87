// The web build's program: the game on the page, again and again, and the
// entry points of the page's events.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "app/app.h"
#include "hosts/web/browser/browser_page.h"
#include "hosts/web/browser/page_journal.h"
#include "hosts/web/web_host.h"
#include "pc/machine.h"
#include "speech_reader.h"

namespace {

// Where the page writes a key's KeyboardEvent.code and .key, each ended
// by a 0.
char keyText[2][32];

void RunFromStart() {
  Zifferon::RunProgram();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* ZifferonKeyText(int which) { return keyText[which == 0 ? 0 : 1]; }

EMSCRIPTEN_KEEPALIVE std::uint8_t* ZifferonFontBuffer(int size) {
  return Hosts::FontBuffer(static_cast<std::size_t>(size > 0 ? size : 0)).data();
}

// Returns 1 when the key is the game's, so that the page keeps it from the
// browser.
EMSCRIPTEN_KEEPALIVE int ZifferonKeyDown(int modifiers) {
  Hosts::WebHost* host = Hosts::WebHost::Current();
  if (host == nullptr) return 0;
  const std::string_view code(keyText[0], strnlen(keyText[0], sizeof keyText[0]));
  const std::string_view key(keyText[1], strnlen(keyText[1], sizeof keyText[1]));
  return host->KeyDown(Hosts::PageKey{code, key, modifiers}) ? 1 : 0;
}

// A pointer at a point of the picture, shown shownWidth by shownHeight
// large; a finger reaches reachPx CSS pixels to either side.
EMSCRIPTEN_KEEPALIVE void ZifferonPointer(double offsetX, double offsetY, double shownWidth,
                                          double shownHeight, int buttons, double reachPx) {
  Hosts::WebHost* host = Hosts::WebHost::Current();
  if (host == nullptr) return;
  const Hosts::DriverMotion reach = Hosts::DriverMotionOf(reachPx, reachPx, shownWidth, shownHeight);
  host->PointerAt(Hosts::DriverPointAt(offsetX, offsetY, shownWidth, shownHeight),
                  Hosts::OnPicture(offsetX, offsetY, shownWidth, shownHeight), buttons & 7,
                  Pc::PointerInput::Reach{static_cast<int>(reach.dx), static_cast<int>(reach.dy)});
}

// The canvas now has widthPixels x heightPixels device pixels.
EMSCRIPTEN_KEEPALIVE void ZifferonShowPicture(int widthPixels, int heightPixels) {
  if (Hosts::BrowserPage* page = Hosts::CurrentBrowserPage()) page->ShowAt(widthPixels, heightPixels);
}

// A listener's key of the spoken log, 0 help, 1 again, 2 the player's
// guesses: its answer, each line ended by a line feed; valid until the next
// call.
EMSCRIPTEN_KEEPALIVE const char* ZifferonListen(int which) {
  static std::string text;
  text.clear();
  Hosts::WebHost* host = Hosts::WebHost::Current();
  if (host == nullptr) return text.c_str();
  const Hosts::Speech::ListenerKey keys[] = {Hosts::Speech::ListenerKey::Help, Hosts::Speech::ListenerKey::Again,
                                             Hosts::Speech::ListenerKey::OwnGuesses};
  for (const std::string& line : host->Listen(keys[which == 1 || which == 2 ? which : 0])) text += line + '\n';
  return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void ZifferonSoundSwitched() {
  if (Hosts::WebHost* host = Hosts::WebHost::Current()) host->SoundSwitched();
}

}  // extern "C"

int main() {
  HandOverScreenReading();
  Hosts::BrowserPage page;
  for (;;) {
    Pc::Machine machine;
    if (Hosts::PageAsksForNoPace()) machine.processor.drawSeconds = 0;
    Hosts::WebHost host(machine, page);
    // The game's journal in the page's storage: a game the page left comes
    // back as it stood.
    Hosts::PageJournal journal(RunFromStart);
    journal.Attach(machine, host);
    Pc::MachineScope scope(machine);
    try {
      RunFromStart();
    } catch (const Pc::ProgramExit&) {
      // "Quit the Program": the screen stays as the program left it.
      journal.ProgramEnded();
    }
    // A new game or a journal to play back asked for: at once.
    if (!Hosts::PageAskedForRestart()) host.AwaitRestart();
  }
}
