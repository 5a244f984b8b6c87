// A reading of the PC's screen for a listener: the things it tells, each
// under a key of its own, and what the wait asks. What the screen means is
// the program's to say: an entry point hands its reader over with
// SetScreenReader. Without one, each row that shows text is a thing told,
// as it reads.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pc/text_screen.h"

namespace Hosts::Speech {

// Brief for practised listeners; verbose says more of what things are.
enum class Wording { Brief, Verbose };

struct Fact {
  std::string key;   // the same while the thing stays on the screen
  std::string text;  // told again when it changes
  bool early = false;  // told while the program works, not only at its wait
  std::string news;    // said in its place when it is new, if not empty
};

struct Reading {
  std::vector<Fact> facts;  // in the order they are told
  std::string question;     // said last, the cursor after it: "Ann, guess 2: "
  std::string questionKey;  // the same for the same wait offered again
  bool field = false;       // the wait is a field being typed in
  int fieldRow = 0;         // its first cell, 1-based
  int fieldColumn = 0;
  int fieldWidth = 0;
  std::string fieldName;    // "Ann, guess 2"
  bool fieldTakesAnyText = false;  // "?" goes into the field
  std::string refusal;      // why a key did nothing at this wait
  std::string help;         // what is asked and the keys that answer it
  std::vector<std::string> ownGuesses;  // the current player's guesses so far
};

using ScreenReader = std::function<Reading(const Pc::TextScreen&, Wording)>;

// The program's reader, for every narrator from now on; an empty one
// brings the plain rows back.
void SetScreenReader(ScreenReader reader);
Reading ReadScreen(const Pc::TextScreen& screen, Wording wording);

// Each row that shows text, as it reads: frames and blocks are blanks,
// and so is text in its own background's colour.
Reading PlainRows(const Pc::TextScreen& screen);

}  // namespace Hosts::Speech
