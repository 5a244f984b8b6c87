/*
 * Turns successive screens into the words a listener hears. AtWait compares a reading's facts with
 * toldFacts and its question with the last wait's, then puts out news, notes or a refusal, with
 * the question behind them. WhileWorking tells early facts in between and marks them in the same
 * map, so that the next wait does not repeat them. The methods that write share lineOpen, which
 * says whether the output stands behind unfinished text and a line end must come first. KeyGiven
 * has to come before the AtWait that judges the key.
 */
#include "hosts/speech/screen_speech.h"

#include "pc/scan_codes.h"

namespace Hosts::Speech {

const char* const ListenerKeysHelp = "F1 or ? this help, F2 the whole screen, F3 again, F4 your guesses.";

namespace {

constexpr std::uint8_t EnterCharacter = 13;

// The field's text as the listener is told it, a character at a time.
std::string SpelledText(const std::string& text) {
  std::string said;
  for (const char c : text) {
    if (!said.empty()) said += ' ';
    said += SaidAlone(c);
  }
  return said;
}

// Empty lines are dropped, so the line end Written may put in front makes no line of its own:
// "\nA\nB" gives A and B.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Whether the cells changed since the mark all lie in the field.
bool OnlyTheFieldChanged(const Pc::TextScreen& screen, const Reading& reading, Pc::TextScreen::ChangeMark mark) {
  for (int row = 1; row <= Pc::TextScreen::Rows; ++row) {
    for (int column = 1; column <= Pc::TextScreen::Columns; ++column) {
      if (!screen.CellChangedSince(row, column, mark)) continue;
      // A field at column 10 with width 5 covers columns 10 to 14; a change in column 15 has the
      // whole screen read again.
      const bool inField = row == reading.fieldRow && column >= reading.fieldColumn &&
                           column < reading.fieldColumn + reading.fieldWidth;
      if (!inField) return false;
    }
  }
  return true;
}

}  // namespace

std::string Narrator::QuestionLine(const Pc::TextScreen& screen) const {
  if (!reading.field) return reading.question;
  // The field's text comes from the screen each time, since AtWait may keep an older reading while
  // the field is typed in.
  return reading.question + FieldOf(screen, reading).text;
}

std::string Narrator::Written(const std::vector<std::string>& lines, const std::string& last) {
  std::vector<std::string> all = lines;
  if (!last.empty()) all.push_back(last);
  if (all.empty()) return "";
  // From an open line, A and B with the question Q give "\nA\nB\nQ"; from a closed one the first
  // line end is left out.
  std::string out = lineOpen ? "\n" : "";
  for (std::size_t i = 0; i < all.size(); ++i) {
    out += all[i];
    if (i + 1 < all.size()) out += '\n';
  }
  // The last line stays open: the cursor stands behind it.
  lineOpen = true;
  return out;
}

std::string Narrator::AtWait(const Pc::TextScreen& screen) {
  // Of the last wait's reading, what the wait asked.
  struct Asked {
    std::string questionKey;
    std::string question;
    bool field = false;
  };
  // Copied now, because the reading may be replaced below.
  const Asked before{reading.questionKey, reading.question, reading.field};
  const bool readBefore = read;
  // The same screen as at the last reading tells nothing new, but a
  // refused key; a field typed in, nothing new but the field.
  const bool same = read && (!screen.ChangedSince(readMark) ||
                             (reading.field && OnlyTheFieldChanged(screen, reading, readMark)));
  if (!same) reading = ReadScreen(screen, wording);
  read = true;
  readMark = screen.Mark();
  std::vector<std::string> lines;
  // What is no longer shown is forgotten, to be told again if it comes back.
  for (auto& entry : toldFacts) entry.second.seen = false;
  for (const Fact& fact : reading.facts) {
    // A new key gets an empty entry here. Without the told flag, a new fact whose text is empty
    // but which has news would look already told.
    Told& known = toldFacts[fact.key];
    if (known.text != fact.text || !known.told) lines.push_back(fact.news.empty() ? fact.text : fact.news);
    if (known.text != fact.text) known.text = fact.text;
    known.told = true;
    known.seen = true;
  }
  std::erase_if(toldFacts, [](const auto& entry) { return !entry.second.seen; });

  const FieldState fieldBefore = field;
  field = reading.field ? FieldOf(screen, reading) : FieldState{};
  // An empty question key never counts as the same wait: the question is then written again, and
  // the key gets neither note nor refusal.
  const bool sameWait = readBefore && !reading.questionKey.empty() && reading.questionKey == before.questionKey;
  const bool nothingNew = lines.empty();
  std::string note;
  std::string appended;
  bool refused = false;
  if (sameWait && keyGiven) {
    if (reading.field && before.field) {
      // Enter that leaves the same field waiting and brings no news was turned down. Other keys
      // are edits, judged by the field before and after.
      if (keyGiven->character == EnterCharacter) {
        refused = nothingNew;
      } else {
        const FieldNote edit = NoteOfEdit(fieldBefore, field, *keyGiven, reading.fieldWidth);
        note = edit.note;
        appended = edit.appended;
      }
    } else if (!reading.field && nothingNew && reading.question == before.question) {
      // Outside a field a changed question is an answer too, so a key is refused only if neither
      // facts nor question changed.
      refused = true;
    }
  }
  // A key is judged at one wait only; a later call without a new KeyGiven gives no note and no
  // refusal.
  keyGiven.reset();
  if (refused && !reading.refusal.empty()) lines.push_back(reading.refusal);
  if (!note.empty()) lines.push_back(note);

  // Told while the program worked, the question's line is gone.
  const bool questionAgain = !sameWait || reading.question != before.question || !lineOpen;
  if (lines.empty() && !questionAgain) {
    // Goes straight behind the open question, without a line end. When there are lines to tell,
    // the question line written below holds the field's text instead.
    if (!appended.empty() && lineOpen) return appended;
    // Typed into the middle: the line again, as it now reads.
    if (reading.field && !(field == fieldBefore)) return Written({}, QuestionLine(screen));
    return "";
  }
  // Again says what the computer's turn told as it went, too.
  if (!lines.empty() || !toldWhileWorking.empty()) {
    lastSaid = std::move(toldWhileWorking);
    lastSaid.insert(lastSaid.end(), lines.begin(), lines.end());
  }
  toldWhileWorking.clear();
  return Written(lines, QuestionLine(screen));
}

std::string Narrator::WhileWorking(const Pc::TextScreen& screen) {
  if (workMark != 0 && !screen.ChangedSince(workMark)) return "";
  workMark = screen.Mark();
  // Kept apart from the member, in which AtWait must still find the last wait's question and field
  // to compare with.
  const Reading now = ReadScreen(screen, wording);
  std::vector<std::string> lines;
  for (const Fact& fact : now.facts) {
    if (!fact.early) continue;
    Told& known = toldFacts[fact.key];
    if (known.told && known.text == fact.text) continue;
    known.text = fact.text;
    known.told = true;
    lines.push_back(fact.news.empty() ? fact.text : fact.news);
    toldWhileWorking.push_back(lines.back());
  }
  if (lines.empty()) return "";
  std::string out = lineOpen ? "\n" : "";
  for (const std::string& line : lines) out += line + '\n';
  // The text ended with a line end, so the next AtWait writes the question again even at the same
  // wait.
  lineOpen = false;
  return out;
}

std::optional<ListenerKey> Narrator::ListenerKeyOf(Pc::BiosKey key) const {
  if (key.character == '?' && !(reading.field && reading.fieldTakesAnyText)) return ListenerKey::Help;
  // A function key carries character 0. Other keys that have a character go to the program,
  // whatever their scan code.
  if (key.character != 0) return std::nullopt;
  switch (key.scanCode) {
    case Pc::ScanCode::F1:
      return ListenerKey::Help;
    case Pc::ScanCode::F1 + 1:
      return ListenerKey::WholeScreen;
    case Pc::ScanCode::F1 + 2:
      return ListenerKey::Again;
    case Pc::ScanCode::F1 + 3:
      return ListenerKey::OwnGuesses;
    default:
      return std::nullopt;
  }
}

std::string Narrator::Answer(ListenerKey which, const Pc::TextScreen& screen) {
  // Before the first wait there is no reading to answer from. No fact is marked told here, so the
  // next AtWait still tells them.
  if (!read) {
    reading = ReadScreen(screen, wording);
    read = true;
    readMark = screen.Mark();
  }
  std::vector<std::string> lines;
  switch (which) {
    case ListenerKey::Help:
      lines.push_back(reading.help.empty() ? std::string(ListenerKeysHelp) : reading.help + " " + ListenerKeysHelp);
      break;
    case ListenerKey::WholeScreen: {
      // ScreenLines puts the question last; it comes off because Written adds it again, with the
      // field's text.
      lines = ScreenLines(screen, wording);
      // The question goes last, on the cursor's line.
      if (!lines.empty() && !reading.question.empty()) lines.pop_back();
      break;
    }
    case ListenerKey::Again:
      lines = lastSaid;
      break;
    case ListenerKey::OwnGuesses:
      lines = reading.ownGuesses;
      if (lines.empty()) lines.push_back("No guesses yet.");
      break;
  }
  return Written(lines, QuestionLine(screen));
}

std::string Narrator::Closing() {
  if (!lineOpen) return "";
  lineOpen = false;
  return "\n";
}

std::vector<std::string> Narrator::Changes(const Pc::TextScreen& screen) {
  const bool open = lineOpen;
  const std::string out = AtWait(screen);
  // From an open line, news or a rewritten question starts with a line end, so output without one
  // is typed characters or nothing. From a closed line a lone question has none either, and still
  // counts.
  if (open && out.find('\n') == std::string::npos) return {};
  return SplitLines(out);
}

std::vector<std::string> ScreenLines(const Pc::TextScreen& screen, Wording wording) {
  const Reading reading = ReadScreen(screen, wording);
  std::vector<std::string> lines;
  for (const Fact& fact : reading.facts) lines.push_back(fact.text);
  if (reading.field) {
    const std::string text = FieldOf(screen, reading).text;
    lines.push_back(reading.fieldName + (text.empty() ? ", empty" : ": " + SpelledText(text)));
  }
  if (!reading.question.empty()) lines.push_back(reading.question);
  return lines;
}

}  // namespace Hosts::Speech
