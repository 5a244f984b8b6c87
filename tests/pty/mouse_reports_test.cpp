// Mouse reports that reach the program in one read: each of them counts,
// in the order they were sent.
#include <gtest/gtest.h>

#include <string>

#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

struct Encoding {
  const char* term;
  std::string (*report)(int button, bool release, int row, int column);
};

// Buttons as xterm numbers them: 0 left, 3 none (motion adds 32).
std::string SgrReport(int button, bool release, int row, int column) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) +
         (release ? "m" : "M");
}
std::string X10Report(int button, bool release, int row, int column) {
  const auto byte = [](int value) { return static_cast<char>(32 + value); };
  return std::string("\x1b[M") + byte(release ? 3 : button) + byte(column) + byte(row);
}

const Encoding Encodings[] = {{"xterm-256color", SgrReport}, {"tmux-256color", X10Report}};

constexpr int Left = 0;
constexpr int Moved = 35;  // motion with no button down

TEST(MouseReports, AClickWithThePointerMovingOnIsSeen) {
  for (const Encoding& encoding : Encodings) {
    SCOPED_TRACE(encoding.term);
    PtySession::Options options = Terminal(25, 80);
    options.term = encoding.term;
    PtySession session(ZIFFERON_BINARY, options);
    ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, "y"));
    // Press, release and a move on, read together: the click on "Quit the
    // Program" chooses it.
    session.WriteInput(encoding.report(Left, false, 16, 40) + encoding.report(Left, true, 16, 40) +
                       encoding.report(Moved, false, 16, 41));
    EXPECT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds)) << session.RowText(17);
  }
}

TEST(MouseReports, AReleaseReadWithTheNextMoveLetsTheButtonGo) {
  for (const Encoding& encoding : Encodings) {
    SCOPED_TRACE(encoding.term);
    PtySession::Options options = Terminal(25, 80);
    options.term = encoding.term;
    PtySession session(ZIFFERON_BINARY, options);
    ASSERT_NO_FATAL_FAILURE(GoToMainMenu(session, {}, "y"));
    session.WriteInput(encoding.report(Left, false, 16, 40));
    session.WaitForQuiet(0.2, TimeoutSeconds);
    // The menu acts on a click when the button is let go; a button taken
    // for held would keep it waiting, and every key with it.
    session.WriteInput(encoding.report(Left, true, 16, 40) + encoding.report(Moved, false, 16, 41));
    EXPECT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds)) << session.RowText(17);
  }
}

TEST(MouseReports, AnyClickGoesOnWhereverItIsAndTheMenuTakesClicksOnItsItemsOnly) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
  session.WriteInput("y");
  ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
  // The middle of the screen, far from the prompt: the title goes on.
  session.WriteInput(SgrReport(Left, false, 12, 40) + SgrReport(Left, true, 12, 40));
  ASSERT_TRUE(session.WaitForText(16, 32, "Quit the Program", TimeoutSeconds)) << session.RowText(25);
  // Below the menu's items, where the game's pointer stays on the last
  // item's row: no click. A key afterwards shows the menu still waiting.
  session.WriteInput(SgrReport(Moved, false, 21, 40) + SgrReport(Left, false, 21, 40) + SgrReport(Left, true, 21, 40));
  session.WaitForQuiet(0.3, TimeoutSeconds);
  EXPECT_EQ(session.RowText(17).find("Are you sure?"), std::string::npos) << session.RowText(17);
  session.WriteInput("\x1b[A");  // Up to the last item
  session.WaitForQuiet(0.3, TimeoutSeconds);
  session.WriteInput("\r");
  EXPECT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds)) << ScreenWords(session);
}

}  // namespace
}  // namespace PtyTest
