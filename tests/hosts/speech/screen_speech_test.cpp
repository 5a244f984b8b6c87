// What a listener is told, on hand-made screens and readings: a field's
// edits noted only where the key's echo cannot tell them, the things told
// once until they change or come back, the question last without a line
// end, a refusal when the same wait asks again, and the plain rows where
// the program hands over no reading of its own.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "hosts/speech/field_notes.h"
#include "hosts/speech/reading.h"
#include "hosts/speech/screen_speech.h"
#include "pc/scan_codes.h"
#include "pc/text_screen.h"

namespace {

using Hosts::Speech::FieldState;
using Hosts::Speech::NoteOfEdit;

constexpr Pc::BiosKey Typed(char c) { return Pc::BiosKey{static_cast<std::uint8_t>(c), 0}; }
// A key without a character: the character byte is 0 and the scan code alone tells which key it
// was.
constexpr Pc::BiosKey Extended(Pc::ScanCode::Code code) { return Pc::BiosKey{0, code}; }

TEST(FieldNotesTest, AnEditIsNotedOnlyWhereTheKeysEchoCannotTellIt) {
  struct Case {
    const char* name;
    // A state is the text, the cursor's place counted from 1, and whether typing inserts. In "12",
    // place 2 is on the 2 and place 3 is behind the text.
    FieldState before;
    FieldState after;
    Pc::BiosKey key;
    const char* note;
    const char* appended;
  };
  const Case cases[] = {
      {"typed behind the text", {"12", 3, false}, {"123", 3, false}, Typed('3'), "", "3"},
      {"two keys at once", {"", 1, false}, {"12", 3, false}, Typed('2'), "", "12"},
      {"a fourth digit replaces the third", {"123", 3, false}, {"124", 3, false}, Typed('4'), "replaced 3 with 4", ""},
      {"Backspace", {"123", 3, false}, {"13", 2, false}, Typed('\b'), "deleted 2", ""},
      {"Del", {"123", 1, false}, {"23", 1, false}, Extended(Pc::ScanCode::Delete), "deleted 1", ""},
      {"the last character rubbed out", {"1", 2, false}, {"", 1, false}, Typed('\b'), "deleted 1", ""},
      {"Esc", {"12", 3, false}, {"", 1, false}, Typed('\x1b'), "cleared", ""},
      {"Left onto a character", {"12", 3, false}, {"12", 2, false}, Extended(Pc::ScanCode::Left), "on 2", ""},
      {"End behind the text", {"12", 1, false}, {"12", 3, false}, Extended(Pc::ScanCode::End), "end", ""},
      {"Home at the start", {"12", 1, false}, {"12", 1, false}, Extended(Pc::ScanCode::Home), "start", ""},
      {"Right at the end", {"12", 3, false}, {"12", 3, false}, Extended(Pc::ScanCode::Right), "end", ""},
      {"Backspace at the start", {"12", 1, false}, {"12", 1, false}, Typed('\b'), "start", ""},
      {"Ins", {"12", 1, false}, {"12", 1, true}, Extended(Pc::ScanCode::Insert), "insert", ""},
      {"Ins again", {"12", 1, true}, {"12", 1, false}, Extended(Pc::ScanCode::Insert), "overwrite", ""},
      {"a blank under the cursor", {"1 2", 3, false}, {"1 2", 2, false}, Extended(Pc::ScanCode::Left), "on blank", ""},
      {"typed over in the middle: the echo tells", {"123", 2, false}, {"153", 3, false}, Typed('5'), "", ""},
      {"an ignored key", {"12", 3, false}, {"12", 3, false}, Extended(Pc::ScanCode::Up), "", ""},
  };
  for (const Case& c : cases) {
    const Hosts::Speech::FieldNote said = NoteOfEdit(c.before, c.after, c.key, 3);
    EXPECT_EQ(said.note, c.note) << c.name;
    EXPECT_EQ(said.appended, c.appended) << c.name;
  }
}

// A reader handed over for the test: a fact from row 1, a field or a
// question from row 2.
class NarratorTest : public ::testing::Test {
 protected:
  // Works only from what is on the screen, so a test changes the reading by printing on row 1 or
  // by showing the cursor.
  void SetUp() override {
    Hosts::Speech::SetScreenReader([](const Pc::TextScreen& shown, Hosts::Speech::Wording) {
      Hosts::Speech::Reading reading;
      std::string fact;
      // Takes ten columns, so a test's fact must fit in them; the blanks behind it are cut off
      // next.
      for (int column = 1; column <= 10; ++column) fact += static_cast<char>(shown.At(1, column).character);
      while (!fact.empty() && fact.back() == ' ') fact.pop_back();
      // A blank row 1 gives no fact at all, which is how a test makes one go away. The third
      // member is set for the text "early" alone, the fact the last narrator test expects to hear
      // before the wait.
      if (!fact.empty()) reading.facts.push_back({"fact", fact, fact == "early", ""});
      reading.questionKey = "ask";
      reading.refusal = "y or n";
      reading.help = "Answer y or n.";
      // A visible cursor makes the wait a field at row 2, column 10, three wide; a hidden one
      // makes it a plain question. The refusal set above serves both.
      if (shown.Cursor().visible) {
        reading.field = true;
        reading.fieldRow = 2;
        reading.fieldColumn = 10;
        reading.fieldWidth = 3;
        reading.fieldName = "Guess 1";
        reading.question = "Guess 1: ";
      } else {
        reading.question = "Well? ";
      }
      return reading;
    });
  }
  // The reader is set for the whole process, not for this fixture, so it must be taken away again:
  // the plain rows test below counts on there being none.
  void TearDown() override { Hosts::Speech::SetScreenReader({}); }

  void Print(int row, int column, std::string_view text) {
    for (const char c : text) screen.Put(row, column++, Pc::Cell{static_cast<std::uint8_t>(c), 0x70});
  }
  // Blanks all three columns first, or going from "1" to "" would leave the old digit standing.
  // Place 1 is column 10, so place 2 puts the cursor in column 11.
  void Field(std::string_view text, int cursorPos) {
    Print(2, 10, "   ");
    Print(2, 10, text);
    screen.MoveCursor(2, 10 + cursorPos - 1);
    screen.SetCursorVisible(true);
  }

  // Both are new for each test, so a narrator starts with nothing told. Within a test it
  // remembers, and the expectations hold only in the order written.
  Pc::TextScreen screen;
  Hosts::Speech::Narrator narrator;
};

TEST_F(NarratorTest, ThingsAreToldOnceTheQuestionLastAndARefusedKeyToldWhy) {
  Print(1, 1, "Ready");
  // The question leaves its line open. That is why later speech starts with a line end and this
  // first one does not.
  EXPECT_EQ(narrator.AtWait(screen), "Ready\nWell? ");
  // A key that changed nothing: the same wait asks again.
  narrator.KeyGiven(Typed('q'));
  EXPECT_EQ(narrator.AtWait(screen), "\ny or n\nWell? ");
  // Nothing given, nothing new: nothing said.
  EXPECT_EQ(narrator.AtWait(screen), "");
  // Covers "Ready" completely, being longer; a shorter word would leave letters of the old one in
  // the fact.
  Print(1, 1, "Steady");
  narrator.KeyGiven(Typed('y'));
  EXPECT_EQ(narrator.AtWait(screen), "\nSteady\nWell? ");
  // Gone, and back: told again.
  Print(1, 1, "      ");
  // A fact's going is not spoken, and with no key given the question is not repeated. The narrator
  // must still take note of it here, or the next wait would hold "Steady" to be told already.
  EXPECT_EQ(narrator.AtWait(screen), "");
  Print(1, 1, "Steady");
  EXPECT_EQ(narrator.AtWait(screen), "\nSteady\nWell? ");
  // Ends the line the question left open; the second call finds none open and adds nothing.
  EXPECT_EQ(narrator.Closing(), "\n");
  EXPECT_EQ(narrator.Closing(), "");
}

TEST_F(NarratorTest, AFieldEchoesWhatIsTypedOnItsLineAndAnEnterThatAsksAgainIsRefused) {
  Field("", 1);
  EXPECT_EQ(narrator.AtWait(screen), "Guess 1: ");
  narrator.KeyGiven(Typed('1'));
  Field("1", 2);
  // A character added behind the text goes on the question's own line, without a line end or the
  // question again.
  EXPECT_EQ(narrator.AtWait(screen), "1");
  narrator.KeyGiven(Typed('\b'));
  Field("", 1);
  // A deletion cannot be echoed on the line, so the note gets a line of its own and the question
  // is asked afresh.
  EXPECT_EQ(narrator.AtWait(screen), "\ndeleted 1\nGuess 1: ");
  narrator.KeyGiven(Typed('\r'));
  // Enter left field and question as they were, so it counts as refused, just as the q does in the
  // test before.
  EXPECT_EQ(narrator.AtWait(screen), "\ny or n\nGuess 1: ");
  // The listener's keys: the question again after each.
  EXPECT_EQ(narrator.Answer(Hosts::Speech::ListenerKey::WholeScreen, screen), "\nGuess 1, empty\nGuess 1: ");
  // Repeats what the last wait said, the refusal, and not the whole-screen answer given in
  // between.
  EXPECT_EQ(narrator.Answer(Hosts::Speech::ListenerKey::Again, screen), "\ny or n\nGuess 1: ");
  // The test's reader hands over no guesses.
  EXPECT_EQ(narrator.Answer(Hosts::Speech::ListenerKey::OwnGuesses, screen), "\nNo guesses yet.\nGuess 1: ");
  EXPECT_EQ(narrator.ListenerKeyOf(Typed('?')), Hosts::Speech::ListenerKey::Help);
  EXPECT_EQ(narrator.ListenerKeyOf(Extended(Pc::ScanCode::F1 + 1)), Hosts::Speech::ListenerKey::WholeScreen);
  // A digit belongs to the program, so it must not be taken for one of the listener's keys.
  EXPECT_FALSE(narrator.ListenerKeyOf(Typed('1')).has_value());
}

TEST_F(NarratorTest, WhatIsToldWhileTheProgramWorksIsNotToldAgainAtItsWait) {
  EXPECT_EQ(narrator.AtWait(screen), "Well? ");
  Print(1, 1, "early");
  // The first line end closes the open "Well? " line. The last one closes the fact's own, so the
  // question at the next wait needs none before it.
  EXPECT_EQ(narrator.WhileWorking(screen), "\nearly\n");
  EXPECT_EQ(narrator.WhileWorking(screen), "");
  EXPECT_EQ(narrator.AtWait(screen), "Well? ");
  // What was told during the work still counts as part of what can be heard again.
  EXPECT_EQ(narrator.Answer(Hosts::Speech::ListenerKey::Again, screen), "\nearly\nWell? ");
}

TEST(PlainRowsTest, WithoutTheProgramsReadingEachRowIsToldAsItReads) {
  // Stands outside the fixture, so no reader is set and ReadScreen has to fall back on the rows.
  Pc::TextScreen screen;
  const auto print = [&](int row, int column, std::string_view text, std::uint8_t attribute) {
    for (const char c : text) screen.Put(row, column++, Pc::Cell{static_cast<std::uint8_t>(c), attribute});
  };
  // The two texts on this row are joined by a single blank, however wide the gap, and the rule
  // between them is dropped: "Attempt 2 x". Row 4 gives no fact, its letters being 0 on 0.
  print(3, 5, "Attempt 2", Pc::MakeAttribute(3, 0));
  print(3, 20, "\xcd\xcd\xcd", Pc::MakeAttribute(5, 0));  // a rule: furniture
  print(3, 30, "x", Pc::MakeAttribute(3, 0));
  print(4, 5, "hidden", Pc::MakeAttribute(0, 0));  // in its background's colour
  const Hosts::Speech::Reading reading = Hosts::Speech::ReadScreen(screen, Hosts::Speech::Wording::Brief);
  ASSERT_EQ(reading.facts.size(), 1u);
  EXPECT_EQ(reading.facts[0].text, "Attempt 2 x");
}

}  // namespace
