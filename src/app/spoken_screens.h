// The game's screens as a listener is told them: what each thing on the
// screen means, in words, and what the wait asks. The screen itself stays
// the PC's; these words are only for the spoken lines (a screen reader, a
// braille display, the page's spoken log), which the entry points hand
// this reading to. It reads the PC's screen, never the game's variables,
// so that it says exactly what is shown.
#pragma once

#include <string>
#include <vector>

#include "pc/text_screen.h"

namespace Zifferon {

// One thing the screen tells; told again only when its words change, or
// when it has gone and come back.
struct SpokenFact {
  std::string key;   // stays the same while the thing stays on the screen
  std::string text;  // its words
  bool early = false;  // told while the game works, not only at its wait
  // Said in its place when it is new, where shorter words do (the digits
  // of a guess just typed); text is what reading the screen whole says.
  std::string news;
};

struct SpokenScreen {
  std::vector<SpokenFact> facts;  // in the order a listener is told them
  // What the wait asks, said last, with the cursor after it: "Ann, guess 2: ".
  std::string question;
  std::string questionKey;  // the same for the same wait offered again
  // The field being typed in, when the wait is one.
  bool field = false;
  int fieldRow = 0;
  int fieldColumn = 0;
  int fieldWidth = 0;
  std::string fieldName;  // "Ann, guess 2"
  bool fieldTakesAnyText = false;  // a name: "?" is typed, not a request for help
  std::string refusal;  // why a key here did nothing: "y or n"
  std::string help;     // what is asked, and the keys that answer it
  std::vector<std::string> ownGuesses;  // the guesses of the player whose turn it is
};

// verbose: the longer wording, for listeners new to the game.
SpokenScreen ReadScreenAloud(const Pc::TextScreen& screen, bool verbose);

}  // namespace Zifferon
