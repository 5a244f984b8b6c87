#include "hosts/window/window_host.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "hosts/sdl/sdl_library.h"
#include "hosts/vga/text_renderer.h"
#include "hosts/window/window_keys.h"
#include "hosts/vga/picture_scaler.h"
#include "hosts/window/window_layout.h"
#include "hosts/window/x11_errors.h"
#include "hosts/window/x11_window_size.h"
#include "pc/clock.h"
#include "pc/input_queue.h"
#include "pc/wait_time.h"

namespace Hosts {

bool DisplayAvailable() {
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
  };
  return named("DISPLAY") || named("WAYLAND_DISPLAY");
}

namespace {

// Room left on the desktop for the window's title bar and frame.
constexpr int DecorationAllowance = 64;

// The driver's bit for an SDL button: 1 left, 2 right, 4 middle.
int ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
  }
}

// The driver's bits for SDL's button mask.
int DriverButtons(Uint32 state) {
  return ((state & SDL_BUTTON_LMASK) ? 1 : 0) | ((state & SDL_BUTTON_RMASK) ? 2 : 0) |
         ((state & SDL_BUTTON_MMASK) ? 4 : 0);
}

}  // namespace

struct WindowHost::Window {
  const SdlLibrary* sdl = nullptr;
  bool videoUp = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // the window's pixels, owned by SDL
  std::optional<Vga::TextRenderer> vga;
  WindowLayout layout;
  WindowSize laidOutFor;  // the part of the window's pixels the layout fills
  PictureScaler scaler;
  std::vector<std::uint32_t> shownPixels;  // a row of the shown picture on its way to a window of another layout
  std::vector<Vga::Rect> shownParts;  // of the shown picture, to be shown now
  std::vector<SDL_Rect> updatedAreas;  // of the window, to be shown now
  bool redrawAll = true;  // the window's pixels are to be drawn anew
  bool showAgain = false;  // the window's pixels are to be shown again as they are
  NumLockKey numLock;
  bool systemPointerShown = true;
  bool sleptIdle = false;  // the last sleep ended on its time, SDL's queue empty
  double pointerX = -1;  // the real pointer in window pixels; negative while outside
  double pointerY = -1;

  ~Window();
  void Open(const std::string& title, const WindowSettings& settings);
  void SetIcon(const WindowSettings& settings);
  void FollowWindowSize();
  // The part of the surface the window really shows.
  WindowSize ShownPart() const;
  // Into the full screen or out of it.
  void SwitchFullScreen();
  // The window's pixels were lost or newly uncovered.
  void Exposed();
  // Brings the window's pixels up to the changed parts of the picture and
  // shows them.
  void Show(const std::vector<Vga::Rect>& changed);
  // Works out the window's pixels of a part of the shown picture.
  void Scale(Vga::Rect part);
  void ShowSystemPointer(bool show);
  // The real pointer's place in window pixels, from a point in window units.
  void TakePointer(Sint32 x, Sint32 y);

  // The steps of taking SDL's events in:
  // the window closed, resized, shown again, left by the pointer or the
  // focus;
  void FollowWindowEvent(const SDL_WindowEvent& event, Pc::InputQueue& queue);
  // a key's place to the queue, or Alt+Enter to the full screen;
  void TakeKeyPress(const SDL_KeyboardEvent& event, Pc::InputQueue& queue);
  // the real pointer's moves and buttons.
  void ReportMotion(const SDL_MouseMotionEvent& event, Pc::InputQueue& queue);
  void ReportButton(const SDL_MouseButtonEvent& event, Pc::InputQueue& queue);
  // The real pointer at a point in window units, with the buttons held.
  void ReportPointer(Sint32 x, Sint32 y, int buttons, Pc::InputQueue& queue);
};

WindowHost::Window::~Window() {
  if (!sdl) return;
  X11WindowClosing();
  if (window) sdl->DestroyWindow(window);
  if (videoUp) sdl->QuitSubSystem(SDL_INIT_VIDEO);
  ReleaseSdl();
}

void WindowHost::Window::Open(const std::string& title, const WindowSettings& settings) {
  // SDL would take SIGINT and SIGTERM for its event queue; they end the
  // program as they always do.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A game left waiting at a prompt is no film: the screen may rest.
  sdl->SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  sdl->SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The window's own pixels, drawn here cell by cell: no graphics driver to
  // load and start, and only what changed goes to the display.
  sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The desktop's entry and the window by one name, so that a task bar
  // shows the entry's icon and name for the window. SDL reads the class
  // from the environment only; one set there already is the user's.
  setenv("SDL_VIDEO_X11_WMCLASS", WindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", WindowClass, 0);
  FollowX11Errors();
  if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) throw WindowError(std::string("cannot open a window: ") + sdl->GetError());
  videoUp = true;
  // When no display answers, SDL falls back to drawing off the screen, and
  // the game would play on unseen; a driver asked for by name is the user's
  // choice.
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* driver = sdl->GetCurrentVideoDriver();
  const bool unseen = driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (unseen && (asked == nullptr || *asked == '\0')) {
    throw WindowError("no display to open the window on: the one DISPLAY or WAYLAND_DISPLAY names does not answer");
  }
  SDL_Rect desktop{0, 0, 1024, 768};
  sdl->GetDisplayUsableBounds(0, &desktop);
  const WindowSize size = FirstWindowSize(WindowSize{desktop.w, std::max(1, desktop.h - DecorationAllowance)});
  window = sdl->CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                             SDL_WINDOW_RESIZABLE);
  if (!window) throw WindowError(std::string("cannot open a window: ") + sdl->GetError());
  SetIcon(settings);
  const WindowSize smallest = ShownSize(0.5);
  sdl->SetWindowMinimumSize(window, smallest.width, smallest.height);
  FollowWindowSize();
  if (!surface) throw WindowError(std::string("cannot draw in the window: ") + sdl->GetError());
}

void WindowHost::Window::SetIcon(const WindowSettings& settings) {
  const auto size = static_cast<std::size_t>(settings.iconSize);
  if (size == 0 || settings.iconPixels.size() != size * size) return;
  // SDL copies the pixels; it only reads them here.
  void* pixels = const_cast<std::uint32_t*>(settings.iconPixels.data());
  SDL_Surface* icon = sdl->CreateRGBSurfaceWithFormatFrom(pixels, settings.iconSize, settings.iconSize, 32,
                                                          settings.iconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;  // a window without its icon still plays
  sdl->SetWindowIcon(window, icon);
  sdl->FreeSurface(icon);
}

void WindowHost::Window::FollowWindowSize() {
  surface = sdl->GetWindowSurface(window);
  redrawAll = true;
  if (!surface) return;
  laidOutFor = ShownPart();
  layout = WindowLayout(laidOutFor);
  scaler.SetShownSize(layout.Picture().width, layout.Picture().height);
}

WindowSize WindowHost::Window::ShownPart() const {
  // SDL makes the surface as large as it believes the window is.
  const WindowSize whole{surface->w, surface->h};
  const std::optional<WindowSize> real = X11WindowSize(*sdl, window);
  if (!real) return whole;
  return WindowSize{std::min(whole.width, real->width), std::min(whole.height, real->height)};
}

void WindowHost::Window::SwitchFullScreen() {
  const bool full = (sdl->GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  sdl->SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  // For the size the window has now; a window manager that changes it
  // later says so.
  FollowWindowSize();
}

void WindowHost::Window::Exposed() {
  // A window manager that makes the window larger for the full screen has
  // SDL report no new size, which SDL took at once: the new part is exposed.
  if (surface && ShownPart() != laidOutFor) {
    FollowWindowSize();
  } else {
    showAgain = true;
  }
}

void WindowHost::Window::Show(const std::vector<Vga::Rect>& changed) {
  if (!surface) FollowWindowSize();
  if (!surface) return;
  const Vga::Rect& picture = layout.Picture();
  shownParts.clear();
  if (redrawAll) {
    shownParts.push_back(Vga::Rect{0, 0, picture.width, picture.height});
  } else {
    for (const Vga::Rect& part : changed) {
      const Vga::Rect shown = scaler.ShownPart(part);
      if (!shown.Empty()) shownParts.push_back(shown);
    }
  }
  if (shownParts.empty() && !showAgain) return;
  const bool mustLock = SDL_MUSTLOCK(surface);
  if (mustLock && sdl->LockSurface(surface) != 0) return;
  if (redrawAll) {
    // Black around the picture.
    const SDL_Rect bars[] = {
        {0, 0, surface->w, picture.y},
        {0, picture.y + picture.height, surface->w, surface->h - picture.y - picture.height},
        {0, picture.y, picture.x, picture.height},
        {picture.x + picture.width, picture.y, surface->w - picture.x - picture.width, picture.height},
    };
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) sdl->FillRect(surface, &bar, 0);
    }
  }
  for (const Vga::Rect& part : shownParts) Scale(part);
  if (mustLock) sdl->UnlockSurface(surface);
  if (redrawAll || showAgain) {
    sdl->UpdateWindowSurface(window);
  } else {
    updatedAreas.clear();
    for (const Vga::Rect& part : shownParts) {
      updatedAreas.push_back(SDL_Rect{picture.x + part.x, picture.y + part.y, part.width, part.height});
    }
    sdl->UpdateWindowSurfaceRects(window, updatedAreas.data(), static_cast<int>(updatedAreas.size()));
  }
  redrawAll = false;
  showAgain = false;
}

void WindowHost::Window::Scale(Vga::Rect part) {
  const Vga::Rect& picture = layout.Picture();
  auto* target = static_cast<std::uint8_t*>(surface->pixels) +
                 static_cast<std::ptrdiff_t>(picture.y + part.y) * surface->pitch +
                 static_cast<std::ptrdiff_t>(picture.x + part.x) * surface->format->BytesPerPixel;
  const Uint32 pixelFormat = surface->format->format;
  if (pixelFormat == SDL_PIXELFORMAT_ARGB8888 || pixelFormat == SDL_PIXELFORMAT_RGB888) {
    // The picture's own layout (RGB888 is XRGB8888): scaled straight into
    // the window's pixels, with no copy of the picture on the way.
    scaler.Scale(vga->Colors(), part, reinterpret_cast<std::uint32_t*>(target), surface->pitch / 4);
    return;
  }
  // Any other layout a row at a time, converted.
  shownPixels.resize(static_cast<std::size_t>(part.width));
  for (int row = 0; row < part.height; ++row) {
    scaler.Scale(vga->Colors(), Vga::Rect{part.x, part.y + row, part.width, 1}, shownPixels.data(), part.width);
    sdl->ConvertPixels(part.width, 1, SDL_PIXELFORMAT_ARGB8888, shownPixels.data(), part.width * 4, pixelFormat,
                       target + static_cast<std::ptrdiff_t>(row) * surface->pitch, surface->pitch);
  }
}

void WindowHost::Window::ShowSystemPointer(bool show) {
  if (show == systemPointerShown) return;
  systemPointerShown = show;
  sdl->ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void WindowHost::Window::TakePointer(Sint32 x, Sint32 y) {
  int windowWidth = 0;
  int windowHeight = 0;
  sdl->GetWindowSize(window, &windowWidth, &windowHeight);
  // On a high-density display the window has more pixels than units.
  const bool scaled = surface && windowWidth > 0 && windowHeight > 0;
  pointerX = scaled ? (x + 0.5) * surface->w / windowWidth : x + 0.5;
  pointerY = scaled ? (y + 0.5) * surface->h / windowHeight : y + 0.5;
}

void WindowHost::Window::FollowWindowEvent(const SDL_WindowEvent& event, Pc::InputQueue& queue) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // At once, wherever the game is, as an ending signal does.
      queue.Ended(0);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      FollowWindowSize();
      queue.Resized();
      break;
    case SDL_WINDOWEVENT_LEAVE:
      pointerX = pointerY = -1;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Buttons held as the window lost the pointer are released.
      queue.FocusLost();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      Exposed();
      queue.Resized();
      break;
    default:
      break;
  }
}

void WindowHost::Window::TakeKeyPress(const SDL_KeyboardEvent& event, Pc::InputQueue& queue) {
  const SDL_Keysym key = event.keysym;
  numLock.Pressed(key.scancode);
  const bool enter = key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER;
  if (enter && (key.mod & KMOD_ALT) != 0) {
    if (event.repeat == 0) SwitchFullScreen();
    return;
  }
  if (const std::optional<Pc::KeyPlace> place = PlaceOfScancode(key.scancode)) {
    queue.KeyPressed(*place, ModifiersOf(key.mod));
  }
}

void WindowHost::Window::ReportMotion(const SDL_MouseMotionEvent& event, Pc::InputQueue& queue) {
  ReportPointer(event.x, event.y, DriverButtons(event.state), queue);
}

void WindowHost::Window::ReportButton(const SDL_MouseButtonEvent& event, Pc::InputQueue& queue) {
  const int bit = ButtonBit(event.button);
  if (bit == 0) return;
  const int held = queue.ButtonsReported();
  ReportPointer(event.x, event.y, event.type == SDL_MOUSEBUTTONDOWN ? held | bit : held & ~bit, queue);
}

void WindowHost::Window::ReportPointer(Sint32 x, Sint32 y, int buttons, Pc::InputQueue& queue) {
  TakePointer(x, y);
  int pictureX = 0;
  int pictureY = 0;
  layout.PicturePixelAt(pointerX, pointerY, pictureX, pictureY);
  // Beyond the picture the nearest cell, but off the screen.
  const Vga::VirtualPixel at = Vga::VirtualPixelAt(pictureX, pictureY);
  queue.PointerAt(at.x, at.y, layout.Contains(pointerX, pointerY), buttons);
}

WindowHost::WindowHost(Pc::Machine& pcMachine, const WindowSettings& settings)
    : window(std::make_unique<Window>()), machine(pcMachine) {
  // Without a display SDL falls back to its offscreen driver, and the game
  // would play on unseen; a driver asked for by name is the user's choice.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!DisplayAvailable() && (driver == nullptr || *driver == '\0')) {
    throw WindowError("no display to open the window on: DISPLAY and WAYLAND_DISPLAY are not set");
  }
  std::string error;
  const std::optional<Vga::Font> font = Vga::LoadFont(settings.fontPath, error);
  if (!font) throw WindowError("no console font: " + error + " (Debian's console-data installs it)");
  window->sdl = LoadSdl();
  if (!window->sdl) throw WindowError("cannot open a window without SDL: " + SdlLoadFailure());
  HoldSdl();
  window->vga.emplace(*font);
  window->Open("Zifferon", settings);
  machine.host = this;
  // A window always has a mouse.
  machine.mouse.Install(true);
#if defined(__GLIBC__)
  // Opening the display and the window leaves megabytes freed inside the
  // heap (a journal read whole raises glibc's bounds for giving memory
  // back): given back now, it is not kept resident for the whole game.
  malloc_trim(0);
#endif
}

WindowHost::~WindowHost() {
  if (machine.host == this) machine.host = nullptr;
}

double WindowHost::MonotonicSeconds() { return Pc::MonotonicSeconds(); }

Pc::WallClockTime WindowHost::LocalTime() { return Pc::LocalTime(); }

void WindowHost::Present(Pc::ShowMoment) {
  Window& w = *window;
  const Pc::TextScreen& screen = machine.screen;
  const std::optional<Pc::TextPointer> pointer = machine.mouse.PointerOn(screen);
  w.vga->Draw(screen, pointer, Vga::CursorBlinkOn(MonotonicSeconds()));
  w.Show(w.vga->ChangedRows());
  // The system's pointer gives way to the game's over the picture, but
  // where it is outside the driver's window and the game's waits at the
  // window's edge.
  const bool overPicture = w.pointerX >= 0 && w.layout.Contains(w.pointerX, w.pointerY);
  w.ShowSystemPointer(!(machine.mouse.PointerVisible() && overPicture && !machine.PointerOutsideWindow()));
}

void WindowHost::Collect(Pc::InputQueue& queue) {
  Window& w = *window;
  // Nothing came since SDL last looked, as the sleep ended.
  if (w.sleptIdle) {
    w.sleptIdle = false;
    return;
  }
  SDL_Event event;
  for (std::size_t events = 0; events < Pc::InputQueue::Capacity && w.sdl->PollEvent(&event); ++events) {
    switch (event.type) {
      case SDL_QUIT:
        queue.Ended(0);
        break;
      case SDL_WINDOWEVENT:
        w.FollowWindowEvent(event.window, queue);
        break;
      case SDL_KEYDOWN:
        w.TakeKeyPress(event.key, queue);
        break;
      case SDL_KEYUP:
        if (w.numLock.Released(event.key.keysym.scancode)) queue.KeyPressed(Pc::Place::NumLock);
        break;
      case SDL_MOUSEMOTION:
        w.ReportMotion(event.motion, queue);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        w.ReportButton(event.button, queue);
        break;
      default:
        break;
    }
  }
}

void WindowHost::Sleep(const Pc::Wake& wake) {
  // Events stay queued for Collect.
  const int timeoutMs = wake.EarliestTimeoutMs();
  if (timeoutMs < 0) {
    window->sdl->WaitEvent(nullptr);
    window->sleptIdle = false;
  } else {
    // A wait of 0 may only end SDL's round of polling, not look again.
    window->sleptIdle = window->sdl->WaitEventTimeout(nullptr, timeoutMs) == 0 && timeoutMs > 0;
  }
}

}  // namespace Hosts
