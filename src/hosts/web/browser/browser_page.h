// The page the web build runs in, reached through the JavaScript in
// web/page.js. It draws with the VGA text renderer, in the console font the
// page loads beside the program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hosts/vga/text_renderer.h"
#include "hosts/web/page.h"

namespace Hosts {

class BrowserPage final : public Page {
 public:
  // Waits for the page's font; without one the picture stays black and the
  // page says why.
  BrowserPage();

  double NowSeconds() override;
  Pc::WallClockTime LocalTime() override;
  void AwaitInput(double timeoutSeconds) override;
  void Paint(const Pc::Machine& machine, bool cursorLit) override;
  bool SoundOn() override;
  void PlayTone(const PageTone& tone) override;
  void ShowSystemPointer(bool shown) override;
  void OfferRestart(bool offered) override;
  void Say(std::string_view lines) override;

 private:
  std::optional<Vga::TextRenderer> renderer;
  // The part of the picture that changed, as the canvas takes it: red,
  // green, blue and alpha bytes, row after row.
  std::unique_ptr<std::uint8_t[]> canvasBytes;
};

// The page's address asks for the game without the period PC's pace
// (?fast), as the program's --fast does.
bool PageAsksForNoPace();

// Where the page puts the font file's bytes.
std::span<std::uint8_t> FontBuffer(std::size_t size);

}  // namespace Hosts
