// zifferon: starts the game in the terminal it was run from, or in a window
// of its own, or as plain lines of text for a screen reader.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <type_traits>

#include "app/app.h"
#include "hosts/lines/lines_host.h"
#if ZIFFERON_WITH_SOUND
#include "hosts/sound/sound_host.h"
#endif
#include "hosts/terminal/terminal_host.h"
#if ZIFFERON_WITH_WINDOW
#include "hosts/window/window_host.h"
#endif
#include "pc/machine.h"

namespace {

#if ZIFFERON_WITH_WINDOW
constexpr const char* Usage = "usage: zifferon [--window | --terminal | --lines] [--mute] [--fast] [--help] [--version]\n";
#else
constexpr const char* Usage = "usage: zifferon [--lines] [--mute] [--fast] [--help] [--version]\n";
#endif

void PrintHelp() {
  std::printf(
      "zifferon - deduce the hidden three-digit number in as few guesses as you can.\n"
      "\n"
      "%s"
      "\n"
      "Up to four players share the screen, and the computer may join as \"Me!\".\n"
      "Play with the keyboard, or with the mouse where the terminal reports one.\n"
      "\n"
#if ZIFFERON_WITH_WINDOW
      "  --window    play in a window of its own, the PC's screen as a VGA showed it\n"
      "  --terminal  play in the terminal, also where the window would be the choice\n"
#endif
      "  --lines     plain lines of text for a screen reader or a braille display:\n"
      "              what changed on the screen at every wait, the highlight and\n"
      "              the fields in [brackets]; F2 reads the whole screen; from\n"
      "              a pipe or a file, one key at each wait, to the end of the input\n"
      "  --mute      play without sound\n"
      "  --fast      without a period PC's pace: the computer's search takes no\n"
      "              time to watch (as does ZIFFERON_FAST=1 in the environment)\n"
      "  --help      show this help and exit\n"
      "  --version   show the version and exit\n"
#if ZIFFERON_WITH_WINDOW
      "\n"
      "Started without a terminal but with a display, it opens the window.\n"
#endif
      ,
      Usage);
}

// The exit status after writing to standard output: a failed write (a full
// disk, say) is reported, as command-line tools do.
int StandardOutputStatus() {
  const bool failedBefore = std::ferror(stdout) != 0;
  if (std::fflush(stdout) == 0 && !failedBefore) return 0;
  std::fprintf(stderr, "zifferon: write error: %s\n", std::strerror(errno));
  return 1;
}

enum class Place { Chosen, Terminal, Window, Lines };

// The stand-in PC's speed: a period PC's, or with --fast no pace at all.
double PaceDrawSeconds = Pc::Processor::PeriodDrawSeconds;

// Plays on a host of the given type, with sound unless muted; the status to
// end with.
template <typename HostType, typename... Settings>
int Play(bool mute, const Settings&... settings) {
  Pc::Machine machine;
  machine.processor.drawSeconds = PaceDrawSeconds;
  try {
    // Ends after the host: the player has the terminal back (or the window
    // closed) while the sound library takes its time to go.
#if ZIFFERON_WITH_SOUND
    std::optional<Hosts::SoundHost> sound;
#endif
    HostType host(machine, settings...);
    // A host with a bell of its own keeps it quiet.
    if constexpr (requires { host.Mute(); }) {
      if (mute) host.Mute();
    }
#if ZIFFERON_WITH_SOUND
    if (!mute) {
      // The window has SDL loaded already; elsewhere ALSA's library alone
      // plays, where SDL would map dozens of libraries for it.
      Hosts::SoundSettings soundSettings;
      soundSettings.library = std::is_same_v<HostType, Hosts::LinesHost> || std::is_same_v<HostType, Hosts::TerminalHost>
                                  ? Hosts::SoundLibrary::Alsa
                                  : Hosts::SoundLibrary::Sdl;
      sound.emplace(machine.speaker, soundSettings);
    }
#else
    static_cast<void>(mute);
#endif
    Pc::MachineScope scope(machine);
    Zifferon::RunProgram();
  } catch (const Pc::ProgramExit& exit) {
    return exit.status;
  } catch (const std::exception& error) {
    // The host's destructor has given the terminal back by now.
    std::fprintf(stderr, "zifferon: %s\n", error.what());
    return 1;
  }
  return 0;
}

int RunGame(Place place, bool mute) {
  if (place == Place::Lines) return Play<Hosts::LinesHost>(mute, Hosts::LinesSettingsFromEnvironment());
#if ZIFFERON_WITH_WINDOW
  // Started from a desktop launcher: no terminal, but a display.
  if (place == Place::Chosen && !Hosts::StandardStreamsAreTerminals() && Hosts::DisplayAvailable()) {
    place = Place::Window;
  }
  if (place == Place::Window) {
    return Play<Hosts::WindowHost>(mute, Hosts::WindowSettings{});
  }
#else
  static_cast<void>(place);
#endif
  if (!Hosts::StandardStreamsAreTerminals()) {
    std::fprintf(stderr, "zifferon: needs a terminal: standard input and output must both be a terminal\n");
    return 1;
  }
  return Play<Hosts::TerminalHost>(mute);
}

}  // namespace

int main(int argc, char** argv) {
  bool mute = false;
  const char* fast = std::getenv("ZIFFERON_FAST");
  if (fast != nullptr && fast[0] != '\0' && std::strcmp(fast, "0") != 0) PaceDrawSeconds = 0;
  Place place = Place::Chosen;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintHelp();
      return StandardOutputStatus();
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zifferon %s\n", ZIFFERON_VERSION);
      return StandardOutputStatus();
    }
    if (std::strcmp(argv[i], "--mute") == 0) {
      mute = true;
    } else if (std::strcmp(argv[i], "--lines") == 0) {
      place = Place::Lines;
    } else if (std::strcmp(argv[i], "--fast") == 0) {
      PaceDrawSeconds = 0;
#if ZIFFERON_WITH_WINDOW
    } else if (std::strcmp(argv[i], "--window") == 0) {
      place = Place::Window;
    } else if (std::strcmp(argv[i], "--terminal") == 0) {
      place = Place::Terminal;
#endif
    } else {
      std::fprintf(stderr, "zifferon: unknown argument '%s'; %s", argv[i], Usage);
      return 2;
    }
  }
  return RunGame(place, mute);
}
