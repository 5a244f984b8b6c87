// The built program as its terminal changes size in the middle of a game,
// at sizes no screen has, and with a size in the environment that is not
// the terminal's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty/game_steps.h"
#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

// The text of every PC row the terminal shows, by PC row (index 0 unused).
std::vector<std::string> PcRows(const PtySession& session, const ScreenPlace& place) {
  std::vector<std::string> rows(26);
  for (int row = 1; row <= 25; ++row) {
    if (place.withoutRow24 && row == 24) continue;
    rows[static_cast<std::size_t>(row)] = session.TextAt(place.Row(row), place.Column(1), 80);
  }
  return rows;
}

bool SameRowsShown(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
  for (std::size_t row = 1; row <= 25; ++row) {
    if (row != 24 && shown[row] != expected[row]) return false;
  }
  return true;
}

std::string Differences(const std::vector<std::string>& shown, const std::vector<std::string>& expected) {
  std::string text;
  for (std::size_t row = 1; row <= 25; ++row) {
    if (row != 24 && shown[row] != expected[row]) {
      text += "\nrow " + std::to_string(row) + ": \"" + shown[row] + "\"\n  not \"" + expected[row] + "\"";
    }
  }
  return text;
}

bool CursorAtPc(const PtySession& session, const ScreenPlace& place, int row, int column) {
  return session.Modes().cursorVisible &&
         session.CursorRowAndColumn() == std::make_pair(place.Row(row), place.Column(column));
}

TEST(ScreenSize, AGameInATextFieldKeepsItsPlaceThroughShrinkingAndGrowing) {
  const ScreenPlace at80x24{0, 0, true};
  PtySession session(ZIFFERON_BINARY, Terminal(24, 80));
  GoToMainMenu(session, at80x24);
  StartGame(session, 1, at80x24);
  EnterNames(session, {"Ann"}, at80x24);
  WaitForPcText(session, at80x24, 20, 44, "Can I play, too?  y/n");
  session.WriteInput("n");
  WaitForGuessField(session, PlayerColumn(1), 1, at80x24);
  if (HasFatalFailure()) return;
  // The last terminal row is PC row 25.
  EXPECT_EQ(session.TextAt(24, 2, 7), "Game 1 ");
  EXPECT_EQ(session.TextAt(20, 5, 2), "╚═");
  session.WriteInput("12");
  ASSERT_TRUE(session.WaitUntil([&] { return CursorAtPc(session, at80x24, 5, 9); }, TimeoutSeconds));
  const std::vector<std::string> before = PcRows(session, at80x24);

  session.Resize(20, 60);
  const std::string notice = "Zifferon needs a terminal of at least 80x24 (this one is 60x20).";
  ASSERT_TRUE(session.WaitUntil([&] { return ScreenWords(session) == notice + " "; }, TimeoutSeconds))
      << ScreenWords(session);
  session.WriteInput("9");  // the player cannot see the field: not for it
  session.WaitForQuiet(0.3, TimeoutSeconds);

  session.Resize(24, 80);
  EXPECT_TRUE(
      session.WaitUntil([&] { return SameRowsShown(PcRows(session, at80x24), before); }, TimeoutSeconds))
      << Differences(PcRows(session, at80x24), before);
  EXPECT_TRUE(session.WaitUntil([&] { return CursorAtPc(session, at80x24, 5, 9); }, TimeoutSeconds));
  session.WriteInput("3");
  ASSERT_TRUE(session.WaitForText(5, 7, "123", TimeoutSeconds)) << session.RowText(5);
  const std::vector<std::string> typed = PcRows(session, at80x24);

  // Centred in 120x40, with the border's colour all around.
  const ScreenPlace at120x40{7, 20, false};
  session.Resize(40, 120);
  EXPECT_TRUE(
      session.WaitUntil([&] { return SameRowsShown(PcRows(session, at120x40), typed); }, TimeoutSeconds))
      << Differences(PcRows(session, at120x40), typed);
  // PC row 24, left out at 80x24, is there: the header's double rule.
  std::string rule;
  for (int i = 0; i < 78; ++i) rule += "═";
  EXPECT_EQ(session.TextAt(at120x40.Row(24), at120x40.Column(2), 78), rule);
  EXPECT_EQ(ForegroundAt(session, at120x40.Row(24), at120x40.Column(2)), Magenta);
  for (const auto& [row, column] :
       std::vector<std::pair<int, int>>{{1, 1}, {7, 60}, {33, 60}, {40, 120}, {20, 20}, {20, 101}}) {
    EXPECT_EQ(BackgroundAt(session, row, column), Magenta) << "border at " << row << "," << column;
  }
  EXPECT_EQ(BackgroundAt(session, at120x40.Row(12), at120x40.Column(1)), Black);
  EXPECT_TRUE(session.WaitUntil([&] { return CursorAtPc(session, at120x40, 5, 9); }, TimeoutSeconds));

  // The field still edits and hands in its text.
  session.PressKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(session.WaitUntil(
      [&] {
        return TextAtPc(session, at120x40, 5, PlayerColumn(1), "   ") && CursorAtPc(session, at120x40, 5, 7);
      },
      TimeoutSeconds));
  session.WriteInput("124\r");
  WaitForGuessField(session, PlayerColumn(1), 2, at120x40);
  EXPECT_TRUE(TextAtPc(session, at120x40, 5, PlayerColumn(1), "124")) << session.RowText(at120x40.Row(5));
  EXPECT_EQ(ForegroundAt(session, at120x40.Row(5), at120x40.Column(PlayerColumn(1))), Green);
}

// A press made while the screen showed, its release while only the notice
// does: the game, waiting for the release, goes on.
TEST(ScreenSize, AButtonLetGoUnderTheSizeNoticeIsLetGoForTheGame) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  ASSERT_TRUE(session.WaitForText(6, 11, "mouse?  y/n", TimeoutSeconds));
  session.WaitForQuiet(0.3, TimeoutSeconds);
  session.WriteInput("\x1b[<0;40;12M");  // the left button, pressed
  session.WaitForQuiet(0.3, TimeoutSeconds);
  session.Resize(20, 60);
  ASSERT_TRUE(session.WaitUntil([&] { return ScreenWords(session).find("this one is 60x20") != std::string::npos; },
                                TimeoutSeconds));
  session.WriteInput("\x1b[<0;40;12m");
  session.WaitForQuiet(0.3, TimeoutSeconds);
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitForText(6, 11, "mouse?  y/n", TimeoutSeconds));
  session.WriteInput("n");
  EXPECT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds)) << ScreenWords(session);
}

// Whether the menu item on that PC row is the one highlighted.
bool MenuHighlightOn(const PtySession& session, const ScreenPlace& place, int pcRow) {
  return BackgroundAt(session, place.Row(pcRow), place.Column(32)) == White;
}

TEST(ScreenSize, AbsurdSizesCostNoMoreThanALargeWindowAndKeysAndResizesStillAnswer) {
  // Told 65535x65535 from the start, by a terminal that holds 80x25.
  PtySession::Options options = Terminal(25, 80);
  options.reportedRows = 65535;
  options.reportedColumns = 65535;
  PtySession session(ZIFFERON_BINARY, options);
  session.WaitForQuiet(0.3, TimeoutSeconds);
  session.Resize(25, 80);
  GoToMainMenu(session);
  if (HasFatalFailure()) return;
  session.WaitForQuiet(0.3, TimeoutSeconds);
  const std::vector<std::string> menu = ScreenTexts(session);

  struct Size {
    int rows;
    int columns;
    bool fits;  // else only the notice shows, and keys are not for the game
  };
  const Size sizes[] = {
      {32767, 32767, true}, {32768, 32768, true}, {65535, 65535, true}, {65535, 80, true}, {24, 65535, true},
      {151, 321, true},     {65535, 1, false},    {1, 65535, false},    {23, 65535, false},
  };
  constexpr int MenuRows[] = {10, 12, 16};
  int highlighted = 0;
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    session.ReportSize(size.rows, size.columns);
    session.WaitForQuiet(0.2, TimeoutSeconds);
    if (size.fits) {
      session.PressKey(VTERM_KEY_DOWN);
      highlighted = (highlighted + 1) % 3;
      session.WaitForQuiet(0.2, TimeoutSeconds);
    }
    ASSERT_FALSE(session.WaitForExit(0).has_value()) << "the program ended";
    session.Resize(25, 80);
    ASSERT_TRUE(session.WaitUntil(
        [&] { return ScreenTexts(session) == menu && MenuHighlightOn(session, {}, MenuRows[highlighted]); },
        TimeoutSeconds))
        << ScreenWords(session);
  }
}

TEST(ScreenSize, TheTerminalsOwnSizeWinsOverLinesAndColumnsInTheEnvironment) {
  struct Case {
    const char* name;
    int rows;
    int columns;
    std::vector<std::string> environment;
    ScreenPlace place;
  };
  const Case cases[] = {
      {"larger", 25, 80, {"COLUMNS=200", "LINES=60"}, {}},
      {"too small to play", 25, 80, {"COLUMNS=10", "LINES=5"}, {}},
      {"smaller", 30, 100, {"COLUMNS=80", "LINES=25"}, {2, 10, false}},
      {"absurdly larger", 25, 80, {"COLUMNS=99999999999", "LINES=65536"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " than the terminal");
    PtySession session(ZIFFERON_BINARY, Terminal(c.rows, c.columns, c.environment));
    GoToMainMenu(session, c.place);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(MenuHighlightOn(session, c.place, 10));
    if (c.place.top > 0) {
      EXPECT_EQ(BackgroundAt(session, 1, 1), Magenta) << "no border around the screen";
    }
  }
}

}  // namespace
}  // namespace PtyTest
