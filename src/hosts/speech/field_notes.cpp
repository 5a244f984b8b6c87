#include "hosts/speech/field_notes.h"

#include <algorithm>

#include "pc/scan_codes.h"

namespace Hosts::Speech {

namespace {

bool Extended(Pc::BiosKey key) { return key.character == 0 || key.character == 0xE0; }

// Where the cursor stands: on a character, or at the end.
std::string Place(const FieldState& field) {
  if (field.cursorPos <= static_cast<int>(field.text.size())) {
    return "on " + SaidAlone(field.text[static_cast<std::size_t>(field.cursorPos - 1)]);
  }
  return "end";
}

}  // namespace

std::string SaidAlone(char c) { return c == ' ' ? std::string("blank") : std::string(1, c); }

FieldState FieldOf(const Pc::TextScreen& screen, const Reading& reading) {
  FieldState field;
  for (int column = reading.fieldColumn; column < reading.fieldColumn + reading.fieldWidth; ++column) {
    const std::uint8_t c = screen.At(reading.fieldRow, column).character;
    field.text += (c >= 32 && c <= 126) ? static_cast<char>(c) : ' ';
  }
  const Pc::CursorState& cursor = screen.Cursor();
  field.cursorPos = cursor.column - reading.fieldColumn + 1;
  // Blanks behind the text are no text, but for those typed before the
  // cursor.
  const auto typed = static_cast<std::size_t>(std::max(0, field.cursorPos - 1));
  while (field.text.size() > typed && field.text.back() == ' ') field.text.pop_back();
  // The cursor shows the mode: a lower half block inserts, a line overwrites.
  field.insertMode = cursor.startLine <= 4;
  return field;
}

FieldNote NoteOfEdit(const FieldState& before, const FieldState& after, Pc::BiosKey key, int width) {
  FieldNote said;
  if (after.insertMode != before.insertMode) {
    said.note = after.insertMode ? "insert" : "overwrite";
    return said;
  }
  const std::size_t oldLength = before.text.size();
  const std::size_t newLength = after.text.size();
  if (after.text == before.text) {
    if (after.cursorPos != before.cursorPos) {
      said.note = Place(after);
    } else if (Extended(key)) {
      // A move that could not go further.
      if (key.scanCode == Pc::ScanCode::Left || key.scanCode == Pc::ScanCode::Home) said.note = "start";
      if (key.scanCode == Pc::ScanCode::Right || key.scanCode == Pc::ScanCode::End) said.note = "end";
    } else if (key.character == 8) {
      said.note = "start";
    }
    return said;
  }
  if (newLength == 0 && (key.character == 27 || oldLength > 1)) {
    said.note = "cleared";
    return said;
  }
  if (newLength > oldLength && after.text.compare(0, oldLength, before.text) == 0 &&
      before.cursorPos == static_cast<int>(oldLength) + 1) {
    said.appended = after.text.substr(oldLength);
    return said;
  }
  if (newLength + 1 == oldLength) {
    // The one character taken out.
    std::size_t at = 0;
    while (at < newLength && after.text[at] == before.text[at]) ++at;
    said.note = "deleted " + SaidAlone(before.text[at]);
    return said;
  }
  if (newLength == oldLength && static_cast<int>(oldLength) == width && before.cursorPos == width &&
      after.cursorPos == width && after.text.compare(0, oldLength - 1, before.text, 0, oldLength - 1) == 0) {
    said.note = "replaced " + SaidAlone(before.text.back()) + " with " + SaidAlone(after.text.back());
    return said;
  }
  // Typed over or into the text: the echo tells the key, the line the text.
  return said;
}

}  // namespace Hosts::Speech
