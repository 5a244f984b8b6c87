// zifferon: starts the game in the terminal it was run from, or in a window
// of its own, or as plain lines of text for a screen reader.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>

#include <unistd.h>

#include "app/app.h"
#include "hosts/journal/game_journal.h"
#include "hosts/lines/lines_host.h"
#include "hosts/replay/replay_host.h"
#if ZIFFERON_WITH_SOUND
#include "hosts/sound/sound_host.h"
#endif
#include "hosts/terminal/terminal_error.h"
#include "hosts/terminal/terminal_host.h"
#if ZIFFERON_WITH_WINDOW
#include "hosts/window/window_host.h"
#endif
#include "pc/machine.h"
#include "speech_reader.h"

#if ZIFFERON_WITH_WINDOW_ICON
// Drawn at build time by zifferon_icon (tools/).
namespace Icon {
extern const int WindowIconSize;
extern const std::uint32_t WindowIconPixels[];
}  // namespace Icon
#endif

namespace {

// The stand-in PC's speed: a period PC's, or with --fast no pace at all.
double PaceDrawSeconds = Pc::Processor::PeriodDrawSeconds;
// How much the plain lines say: --lines=verbose says more.
Hosts::Speech::Wording LinesWording = Hosts::Speech::Wording::Brief;

constexpr const char* LinesNamed = "(or play as plain lines of text: zifferon --lines)";

// What the command line asks of the game's journal.
Hosts::JournalOptions JournalChoice;

void RunFromStart() {
  Zifferon::RunProgram();
}

// Plays on a host of the given type, with sound unless muted; the status to
// end with.
template <typename HostType, typename... Settings>
int Play(bool mute, const Settings&... settings) {
  Pc::Machine machine;
  machine.processor.drawSeconds = PaceDrawSeconds;
  Hosts::GameJournal journal(JournalChoice, ZIFFERON_VERSION, RunFromStart);
  if (journal.FailedStatus() != 0) return journal.FailedStatus();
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
    Hosts::JournalAttachment journalAttached(journal, machine, host);
    Pc::MachineScope scope(machine);
    RunFromStart();
  } catch (const Pc::ProgramExit& exit) {
    journal.ProgramEnded();
    return exit.status;
  } catch (const Hosts::TerminalError& error) {
    std::fprintf(stderr, "zifferon: %s %s\n", error.what(), LinesNamed);
    return 1;
  } catch (const std::exception& error) {
    // The host's destructor has given the terminal back by now.
    std::fprintf(stderr, "zifferon: %s\n", error.what());
    return 1;
  }
  return 0;
}

int PlayInTerminal(bool mute) {
  if (!Hosts::StandardStreamsAreTerminals()) {
    std::fprintf(stderr, "zifferon: needs a terminal: standard input and output must both be a terminal %s\n",
                 LinesNamed);
    return 1;
  }
  return Play<Hosts::TerminalHost>(mute);
}

#if ZIFFERON_WITH_WINDOW
int PlayInWindow(bool mute) {
  Hosts::WindowSettings settings;
#if ZIFFERON_WITH_WINDOW_ICON
  settings.iconSize = Icon::WindowIconSize;
  const auto iconPixelCount = static_cast<std::size_t>(Icon::WindowIconSize * Icon::WindowIconSize);
  settings.iconPixels = {Icon::WindowIconPixels, iconPixelCount};
#endif
  return Play<Hosts::WindowHost>(mute, settings);
}
#endif

// The hosts the program plays on, each in this one place: its option, its
// lines of the help (the first beside the option, each further one below
// it) and how it plays. Where there is a window, it comes first: a desktop
// launcher's start (no terminal, but a display) plays in it.
struct HostChoice {
  const char* option;
  std::initializer_list<const char*> help;
  int (*play)(bool mute);
};

const HostChoice HostChoices[] = {
#if ZIFFERON_WITH_WINDOW
    {"--window",
     {"play in a window of its own, the PC's screen as a VGA showed it"},
     PlayInWindow},
    {"--terminal", {"play in the terminal, also where the window would be the choice"}, PlayInTerminal},
#endif
    {"--lines",
     {"plain lines of text for a screen reader or a braille display:",
      "what is new on the screen at every wait, in words, and the",
      "question last, the cursor after it; F1 or ? says what is",
      "asked and the keys, F2 reads the whole screen, F3 says the",
      "last again, F4 your guesses; from a pipe or a file, one key",
      "at each wait, to the end of the input; with =verbose it",
      "says more of what things are"},
     [](bool mute) {
       // Lines read from a pipe or a file are a script, not a player's game.
       if (!isatty(STDIN_FILENO)) JournalChoice.keep = false;
       Hosts::LinesSettings settings = Hosts::LinesSettingsFromEnvironment();
       settings.wording = LinesWording;
       return Play<Hosts::LinesHost>(mute, settings);
     }},
    {"--script",
     {"play the keys of standard input, one at each wait, and print",
      "the last screen"},
     [](bool mute) {
       JournalChoice.keep = false;
       return Play<Hosts::ReplayHost>(mute, Hosts::ReadStandardInput());
     }},
};

std::string Usage() {
  std::string choices;
  if (std::size(HostChoices) > 1) {
    for (const HostChoice& choice : HostChoices) choices += std::string(choices.empty() ? "" : " | ") + choice.option;
  } else {
    choices = HostChoices[0].option;
  }
  return "usage: zifferon [" + choices + "] [--mute] [--fast] [--new | --replay FILE | --record FILE]\n"
         "                [--help] [--version]\n";
}

void PrintOption(const char* option, std::initializer_list<const char*> lines) {
  bool first = true;
  for (const char* line : lines) {
    std::printf("  %-10s  %s\n", first ? option : "", line);
    first = false;
  }
}

void PrintHelp() {
  std::printf(
      "zifferon - deduce the hidden three-digit number in as few guesses as you can.\n"
      "\n"
      "%s"
      "\n"
      "Up to four players share the screen, and the computer may join as \"Me!\".\n"
      "Play with the keyboard, or with the mouse where the terminal reports one.\n"
      "\n",
      Usage().c_str());
  for (const HostChoice& choice : HostChoices) PrintOption(choice.option, choice.help);
  PrintOption("--mute", {"play without sound"});
  PrintOption("--fast", {"without a period PC's pace: the computer's search takes no",
                         "time to watch (as does ZIFFERON_FAST=1 in the environment)"});
  PrintOption("--new", {"a new game, not the one a crash or a hang-up ended"});
  PrintOption("--replay", {"FILE: play a journal back as it was played (with --fast: at",
                           "once, to its last screen), then play on from there"});
  PrintOption("--record", {"FILE: keep this game's journal in FILE"});
  PrintOption("--help", {"show this help and exit"});
  PrintOption("--version", {"show the version and exit"});
  std::printf(
      "\nA game that ends other than by its own quit or Ctrl+C (a hang-up, a\n"
      "closed window, a crash) goes on where it stood at the next start: its\n"
      "journal is kept in $XDG_STATE_HOME/zifferon (else ~/.local/state/zifferon).\n");
#if ZIFFERON_WITH_WINDOW
  std::printf("\nStarted without a terminal but with a display, it opens the window.\n");
#endif
}

// The exit status after writing to standard output: a failed write (a full
// disk, say) is reported, as command-line tools do.
int StandardOutputStatus() {
  const bool failedBefore = std::ferror(stdout) != 0;
  if (std::fflush(stdout) == 0 && !failedBefore) return 0;
  std::fprintf(stderr, "zifferon: write error: %s\n", std::strerror(errno));
  return 1;
}

// Plays on the host chosen, or else on the terminal, or in the window when
// started from a desktop launcher: no terminal, but a display.
int RunGame(const HostChoice* chosen, bool mute) {
  if (chosen) return chosen->play(mute);
#if ZIFFERON_WITH_WINDOW
  if (!Hosts::StandardStreamsAreTerminals() && Hosts::DisplayAvailable()) return HostChoices[0].play(mute);
#endif
  return PlayInTerminal(mute);
}

}  // namespace

int main(int argc, char** argv) {
  bool mute = false;
  const char* fast = std::getenv("ZIFFERON_FAST");
  if (fast != nullptr && fast[0] != '\0' && std::strcmp(fast, "0") != 0) PaceDrawSeconds = 0;
  const HostChoice* chosen = nullptr;
  for (int i = 1; i < argc; ++i) {
    // --lines=verbose and --lines=brief choose the lines' wording.
    const char* option = argv[i];
    if (std::strcmp(option, "--lines=verbose") == 0 || std::strcmp(option, "--lines=brief") == 0) {
      if (std::strcmp(option, "--lines=verbose") == 0) LinesWording = Hosts::Speech::Wording::Verbose;
      option = "--lines";
    }
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintHelp();
      return StandardOutputStatus();
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zifferon %s\n", ZIFFERON_VERSION);
      return StandardOutputStatus();
    }
    const auto named = std::find_if(std::begin(HostChoices), std::end(HostChoices),
                                    [&](const HostChoice& choice) { return std::strcmp(option, choice.option) == 0; });
    if (named != std::end(HostChoices)) {
      chosen = named;
    } else if (std::strcmp(argv[i], "--mute") == 0) {
      mute = true;
    } else if (std::strcmp(argv[i], "--fast") == 0) {
      PaceDrawSeconds = 0;
      JournalChoice.replayAtOnce = true;
    } else if (std::strcmp(argv[i], "--new") == 0) {
      JournalChoice.newGame = true;
    } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
      JournalChoice.replayPath = argv[++i];
    } else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc) {
      JournalChoice.recordPath = argv[++i];
    } else if (std::strcmp(argv[i], "--replay") == 0 || std::strcmp(argv[i], "--record") == 0) {
      std::fprintf(stderr, "zifferon: %s needs the journal's FILE; %s", argv[i], Usage().c_str());
      return 2;
    } else {
      std::fprintf(stderr, "zifferon: unknown argument '%s'; %s", argv[i], Usage().c_str());
      return 2;
    }
  }
  if (!JournalChoice.replayPath.empty() && !JournalChoice.recordPath.empty()) {
    std::fprintf(stderr, "zifferon: --replay and --record: one at a time; %s", Usage().c_str());
    return 2;
  }
  HandOverScreenReading();
  return RunGame(chosen, mute);
}
