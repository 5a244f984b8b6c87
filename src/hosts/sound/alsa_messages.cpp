#include "hosts/sound/alsa_messages.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

namespace Hosts {

namespace {

void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void DropAlsaMessages() {
  // Only the library some other library has loaded: the program does not
  // link ALSA itself.
  void* alsa = dlopen(ZIFFERON_ALSA_SONAME, RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  if (!alsa) return;
  const auto setHandler =
      reinterpret_cast<decltype(&snd_lib_error_set_handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(DropAlsaMessage);
  // Still loaded by whoever loaded it; the reference taken here goes.
  dlclose(alsa);
}

}  // namespace Hosts
