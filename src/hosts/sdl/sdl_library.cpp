#include "hosts/sdl/sdl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace Hosts {

namespace {

const SdlLoad& LoadOnce() {
  static const SdlLoad loaded = LoadSdlFrom(ZIFFERON_SDL_SONAME);
  return loaded;
}

std::mutex holdersMutex;
int holders = 0;

}  // namespace

SdlLoad LoadSdlFrom(const char* fileName) {
  SdlLoad loaded;
  // Local: the program's own symbols are never resolved against SDL's.
  void* handle = dlopen(fileName, RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    loaded.failure = error ? error : std::string("cannot load ") + fileName;
    return loaded;
  }
  // Never unloaded, not even when a call is missing: unloading a library
  // with threads or hooks of its own is not safe.
  SdlLibrary library;
#define ZIFFERON_SDL_LOOK_UP(Name)                                                 \
  library.Name = reinterpret_cast<decltype(library.Name)>(dlsym(handle, "SDL_" #Name)); \
  if (!library.Name) {                                                             \
    loaded.failure = std::string(fileName) + " has no SDL_" #Name;                 \
    return loaded;                                                                 \
  }
  ZIFFERON_SDL_CALLS(ZIFFERON_SDL_LOOK_UP)
#undef ZIFFERON_SDL_LOOK_UP
  loaded.library = library;
  return loaded;
}

const SdlLibrary* LoadSdl() {
  const SdlLoad& loaded = LoadOnce();
  return loaded.library ? &*loaded.library : nullptr;
}

const std::string& SdlLoadFailure() { return LoadOnce().failure; }

void HoldSdl() {
  const std::lock_guard lock(holdersMutex);
  ++holders;
}

void ReleaseSdl() {
  const std::lock_guard lock(holdersMutex);
  if (holders > 0 && --holders == 0 && LoadSdl()) LoadSdl()->Quit();
}

}  // namespace Hosts
