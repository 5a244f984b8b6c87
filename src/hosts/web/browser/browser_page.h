// The page the web build runs in, reached through the JavaScript in
// web/page.js. It draws with the VGA text renderer, in the console font the
// page loads beside the program, and puts the picture on the canvas at the
// canvas's own device pixels with the sharp scaler, so that the browser
// shows it as it is, without scaling it again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/vga/picture_scaler.h"
#include "hosts/vga/text_renderer.h"
#include "hosts/web/page.h"

namespace Hosts {

class BrowserPage final : public Page {
 public:
  // Waits for the page's font; without one the picture stays black and the
  // page says why.
  BrowserPage();
  ~BrowserPage() override;
  BrowserPage(const BrowserPage&) = delete;
  BrowserPage& operator=(const BrowserPage&) = delete;

  // The canvas's size in device pixels changed: the whole picture is put
  // on it again at that size.
  void ShowAt(int widthPixels, int heightPixels);

  double NowSeconds() override;
  Pc::WallClockTime LocalTime() override;
  void AwaitInput(double timeoutSeconds) override;
  void Paint(const Pc::Machine& machine, bool cursorLit) override;
  // The page blinks the cursor between two pictures of its part of the
  // canvas that it is given here, at the blink's edges, with a timer of
  // its own: a blink then wakes neither the program nor an animation frame.
  bool StartBlinking(const Pc::Machine& machine, bool cursorLit) override;
  void StopBlinking() override;
  bool SoundOn() override;
  void PlayTone(const PageTone& tone) override;
  void ShowSystemPointer(bool shown) override;
  void ShowHandOutsidePointerWindow(bool outside) override;
  void OfferRestart(bool offered) override;
  void Say(std::string_view lines) override;

 private:
  // Puts part of the shown picture on the canvas, a band of rows at a time.
  void PutShown(Vga::Rect part);
  // Works out part of the shown picture (at most BandPixels) as the canvas
  // takes it, into out.
  void ShownPixels(Vga::Rect part, std::uint32_t* out) const;

  std::optional<Vga::TextRenderer> renderer;
  PictureScaler scaler;
  // A band of the shown picture as the canvas takes it: red, green, blue
  // and alpha bytes, row after row; a band at most BandPixels large, so
  // that a large screen needs no more memory than a small one.
  static constexpr int BandPixels = 1 << 17;
  std::unique_ptr<std::uint32_t[]> band;
  // The machine whose cursor the page blinks, and how it was painted.
  const Pc::Machine* blinking = nullptr;
  bool blinkingFromLit = false;
  // The cursor's part of the shown picture as painted, then as it blinks.
  std::vector<std::uint32_t> blinkPictures;
};

// The page's address asks for the game without the period PC's pace
// (?fast), as the program's --fast does.
bool PageAsksForNoPace();
// The page of the running program, if any.
BrowserPage* CurrentBrowserPage();

// Where the page puts the font file's bytes.
std::span<std::uint8_t> FontBuffer(std::size_t size);

}  // namespace Hosts
