// Bytes that are no UTF-8 in a UTF-8 terminal (a stray byte of another
// character set, a character cut short) are dropped on their own: the keys
// that come with them still count.
#include <gtest/gtest.h>

#include <string>

#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

TEST(BrokenUtf8, KeysReadWithBytesThatAreNoUtf8StillCount) {
  struct Case {
    const char* what;
    const char* typed;
    const char* name;
  };
  const Case cases[] = {
      {"a byte that starts nothing", "\xff" "Ab", "Ab"},
      {"a continuation without a start", "A\x80" "b", "Ab"},
      {"a character cut short", "\xc3" "Ab", "Ab"},
      {"a long character cut short", "A\xf0\x9f\x98" "b", "Ab"},
      {"a character in too many bytes", "\xc0\x81" "Ab", "Ab"},
      {"half of a surrogate pair", "\xed\xa0\x80" "Ab", "Ab"},
      {"whole characters among them", "\xc3\xa9" "A\xe2\x82\xac" "b", "Ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
    ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session));
    session.PressKey(VTERM_KEY_ENTER);
    ASSERT_TRUE(session.WaitForText(14, 34, "How many players?", TimeoutSeconds));
    session.WriteInput("1");
    ASSERT_TRUE(session.WaitUntil([&] { return BackgroundAt(session, 18, 42) == White && session.Modes().cursorVisible; },
                                  TimeoutSeconds));
    // All in one read, as a fast typist's or a paste's.
    session.WriteInput(std::string(c.typed) + "\r");
    EXPECT_TRUE(session.WaitForText(20, 44, "Can I play, too?", TimeoutSeconds)) << "the name field still waits";
    EXPECT_EQ(session.TextAt(18, 42, 8), std::string(c.name) + std::string(8 - std::string(c.name).size(), ' '));
  }
}

// ESC and the next character within a moment are Alt and that character
// (Alt+2 answers a y/n question: its scan code is the code of "y"). Bytes
// that are no character, or a mouse report, between the two leave the ESC
// on its own: the Esc key, which no question takes.
TEST(BrokenUtf8, AnEscapeBeforeWhatIsNoKeyIsTheEscKey) {
  struct Case {
    const char* what;
    const char* typed;
    bool answered;
  };
  const Case cases[] = {
      {"Alt+2 itself", "\x1b" "2", true},
      {"a byte that starts nothing", "\x1b\xff" "2", false},
      {"a character cut short", "\x1b\xc3" "2", false},
      {"a mouse report", "\x1b\x1b[<35;5;5M" "2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
    ASSERT_TRUE(session.WaitForText(6, 11, "mouse?  y/n", TimeoutSeconds));
    session.WriteInput(c.typed);
    if (c.answered) {
      EXPECT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
      continue;
    }
    session.WaitForQuiet(0.3, TimeoutSeconds);
    EXPECT_EQ(session.TextAt(6, 11, 11), "mouse?  y/n") << "the question was answered";
    session.WriteInput("n");
    EXPECT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
  }
}

}  // namespace
}  // namespace PtyTest
