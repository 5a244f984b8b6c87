// What a listener is told of the PC's screen, as lines a screen reader or
// a braille display follows. Plain code, for every host that speaks the
// screen (the lines host, the page's spoken log).
//
// At every wait of the program the narrator tells what is new: each thing
// of the reading (hosts/speech/reading.h) whose words are new or changed,
// in the reading's order, then the question on a line of its own, with no
// line end after it, so that the cursor and a braille display stand on it.
// In a field the question carries the text typed, and a key that edits it
// adds only what the screen reader's echo of the key cannot tell: the
// character taken out, where the cursor went, the mode, the character a
// full field replaced. A key that the same wait answers by asking again is
// told why it was refused. Nothing is told twice unless it changed, or
// went and came back.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hosts/speech/field_notes.h"
#include "hosts/speech/reading.h"
#include "pc/keyboard.h"
#include "pc/text_screen.h"

namespace Hosts::Speech {

// The listener's own keys, which the program never sees: F1 (or ?, but in
// a field that takes any text) what is asked and the keys; F2 the whole
// screen; F3 the last again; F4 the player's own guesses.
enum class ListenerKey { Help, WholeScreen, Again, OwnGuesses };

// What the listener's keys are, for a help text.
extern const char* const ListenerKeysHelp;

class Narrator {
 public:
  explicit Narrator(Wording told = Wording::Brief) : wording(told) {}

  // What to write at a wait: what is new, and the question last, without
  // a line end. The screen is read again only where it changed since (by
  // its change marks): a key that changed only the field's cells is no
  // news of anything else.
  std::string AtWait(const Pc::TextScreen& screen);
  // While the program works between waits: the things to be told at once
  // (the computer's guesses as it makes them) that are new.
  std::string WhileWorking(const Pc::TextScreen& screen);
  // The key the program was given at its wait.
  void KeyGiven(Pc::BiosKey key) { keyGiven = key; }

  // The listener's key that the key is at the current wait, if any.
  std::optional<ListenerKey> ListenerKeyOf(Pc::BiosKey key) const;
  // Its answer, the question again last.
  std::string Answer(ListenerKey which, const Pc::TextScreen& screen);

  // A line end, where the output stands on the question's line.
  std::string Closing();

  // For a host that shows lines rather than a terminal's output (the
  // page): what AtWait says as whole lines, the question the last; no
  // lines for keys that only typed characters.
  std::vector<std::string> Changes(const Pc::TextScreen& screen);

 private:
  // Lines, then the line the cursor is to stand on.
  std::string Written(const std::vector<std::string>& lines, const std::string& last);
  std::string QuestionLine(const Pc::TextScreen& screen) const;

  Wording wording;
  Reading reading;  // of the last wait
  bool read = false;
  Pc::TextScreen::ChangeMark readMark = 0;  // the screen as last read whole
  Pc::TextScreen::ChangeMark workMark = 0;  // as last read while the program worked
  struct Told {
    std::string text;
    bool told = false;
    bool seen = false;  // in the latest reading
  };
  std::map<std::string, Told> toldFacts;
  FieldState field;
  std::optional<Pc::BiosKey> keyGiven;
  std::vector<std::string> lastSaid;  // for Again
  std::vector<std::string> toldWhileWorking;
  bool lineOpen = false;  // the output stands behind a question
};

// Everything on the screen a listener is told, for reading it whole: the
// things, the field, the question.
std::vector<std::string> ScreenLines(const Pc::TextScreen& screen, Wording wording = Wording::Brief);

}  // namespace Hosts::Speech
