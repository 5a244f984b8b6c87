#include "hosts/window/x11_errors.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace Hosts {

namespace {

std::atomic<bool> Closing{false};
XErrorHandler PreviousHandler = nullptr;  // Xlib's own: prints the error and exits

// SDL keeps the handler it finds and hands it back as it shuts the display,
// which is when the errors of the last requests arrive.
int OnX11Error(Display* display, XErrorEvent* error) {
  if (Closing.load()) return 0;
  return PreviousHandler != nullptr ? PreviousHandler(display, error) : 0;
}

}  // namespace

void FollowX11Errors() {
  static bool followed = false;
  if (followed) return;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') return;
  // The same library SDL loads for its X11 driver; it stays loaded.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
  if (x11 == nullptr) return;
  using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
  const auto setErrorHandler = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"));
  if (setErrorHandler == nullptr) return;
  PreviousHandler = setErrorHandler(OnX11Error);
  followed = true;
}

void X11WindowClosing() { Closing.store(true); }

}  // namespace Hosts
