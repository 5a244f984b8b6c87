// What a listener is told of an edit in a field, beyond the character the
// screen reader echoes: what the reader cannot know from the key alone.
#pragma once

#include <string>

#include "hosts/speech/reading.h"
#include "pc/keyboard.h"
#include "pc/text_screen.h"

namespace Hosts::Speech {

struct FieldState {
  std::string text;   // the field's characters, blanks behind the text and the cursor left out
  int cursorPos = 1;  // 1-based, in the field
  bool insertMode = false;
  bool operator==(const FieldState&) const = default;
};

// The field of the reading, as the screen shows it.
FieldState FieldOf(const Pc::TextScreen& screen, const Reading& reading);

struct FieldNote {
  // Said on a line of its own: "deleted 3", "on 2", "end", "insert",
  // "replaced 3 with 4"; empty when the echo of the key says it all.
  std::string note;
  // The keys added characters behind the text: written as they are, on
  // the field's line.
  std::string appended;
};

// After the key, the field went from before to after.
FieldNote NoteOfEdit(const FieldState& before, const FieldState& after, Pc::BiosKey key, int width);

// A character as it is said alone: "blank" for a blank.
std::string SaidAlone(char c);

}  // namespace Hosts::Speech
