// zifferon: starts the game in the terminal it was run from.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>

#include "app/app.h"
#if ZIFFERON_WITH_SOUND
#include "hosts/sound/sound_host.h"
#endif
#include "hosts/terminal/terminal_host.h"
#include "pc/machine.h"

namespace {

constexpr const char* Usage = "usage: zifferon [--mute] [--help] [--version]\n";

void PrintHelp() {
  std::printf(
      "zifferon - deduce the hidden three-digit number in as few guesses as you can.\n"
      "\n"
      "%s"
      "\n"
      "Up to four players share the screen, and the computer may join as \"Me!\".\n"
      "Play with the keyboard, or with the mouse where the terminal reports one.\n"
      "\n"
      "  --mute     play without sound\n"
      "  --help     show this help and exit\n"
      "  --version  show the version and exit\n",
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

int RunGame(bool mute) {
  if (!Hosts::StandardStreamsAreTerminals()) {
    std::fprintf(stderr, "zifferon: needs a terminal: standard input and output must both be a terminal\n");
    return 1;
  }
  Pc::Machine machine;
  try {
    // Ends after the terminal host: the player has the terminal back while
    // the sound library takes its time to go.
#if ZIFFERON_WITH_SOUND
    std::optional<Hosts::SoundHost> sound;
#endif
    Hosts::TerminalHost host(machine);
    if (mute) host.Mute();
#if ZIFFERON_WITH_SOUND
    if (!mute) sound.emplace(machine.speaker);
#else
    static_cast<void>(mute);
#endif
    Pc::MachineScope scope(machine);
    Zifferon::RunProgram();
  } catch (const Pc::ProgramExit& exit) {
    return exit.status;
  } catch (const Hosts::TerminalError& error) {
    std::fprintf(stderr, "zifferon: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    // The host's destructor has given the terminal back by now.
    std::fprintf(stderr, "zifferon: %s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool mute = false;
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
    } else {
      std::fprintf(stderr, "zifferon: unknown argument '%s'; %s", argv[i], Usage);
      return 2;
    }
  }
  return RunGame(mute);
}
