/*
 * Takes the X connection and window id from SDL's own record of the window and asks the X server
 * for its geometry; a step that fails gives nothing, not a size.
 */
#include "hosts/window/x11_window_size.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace Hosts {

namespace {

using GetGeometry = decltype(&::XGetGeometry);

// From the library SDL's X11 driver has loaded; it stays loaded.
GetGeometry LoadGetGeometry() {
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY);
  return x11 != nullptr ? reinterpret_cast<GetGeometry>(dlsym(x11, "XGetGeometry")) : nullptr;
}

}  // namespace

std::optional<WindowSize> X11WindowSize(const SdlLibrary& sdl, SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (sdl.GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  // Looked up once; a failed lookup stays null and is not tried again.
  static const GetGeometry getGeometry = LoadGetGeometry();
  if (getGeometry == nullptr) return std::nullopt;
  ::Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth) == 0) {
    return std::nullopt;
  }
  return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace Hosts
