// Keys and clicks as players' terminals send them, under the terminal
// types people use: the keypad with and without Num Lock, every form of
// Home, End and the cursor keys, modified keys, keys typed before a wait,
// clicks while the game reads the mouse and outside the pointer's window,
// control strings, both mouse encodings, a late escape over SSH.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "pty/game_steps.h"
#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

const char* const TerminalTypes[] = {"xterm", "xterm-256color", "tmux-256color", "linux"};

PtySession::Options As(const char* term, std::vector<std::string> environment = {}) {
  PtySession::Options options = Terminal(25, 80, std::move(environment));
  options.term = term;
  return options;
}

bool HighlightOn(const PtySession& session, int row) {
  for (const int itemRow : {10, 12, 16}) {
    if ((BackgroundAt(session, itemRow, 32) == White) != (itemRow == row)) return false;
  }
  return true;
}

// The name field of the first player, open.
void GoToNameField(PtySession& session, const char* mouseAnswer = "n") {
  ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, mouseAnswer));
  ASSERT_NO_FATAL_FAILURE(StartGame(session, 1));
  ASSERT_TRUE(session.WaitUntil([&] { return FieldOpenAt(session, {}, 18, 42); }, TimeoutSeconds));
}

bool CursorAt(const PtySession& session, int row, int column) {
  return session.CursorRowAndColumn() == std::make_pair(row, column);
}

TEST(TerminalKeys, TheKeypadInTheMenuInANameAndInAGuess) {
  for (const char* term : TerminalTypes) {
    SCOPED_TRACE(term);
    PtySession session(ZIFFERON_BINARY, As(term));
    ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session));
    // Num Lock off in the menu: keypad 2 is Down, keypad 8 Up.
    session.WriteInput("\x1bOr");
    ASSERT_TRUE(session.WaitUntil([&] { return HighlightOn(session, 12); }, TimeoutSeconds));
    session.WriteInput("\x1bOx");
    ASSERT_TRUE(session.WaitUntil([&] { return HighlightOn(session, 10); }, TimeoutSeconds));
    ASSERT_NO_FATAL_FAILURE(StartGame(session, 1));
    ASSERT_TRUE(session.WaitUntil([&] { return FieldOpenAt(session, {}, 18, 42); }, TimeoutSeconds));
    // In a name: keypad 7 Home, keypad 0 Ins (to inserting), keypad . Del,
    // keypad 4 Left, keypad 6 Right, keypad 1 End.
    session.WriteInput("abc");
    ASSERT_TRUE(session.WaitForText(18, 42, "abc", TimeoutSeconds));
    session.WriteInput("\x1bOw\x1bOpX");
    ASSERT_TRUE(session.WaitForText(18, 42, "Xabc", TimeoutSeconds)) << session.RowText(18);
    session.WriteInput("\x1bOn");
    ASSERT_TRUE(session.WaitForText(18, 42, "Xbc ", TimeoutSeconds)) << session.RowText(18);
    session.WriteInput("\x1bOv\x1bOtY\x1bOqZ");
    ASSERT_TRUE(session.WaitForText(18, 42, "XYbcZ", TimeoutSeconds)) << session.RowText(18);
    session.PressKey(VTERM_KEY_ENTER);
    ASSERT_TRUE(session.WaitForText(20, 44, "Can I play, too?", TimeoutSeconds));
    session.WriteInput("n");
    ASSERT_NO_FATAL_FAILURE(WaitForGuessField(session, 7, 1));
    // In a guess Num Lock is on: the keypad types digits.
    session.WriteInput("\x1bOq\x1bOr\x1bOs");
    EXPECT_TRUE(session.WaitForText(5, 7, "123", TimeoutSeconds)) << session.RowText(5);
  }
}

TEST(TerminalKeys, EveryFormOfHomeEndAndTheCursorKeysInAField) {
  struct Form {
    const char* bytes;
    int column;  // where the cursor goes in "abcd"
  };
  const Form forms[] = {
      {"\x1b[1~", 42}, {"\x1b[4~", 46}, {"\x1b[7~", 42}, {"\x1b[8~", 46}, {"\x1b[H", 42},
      {"\x1b[F", 46},  {"\x1bOH", 42},  {"\x1bOF", 46},  {"\x1b[D", 45},  {"\x1bOD", 44},
      {"\x1b[C", 45},  {"\x1bOC", 46},  {"\x1b[1;2H", 42}, {"\x1b[1;2F", 46},
  };
  for (const char* term : TerminalTypes) {
    SCOPED_TRACE(term);
    PtySession session(ZIFFERON_BINARY, As(term));
    ASSERT_NO_FATAL_FAILURE(GoToNameField(session));
    session.WriteInput("abcd");
    ASSERT_TRUE(session.WaitForText(18, 42, "abcd", TimeoutSeconds));
    for (const Form& form : forms) {
      session.WriteInput(form.bytes);
      EXPECT_TRUE(session.WaitUntil([&] { return CursorAt(session, 18, form.column); }, TimeoutSeconds))
          << "after " << form.bytes + 1 << " the cursor is in column " << session.CursorRowAndColumn().second;
    }
  }
}

TEST(TerminalKeys, ModifiedKeysAreAnyKey) {
  const char* const modified[] = {"\x1b[1;5B", "\x1b[1;3A", "\x1b[3;5~", "\x1b[1;5P", "\x1b[15;2~"};
  for (const char* term : TerminalTypes) {
    SCOPED_TRACE(term);
    PtySession session(ZIFFERON_BINARY, As(term));
    ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session));
    for (const char* key : modified) {
      SCOPED_TRACE(key + 1);
      session.PressKey(VTERM_KEY_DOWN);
      ASSERT_TRUE(session.WaitUntil([&] { return HighlightOn(session, 12); }, TimeoutSeconds));
      session.PressKey(VTERM_KEY_ENTER);
      ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
      session.WriteInput(key);
      ASSERT_TRUE(session.WaitUntil([&] { return HighlightOn(session, 10); }, TimeoutSeconds))
          << "still waiting: " << session.RowText(25);
    }
  }
}

TEST(TerminalKeys, AKeyTypedBeforeTheTitleDoesNotAnswerTheMouseQuestion) {
  for (const char* term : TerminalTypes) {
    SCOPED_TRACE(term);
    PtySession session(ZIFFERON_BINARY, As(term));
    session.WriteInput("y");
    ASSERT_TRUE(session.WaitForText(6, 19, "y/n", TimeoutSeconds));
    session.WaitForQuiet(0.3, TimeoutSeconds);
    EXPECT_EQ(session.TextAt(4, 5, 24), "Mouse support is active!");
    session.WriteInput("n");
    EXPECT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
  }
}

// A control string is swallowed whatever its length: an OSC 52 clipboard
// body is many kilobytes.
TEST(TerminalKeys, AControlStringOfAnyLengthDoesNotAnswerTheMouseQuestion) {
  PtySession session(ZIFFERON_BINARY, As("xterm-256color"));
  ASSERT_TRUE(session.WaitForText(6, 19, "y/n", TimeoutSeconds));
  session.WriteInput("\x1b]" + std::string(5000, 'y') + "\x07");
  session.WriteInput("\x1b_" + std::string(70000, 'y') + "\x1b\\");
  session.WaitForQuiet(0.3, TimeoutSeconds);
  EXPECT_EQ(session.TextAt(4, 5, 24), "Mouse support is active!");
  EXPECT_EQ(session.TextAt(25, 2, 5), "     ") << "answered";
  session.WriteInput("n");
  EXPECT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
  EXPECT_EQ(session.TextAt(4, 5, 24), std::string(24, ' ')) << "the mouse was taken";
}

TEST(TerminalKeys, ClicksAtTheMouseQuestionAreReportedAndNoAnswer) {
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    SCOPED_TRACE(term);
    PtySession session(ZIFFERON_BINARY, As(term));
    ASSERT_TRUE(session.WaitForText(6, 19, "y/n", TimeoutSeconds));
    // The pointer is hidden, but the question reads the buttons: the
    // terminal reports them instead of pasting a selection.
    ASSERT_TRUE(session.WaitUntil([&] { return session.Modes().mouseReporting != 0; }, TimeoutSeconds));
    session.Click(6, 19);
    session.Click(6, 19, 2);
    session.WaitForQuiet(0.3, TimeoutSeconds);
    EXPECT_EQ(session.TextAt(4, 5, 24), "Mouse support is active!");
    session.WriteInput("y");
    ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
    // A text field reads no clicks: the terminal's mouse is the user's.
    session.WriteInput(" ");
    ASSERT_TRUE(session.WaitForText(10, 32, "Play the Game", TimeoutSeconds));
    ASSERT_NO_FATAL_FAILURE(StartGame(session, 1));
    ASSERT_TRUE(session.WaitUntil([&] { return FieldOpenAt(session, {}, 18, 42); }, TimeoutSeconds));
    EXPECT_TRUE(session.WaitUntil([&] { return session.Modes().mouseReporting == 0; }, TimeoutSeconds));
  }
}

TEST(TerminalKeys, AfterQuitByClickOnlyAClickOnTheAnswerCounts) {
  for (const char* term : {"xterm-256color", "tmux-256color"}) {
    SCOPED_TRACE(term);
    PtySession session(ZIFFERON_BINARY, As(term));
    ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, "y"));
    session.Click(16, 40);
    ASSERT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds));
    // Far from "y/n": the corner, the menu's first rows, the other side.
    session.Click(25, 1);
    session.Click(3, 40);
    session.Click(10, 40);
    session.Click(17, 70);
    session.WaitForQuiet(0.3, TimeoutSeconds);
    ASSERT_FALSE(session.WaitForExit(0.01).has_value()) << "a click far from the answer ended the program";
    ASSERT_EQ(session.TextAt(17, 32, 18), "Are you sure?  y/n");
    session.Click(17, 49);
    EXPECT_TRUE(session.WaitUntil([&] { return session.TextAt(17, 32, 18) == std::string(18, ' '); }, TimeoutSeconds));
  }
}

TEST(TerminalKeys, ControlStringsNeverReachAField) {
  PtySession session(ZIFFERON_BINARY, As("xterm-256color"));
  ASSERT_NO_FATAL_FAILURE(GoToNameField(session));
  session.WriteInput("a\x1b]11;rgb:0000/0000/0000\x07" "b\x1bP1$r0m\x1b\\c\x1b_x\x1b\\d");
  EXPECT_TRUE(session.WaitForText(18, 42, "abcd    ", TimeoutSeconds)) << session.RowText(18);
}

TEST(TerminalKeys, TheOldMouseEncodingIsUnderstoodWhateverTermSays) {
  PtySession session(ZIFFERON_BINARY, As("xterm-256color"));
  ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, "y"));
  const auto byte = [](int value) { return static_cast<char>(32 + value); };
  // A press and release of the left button on "Quit the Program".
  session.WriteInput(std::string("\x1b[M") + byte(0) + byte(40) + byte(16) + "\x1b[M" + byte(3) + byte(40) + byte(16));
  EXPECT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds)) << session.RowText(17);
  // And urxvt's form on the "n".
  session.WriteInput("\x1b[32;49;17M\x1b[35;49;17M");
  EXPECT_TRUE(session.WaitUntil([&] { return session.TextAt(17, 32, 18) == std::string(18, ' '); }, TimeoutSeconds));
}

TEST(TerminalKeys, OverSshALateEscapeSequenceIsStillAKey) {
  PtySession session(ZIFFERON_BINARY, As("xterm-256color", {"SSH_TTY=/dev/pts/99"}));
  ASSERT_NO_FATAL_FAILURE(GoToNameField(session));
  session.WriteInput("abc");
  ASSERT_TRUE(session.WaitForText(18, 42, "abc", TimeoutSeconds));
  session.WriteInput("\x1b");
  usleep(30000);
  session.WriteInput("[D");
  EXPECT_TRUE(session.WaitUntil([&] { return CursorAt(session, 18, 44); }, TimeoutSeconds));
  session.WaitForQuiet(0.2, TimeoutSeconds);
  EXPECT_EQ(session.TextAt(18, 42, 4), "abc ") << "the field was cleared";
}

TEST(TerminalKeys, WithoutColoursTheMouseBoxGoesWhenAnswered) {
  PtySession session(ZIFFERON_BINARY, As("xterm-256color", {"NO_COLOR=1"}));
  ASSERT_TRUE(session.WaitForText(6, 19, "y/n", TimeoutSeconds));
  session.WriteInput("n");
  ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
  session.WaitForQuiet(0.2, TimeoutSeconds);
  // Its frame is drawn over in black on black.
  for (int row = 3; row <= 7; ++row) {
    EXPECT_EQ(session.TextAt(row, 2, 30), std::string(30, ' ')) << "row " << row;
  }
}

TEST(TerminalKeys, AReleaseLostWithTheFocusIsNoButtonHeldForever) {
  PtySession session(ZIFFERON_BINARY, As("xterm-256color"));
  ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, "y"));
  session.Click(16, 40);
  ASSERT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds));
  // The middle button goes down on the slash, and the window loses the
  // focus before it comes up: the terminal reports no release, but the
  // focus going.
  session.WriteInput("\x1b[<1;48;17M");
  session.WaitForQuiet(0.2, TimeoutSeconds);
  session.WriteInput("\x1b[O");
  session.WaitForQuiet(0.2, TimeoutSeconds);
  ASSERT_EQ(session.TextAt(17, 32, 18), "Are you sure?  y/n");
  session.WriteInput("\x1b[In");
  EXPECT_TRUE(session.WaitUntil([&] { return session.TextAt(17, 32, 18) == std::string(18, ' '); }, TimeoutSeconds));
  ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu(session, VTERM_KEY_UP));
  // Focus reports were asked for with the mouse, and are off again.
  const std::string& output = session.Output();
  ASSERT_NE(output.rfind("\x1b[?1004h"), std::string::npos);
  EXPECT_GT(output.rfind("\x1b[?1004l"), output.rfind("\x1b[?1004h"));
}

}  // namespace
}  // namespace PtyTest
