// The host that presents the stand-in PC in a desktop window: the screen
// drawn as the VGA drew it (hosts/vga), shown at 4:3 and sharp, the real
// keyboard and mouse turned into the PC's keys and the driver's pointer.
// SDL is reached through the loader in hosts/sdl, at run time.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "hosts/vga/font_file.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace Hosts {

// The window cannot be opened: no display, no SDL, no font.
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whether the environment names a display to open a window on.
bool DisplayAvailable();

struct WindowSettings {
  std::string fontPath = Vga::ConsoleFontPath;
};

class WindowHost final : public Pc::Host {
 public:
  // Opens the window and becomes the machine's host. Throws WindowError.
  explicit WindowHost(Pc::Machine& machine, const WindowSettings& settings = {});
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  void Present(Pc::ShowMoment moment) override;
  // SDL's events, up to the queue's capacity of them: a pointer that never
  // stops moving keeps SDL's queue from ever running dry.
  void Collect(Pc::InputQueue& queue) override;
  void Sleep(const Pc::Wake& wake) override;
  double MonotonicSeconds() override;
  Pc::WallClockTime LocalTime() override;
  // A window has no bell of its own; the speaker is the sound host's.
  void Bell() override {}
  // The window draws the cursor, and its blink.
  bool DrawsCursorBlink() const override { return true; }

 private:
  struct Window;
  std::unique_ptr<Window> window;  // keeps SDL out of this header
  Pc::Machine& machine;
};

}  // namespace Hosts
