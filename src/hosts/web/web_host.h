// The host that presents the stand-in PC on a web page: the screen painted
// by the page, the browser's keys and pointer turned into BIOS keys and
// mouse driver state, the speaker's tones played by the page's audio.
//
// The game's waits block as everywhere else: the page lets the browser run
// meanwhile (the build suspends the program there), so that a waiting game
// costs nothing but the cursor's blink.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/speech/screen_speech.h"
#include "hosts/web/page.h"
#include "hosts/web/page_keys.h"
#include "hosts/web/page_pointer.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace Hosts {

// The tone the page plays for a note queued at nowSeconds: the timer's
// pitch, what is left of the note's time; nothing for the pause and for a
// note already over.
std::optional<PageTone> PageToneOf(const Pc::Note& note, double nowSeconds);

class WebHost final : public Pc::Host {
 public:
  // Becomes the machine's host and the page's current host.
  WebHost(Pc::Machine& machine, Page& page);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // The host the page's events go to, if any.
  static WebHost* Current();

  // The page's events, which come while the game waits. KeyDown returns
  // whether the key is the game's; the browser keeps the others.
  bool KeyDown(const PageKey& key);
  // A pointer where it is, in virtual pixels (off the screen: its nearest
  // point), with the buttons held; a finger with its reach.
  void PointerAt(Vga::VirtualPixel point, bool onScreen, int buttons, Pc::PointerReach reach = {});
  // The player switched the sound, or the page's audio started.
  void SoundSwitched();
  // A listener's key of the page's spoken log (help, again, the guesses):
  // its answer, as lines.
  std::vector<std::string> Listen(Speech::ListenerKey which);

  // After the program's end: the screen stays as the program left it, the
  // page offers a new start, and this returns with the next key or click.
  void AwaitRestart();

  // Pc::Host
  void Present(Pc::ShowMoment moment) override;
  // Lets the page run until input comes or the wake's time, the cursor
  // blinking meanwhile: blinked by the page if it can, or else woken for
  // at each blink.
  void Sleep(const Pc::Wake& wake) override;
  double MonotonicSeconds() override { return page.NowSeconds(); }
  Pc::WallClockTime LocalTime() override { return page.LocalTime(); }
  void Bell() override {}  // a page has no bell of its own, nor lock lights to set
  bool DrawsCursorBlink() const override { return true; }

 private:
  // Tells the page's listener what changed since the last wait.
  void Speak();

  Pc::Machine& machine;
  Page& page;
  Pc::TextScreen::ChangeMark paintedMark = 0;  // the screen as last painted
  bool painted = false;
  bool cursorLit = false;
  std::optional<Pc::TextPointer> pointer;  // as last painted
  bool systemPointerShown = true;
  bool handOutside = false;  // as last told to the page
  Speech::Narrator narrator;
};

}  // namespace Hosts
