// SDL, loaded the first time a host needs it rather than at every start of
// the program: the library and the dozens it pulls in (X11, Wayland, the
// sound servers, codecs) take longer to map and relocate than the rest of
// the program takes to start, and a game played in the terminal with the
// sound off needs none of them.
//
// The calls the hosts make are listed once, in ZIFFERON_SDL_CALLS; each is
// typed by SDL's own declaration, so a call made with the wrong arguments
// does not compile. A host adds the calls it makes to the list.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

// SDL_syswm.h, which declares this call, brings the headers of every
// windowing system (Xlib's None and Status macros among them) into each
// file that includes it: the call alone is declared here, as it is there.
typedef struct SDL_SysWMinfo SDL_SysWMinfo;
extern "C" DECLSPEC SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

// Each call as X(Name), for SDL_Name.
#define ZIFFERON_SDL_CALLS(X) \
  X(GetError)                 \
  X(WasInit)                  \
  X(SetHint)                  \
  X(LogGetOutputFunction)     \
  X(LogSetOutputFunction)     \
  X(InitSubSystem)            \
  X(QuitSubSystem)            \
  X(GetCurrentVideoDriver)    \
  X(Quit)                     \
  X(GetCurrentAudioDriver)    \
  X(OpenAudioDevice)          \
  X(PauseAudioDevice)         \
  X(GetAudioDeviceStatus)     \
  X(CloseAudioDevice)         \
  X(GetDisplayUsableBounds)   \
  X(CreateWindow)             \
  X(SetWindowIcon)            \
  X(CreateRGBSurfaceWithFormatFrom) \
  X(FreeSurface)              \
  X(DestroyWindow)            \
  X(GetWindowFlags)           \
  X(SetWindowFullscreen)      \
  X(SetWindowMinimumSize)     \
  X(GetWindowSize)            \
  X(GetWindowWMInfo)          \
  X(GetWindowSurface)         \
  X(UpdateWindowSurface)      \
  X(UpdateWindowSurfaceRects) \
  X(LockSurface)              \
  X(UnlockSurface)            \
  X(FillRect)                 \
  X(ConvertPixels)            \
  X(ShowCursor)               \
  X(PollEvent)                \
  X(WaitEvent)                \
  X(WaitEventTimeout)

namespace Hosts {

// The loaded library's calls: sdl.InitSubSystem(...) calls SDL_InitSubSystem.
struct SdlLibrary {
#define ZIFFERON_SDL_DECLARE(Name) decltype(&::SDL_##Name) Name = nullptr;
  ZIFFERON_SDL_CALLS(ZIFFERON_SDL_DECLARE)
#undef ZIFFERON_SDL_DECLARE
};

// Loads SDL and looks its calls up, once for the whole program, on whichever
// thread asks first; the others wait for that and then get the same. The
// library stays loaded to the end. nullptr when it is not installed or lacks
// one of the calls; SdlLoadFailure() then says why.
const SdlLibrary* LoadSdl();
const std::string& SdlLoadFailure();

// SDL as a whole is quit when the last host that holds it lets it go, so
// that one host's end does not take down another's window or sound. A host
// holds it from its first call after LoadSdl to its last.
void HoldSdl();
// Quits SDL (SDL_Quit) if no other host holds it.
void ReleaseSdl();

// What loading a library file as SDL came to: its calls, or why not.
struct SdlLoad {
  std::optional<SdlLibrary> library;
  std::string failure;
};
// Loads the file anew each time (LoadSdl's work, with SDL's soname).
SdlLoad LoadSdlFrom(const char* fileName);

}  // namespace Hosts
