// The host that presents the stand-in PC on a web page: the screen painted
// by the page, the browser's keys and pointer turned into BIOS keys and
// mouse driver state, the speaker's tones played by the page's audio.
//
// The game's waits block as everywhere else: the page lets the browser run
// meanwhile (the build suspends the program there), so that a waiting game
// costs nothing but the cursor's blink.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "hosts/speech/screen_speech.h"
#include "hosts/web/page.h"
#include "hosts/web/page_keys.h"
#include "hosts/web/page_pointer.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "pc/pointer_input.h"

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
  void PointerAt(Vga::VirtualPixel point, bool onScreen, int buttons, Pc::PointerInput::Reach reach = {});
  // The player switched the sound, or the page's audio started.
  void SoundSwitched();

  // After the program's end: the screen stays as the program left it, the
  // page offers a new start, and this returns with the next key or click.
  void AwaitRestart();

  // Pc::Host
  void WaitForInput() override;
  void ShowScreen() override { Present(); }
  void WaitUntil(double monotonicSeconds) override;
  double MonotonicSeconds() override { return page.NowSeconds(); }
  Pc::WallClockTime LocalTime() override { return page.LocalTime(); }
  void Bell() override {}  // a page has no bell of its own
  void ShiftFlagsWritten(std::uint8_t) override {}  // nor lock lights to set
  void TakeWaitingInput() override;

 private:
  struct Event {
    enum class Kind { Key, Place } kind = Kind::Key;
    Pc::BiosKey key;
    double x = 0;  // the place
    double y = 0;
    bool onScreen = true;
    int buttons = 0;
    bool changesButtons = false;  // from those of the pointer event before
    Pc::PointerInput::Reach reach{};
  };

  void Present();
  // Lets the page run until input comes or the deadline (negative: none)
  // has passed, the cursor blinking meanwhile: blinked by the page if it
  // can, or else woken for at each blink.
  void Await(double deadlineSeconds);
  // Tells the page's listener what changed since the last wait.
  void Speak();
  // A pointer event, queued; moves between two button changes count only
  // where they end.
  void QueuePointer(Event event);
  // Gives queued events to the machine in their order, up to the first
  // that changes the mouse's buttons. True when something reached it.
  bool TakeInput();

  Pc::Machine& machine;
  Page& page;
  std::deque<Event> events;
  Pc::PointerInput pointerInput;
  int queuedButtons = 0;  // those of the last pointer event queued
  bool painted = false;
  bool cursorLit = false;
  std::optional<Pc::TextPointer> pointer;  // as last painted
  bool systemPointerShown = true;
  bool handOutside = false;  // as last told to the page
  Speech::Narrator narrator;
};

}  // namespace Hosts
