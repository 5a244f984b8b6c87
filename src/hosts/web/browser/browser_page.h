// The page the web build runs in, reached through the JavaScript in
// web/page.js.
#pragma once

#include "hosts/web/page.h"
#include "hosts/web/page_pointer.h"

namespace Hosts {

// The picture the page shows, in its own pixels.
PictureGeometry PagePicture();

class BrowserPage final : public Page {
 public:
  double NowSeconds() override;
  Pc::WallClockTime LocalTime() override;
  void AwaitInput(double timeoutSeconds) override;
  void Paint(const Pc::Machine& machine, bool cursorLit) override;
  bool SoundOn() override;
  void PlayTone(const PageTone& tone) override;
  void ShowSystemPointer(bool shown) override;
  void OfferRestart(bool offered) override;
};

}  // namespace Hosts
