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
#include "hosts/web/web_host.h"
#include "pc/machine.h"
#include "speech_reader.h"

namespace {

// Where the page writes a key's KeyboardEvent.code and .key, each ended
// by a 0.
char keyText[2][32];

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

// A finger or a pen at a point of the picture, shown shownWidth by
// shownHeight large.
EMSCRIPTEN_KEEPALIVE void ZifferonPointer(double offsetX, double offsetY, double shownWidth,
                                          double shownHeight, int buttons) {
  Hosts::WebHost* host = Hosts::WebHost::Current();
  if (host == nullptr) return;
  host->PointerAt(Hosts::DriverPointAt(offsetX, offsetY, shownWidth, shownHeight),
                  Hosts::OnPicture(offsetX, offsetY, shownWidth, shownHeight), buttons & 7);
}

// A mouse moved by its movement over the picture shown so large.
EMSCRIPTEN_KEEPALIVE void ZifferonPointerMoved(double movementX, double movementY, double shownWidth,
                                               double shownHeight, int buttons) {
  Hosts::WebHost* host = Hosts::WebHost::Current();
  if (host == nullptr) return;
  const Hosts::DriverMotion motion = Hosts::DriverMotionOf(movementX, movementY, shownWidth, shownHeight);
  host->PointerMoved(motion.dx, motion.dy, buttons & 7);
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
    Pc::MachineScope scope(machine);
    Zifferon::ResetProgramState();
    try {
      Zifferon::RunProgram();
    } catch (const Pc::ProgramExit&) {
      // "Quit the Program": the screen stays as the program left it.
    }
    host.AwaitRestart();
  }
}
