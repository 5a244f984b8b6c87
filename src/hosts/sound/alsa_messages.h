// ALSA, which SDL's audio may bring along, writes its complaints to
// standard error (a dozen lines while a device is opened on a machine
// without a sound card), and there the terminal is the game's screen.
#pragma once

namespace Hosts {

// Hands ALSA's messages to a handler that drops them, if ALSA is loaded in
// the process; loads nothing. Lasts as long as ALSA stays loaded.
void DropAlsaMessages();

}  // namespace Hosts
