// The size the window really has on an X display.
#pragma once

#include <SDL.h>

#include <optional>

#include "hosts/sdl/sdl_library.h"
#include "hosts/window/window_layout.h"

namespace Hosts {

// SDL keeps a size of its own for a window, and without a window manager
// it is wrong: switched to the full screen, SDL takes the screen's size for
// the window's though no one made the window larger, and keeps it when the
// window is switched back. The X server knows. Nothing where the window is
// not shown through X11, or without libX11.
std::optional<WindowSize> X11WindowSize(const SdlLibrary& sdl, SDL_Window* window);

}  // namespace Hosts
