// Whole games through the built program: by keys against the computer and
// a fresh second game, and by mouse with the pointer kept on the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pty/game_steps.h"
#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {
namespace {

// The attempts the computer took, from its "Attempt n" label.
int ComputerAttempts(const PtySession& session) {
  const std::string label = session.TextAt(21, ComputerColumn - 1, 10);
  if (label.rfind("Attempt ", 0) != 0) return 0;
  return std::atoi(label.c_str() + 8);
}

// An index as the search shows it: right-aligned in three cells.
std::string FormatIndex(int index) {
  char text[8];
  std::snprintf(text, sizeof text, "%3d", index);
  return text;
}

// From the title to Ann's first guess, the computer playing on her number.
void AnnAgainstTheComputerOnHerNumber(PtySession& session) {
  GoToMainMenu(session);
  StartGame(session, 1);
  EnterNames(session, {"Ann"});
  WaitForPcText(session, {}, 20, 44, "Can I play, too?  y/n");
  session.WriteInput("y");
  WaitForPcText(session, {}, 21, 42, "Same hidden number for you & me? y/n");
  session.WriteInput("y");
}

bool ThreeDifferentDigits(const std::string& text) {
  return text.size() == 3 && std::isdigit(static_cast<unsigned char>(text[0])) &&
         std::isdigit(static_cast<unsigned char>(text[1])) &&
         std::isdigit(static_cast<unsigned char>(text[2])) && text[0] != text[1] && text[0] != text[2] &&
         text[1] != text[2];
}

TEST(TerminalGame, ByKeysAgainstTheComputerOnTheSameNumberThenAFreshSecondGame) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  AnnAgainstTheComputerOnHerNumber(session);

  WaitForGuessField(session, PlayerColumn(1), 1);
  EXPECT_EQ(session.TextAt(25, 2, 7), "Game 1 ");
  EXPECT_EQ(session.TextAt(25, 15, 8), "Round 1 ");
  EXPECT_EQ(session.TextAt(25, 30, 13), "Player 1 of 1");
  EXPECT_EQ(session.TextAt(3, 7, 3), "Ann");
  PlayLosingTurn(session, PlayerColumn(1));
  if (HasFatalFailure()) return;
  WaitForPcText(session, {}, 25, 64, "Press any key...");
  session.WriteInput(" ");

  // The computer plays its turn alone, then the round ends.
  WaitForPcText(session, {}, 25, 61, "Another Round?  y/n");
  EXPECT_EQ(session.TextAt(3, ComputerColumn, 3), "Me!");
  EXPECT_EQ(session.TextAt(25, 30, 13), std::string(13, ' ')) << "\"Player # of #\" stayed";
  const std::string playerHidden = session.TextAt(22, PlayerColumn(1) - 1, 3);
  const std::string computerHidden = session.TextAt(22, ComputerColumn - 1, 3);
  EXPECT_TRUE(ThreeDifferentDigits(playerHidden)) << playerHidden;
  EXPECT_EQ(computerHidden, playerHidden) << "not the same hidden number";
  const int computerAttempts = ComputerAttempts(session);
  ASSERT_GE(computerAttempts, 1) << session.RowText(21);
  ASSERT_LE(computerAttempts, MaxAttempts);
  const int lastRow = 4 + computerAttempts;
  const bool solved = session.TextAt(lastRow, ComputerColumn + 4, 3) == "3 3";
  EXPECT_TRUE(solved || computerAttempts == MaxAttempts) << session.RowText(lastRow);
  if (solved) {
    EXPECT_EQ(session.TextAt(lastRow, ComputerColumn, 3), computerHidden);
  }
  EXPECT_EQ(ForegroundAt(session, lastRow, ComputerColumn), Green);
  session.WriteInput("n");

  WaitForPcText(session, {}, 25, 34, "Press any key...");
  EXPECT_EQ(session.TextAt(7, 31, 19), "S c o r e b o a r d");
  EXPECT_EQ(session.TextAt(19, 5, 22), "Total Games Played:  1");
  EXPECT_EQ(session.TextAt(19, 51, 26), "Total Rounds This Game:  1");
  EXPECT_EQ(session.TextAt(9, PlayerColumn(1), 3), "Ann");
  EXPECT_EQ(session.TextAt(15, PlayerColumn(1), 6), "-40.00");
  EXPECT_EQ(session.TextAt(9, ComputerColumn, 3), "Me!");
  EXPECT_EQ(session.TextAt(15, ComputerColumn, 6), ScoreText(computerAttempts, 1));
  session.WriteInput("x");
  WaitForFreshMenu(session);
  if (HasFatalFailure()) return;

  // A second game: nothing of the first one is left.
  StartGame(session, 2);
  EnterNames(session, {"Bob", "Cy"});
  WaitForPcText(session, {}, 21, 44, "Can I play, too?  y/n");
  session.WriteInput("n");
  WaitForGuessField(session, PlayerColumn(1), 1);
  EXPECT_EQ(session.TextAt(25, 2, 7), "Game 2 ");
  EXPECT_EQ(session.TextAt(25, 15, 8), "Round 1 ");
  EXPECT_EQ(session.TextAt(25, 30, 13), "Player 1 of 2");
  EXPECT_EQ(session.TextAt(3, PlayerColumn(1), 3), "Bob");
  EXPECT_EQ(session.TextAt(3, ComputerColumn, 3), "   ");
  EXPECT_EQ(session.TextAt(22, PlayerColumn(1) - 1, 3), "   ");
}

// At the period PC's pace the computer's search is seen: index numbers in
// black on white flicker over its attempt until the green guess stands
// there. Ctrl+C ends the game at once meanwhile, as in any wait. With
// --fast the turn stands there at once, with no index seen. A turn may be
// over in a few draws: rounds are played until one shows its search.
TEST(TerminalGame, AtThePcsPaceTheSearchFlickersAndCtrlCEndsItAtOnce) {
  constexpr int MaxRounds = 8;
  struct Case {
    const char* name;
    bool fast;
    bool interrupt;
  };
  for (const Case& c : {Case{"the whole turn", false, false}, Case{"Ctrl+C during the search", false, true},
                        Case{"--fast", true, false}}) {
    SCOPED_TRACE(c.name);
    PtySession::Options options = Terminal(25, 80, {"ZIFFERON_FAST="});
    if (c.fast) options.arguments.push_back("--fast");
    PtySession session(ZIFFERON_BINARY, options);
    AnnAgainstTheComputerOnHerNumber(session);

    for (int round = 1; round <= MaxRounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      PlayLosingTurn(session, PlayerColumn(1));
      if (HasFatalFailure()) return;
      WaitForPcText(session, {}, 25, 64, "Press any key...");
      session.WriteInput(" ");

      // Per attempt, the indices seen at its cells before its guess.
      std::vector<std::vector<std::string>> drawn(MaxAttempts + 1);
      bool badIndex = false;
      const auto watch = [&] {
        for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
          const int row = 4 + attempt;
          if (ForegroundAt(session, row, ComputerColumn) != Black || BackgroundAt(session, row, ComputerColumn) != White)
            continue;
          const std::string text = session.TextAt(row, ComputerColumn, 3);
          const int index = std::atoi(text.c_str());
          badIndex = badIndex || index < 1 || index > 720 || FormatIndex(index) != text;
          std::vector<std::string>& seen = drawn[static_cast<std::size_t>(attempt)];
          if (seen.empty() || seen.back() != text) seen.push_back(text);
        }
      };
      const auto turnOver = [&] { return session.TextAt(25, 61, 14) == "Another Round?"; };
      // Into the turn's later attempts, whose picks draw many indices.
      const auto searchingLater = [&] {
        for (std::size_t attempt = 2; attempt < drawn.size(); ++attempt)
          if (!drawn[attempt].empty()) return true;
        return false;
      };
      ASSERT_TRUE(session.WaitUntil(
          [&] {
            watch();
            return turnOver() || (c.interrupt && searchingLater());
          },
          TimeoutSeconds));
      EXPECT_FALSE(badIndex);
      if (c.interrupt && !turnOver()) {
        session.WriteInput("\x03");
        const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
        ASSERT_TRUE(status.has_value()) << "still running";
        EXPECT_TRUE(EndedBySignal(status, SIGINT)) << "wait status " << *status;
        ExpectTerminalRestored(session);
        break;
      }
      std::size_t mostSeen = 0;
      for (const std::vector<std::string>& seen : drawn) mostSeen = std::max(mostSeen, seen.size());
      const int lastRow = 4 + ComputerAttempts(session);
      EXPECT_EQ(ForegroundAt(session, lastRow, ComputerColumn), Green);
      if (c.fast) {
        EXPECT_EQ(mostSeen, 0u) << "an index was seen";
        break;
      }
      if (!c.interrupt && mostSeen >= 2) break;
      EXPECT_LT(round, MaxRounds) << "no attempt showed two indices before its guess, round after round";
      session.WriteInput("y");
    }
  }
}

// A block of PC cells the game keeps the pointer in.
struct Window {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// Moves the real pointer near and then to each corner of the terminal, far
// outside the window: the pointer the game draws stays on the window's nearest cell,
// the only one drawn inverted. pointerAt tells whether the pointer is
// drawn on a cell.
template <typename PointerAt>
void ExpectPointerKeptIn(PtySession& session, const Window& window, PointerAt pointerAt) {
  const std::pair<int, int> corners[] = {{2, 2}, {1, 1}, {1, 80}, {25, 1}, {25, 80}};
  for (const auto& [row, column] : corners) {
    session.MoveMouse(row, column);
    const int keptRow = std::clamp(row, window.top, window.bottom);
    const int keptColumn = std::clamp(column, window.left, window.right);
    const auto drawnCells = [&] {
      int drawn = 0;
      for (int r = window.top; r <= window.bottom; ++r) {
        for (int c = window.left; c <= window.right; ++c) drawn += pointerAt(r, c) ? 1 : 0;
      }
      return drawn;
    };
    EXPECT_TRUE(session.WaitUntil([&] { return pointerAt(keptRow, keptColumn) && drawnCells() == 1; },
                                  TimeoutSeconds))
        << "real pointer at " << row << "," << column << ": no pointer drawn at " << keptRow << ","
        << keptColumn << " alone (" << drawnCells() << " cells drawn as the pointer)";
  }
}

void ExpectPointerKeptOnBlack(PtySession& session, const Window& window) {
  ExpectPointerKeptIn(session, window,
                      [&](int row, int column) { return PointerOnBlackAt(session, row, column); });
}

// A click that is no answer leaves the screen as it was.
void ClickExpectingNothing(PtySession& session, int row, int column) {
  session.WaitForQuiet(0.3, TimeoutSeconds);
  const std::vector<std::string> before = ScreenTexts(session);
  session.Click(row, column);
  session.WaitForQuiet(0.3, TimeoutSeconds);
  EXPECT_EQ(ScreenTexts(session), before) << "the click at " << row << "," << column << " did something";
}

TEST(TerminalGame, ByMouseWithThePointerKeptOnTheAnswers) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
  session.WriteInput("y");
  ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
  ExpectPointerKeptOnBlack(session, {25, 2, 25, 30});
  session.Click(25, 10);

  // The menu: the pointer inverts the colours, so it shows as a white
  // background, or a black one on the highlighted "Play the Game".
  WaitForFreshMenu(session);
  ExpectPointerKeptIn(session, {10, 32, 16, 47}, [&](int row, int column) {
    const bool highlighted = row == 10 && column <= 44;
    return BackgroundAt(session, row, column) == (highlighted ? Black : White);
  });
  session.Click(10, 36);

  ASSERT_TRUE(session.WaitForText(15, 34, "1 2 3 4", TimeoutSeconds));
  ExpectPointerKeptOnBlack(session, {15, 34, 15, 41});
  session.Click(15, 35);  // the blank behind the 1 stands for it too
  ASSERT_TRUE(session.WaitForText(14, 51, " 1 ", TimeoutSeconds));

  ASSERT_TRUE(session.WaitUntil([&] { return FieldOpenAt(session, {}, 18, 42); }, TimeoutSeconds));
  ClickExpectingNothing(session, 18, 44);  // the field ignores the mouse
  EXPECT_EQ(session.Modes().mouseReporting, 0) << "a text field leaves the mouse to the terminal";
  session.WriteInput("Ann\r");

  ASSERT_TRUE(session.WaitForText(20, 44, "Can I play, too?  y/n", TimeoutSeconds));
  ExpectPointerKeptOnBlack(session, {20, 62, 20, 64});
  ClickExpectingNothing(session, 20, 63);
  session.Click(20, 62);

  ASSERT_TRUE(session.WaitForText(21, 42, "Same hidden number for you & me? y/n", TimeoutSeconds));
  ExpectPointerKeptOnBlack(session, {21, 75, 21, 77});
  ClickExpectingNothing(session, 21, 76);
  session.Click(21, 75);

  WaitForPcText(session, {}, 25, 2, "Game 1 ");
  PlayLosingTurn(session, PlayerColumn(1));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(session.WaitForText(25, 64, "Press any key...", TimeoutSeconds));
  ExpectPointerKeptOnBlack(session, {25, 64, 25, 79});
  session.Click(25, 70);

  ASSERT_TRUE(session.WaitForText(25, 61, "Another Round?  y/n", TimeoutSeconds));
  EXPECT_EQ(session.TextAt(22, ComputerColumn - 1, 3), session.TextAt(22, PlayerColumn(1) - 1, 3));
  ExpectPointerKeptOnBlack(session, {25, 77, 25, 79});
  ClickExpectingNothing(session, 25, 78);
  session.Click(25, 79);

  ASSERT_TRUE(session.WaitForText(25, 34, "Press any key...", TimeoutSeconds));
  EXPECT_EQ(session.TextAt(15, PlayerColumn(1), 6), "-40.00");
  ExpectPointerKeptOnBlack(session, {25, 34, 25, 49});
  session.Click(25, 40);
  WaitForFreshMenu(session);
}

TEST(TerminalGame, MouseDeclinedAtTheTitleLeavesClicksWithoutEffect) {
  PtySession session(ZIFFERON_BINARY, Terminal(25, 80));
  ASSERT_TRUE(session.WaitForText(4, 5, "Mouse support is active!", TimeoutSeconds));
  session.WriteInput("n");
  ASSERT_TRUE(session.WaitForText(25, 2, "Press any key to continue...", TimeoutSeconds));
  ClickExpectingNothing(session, 25, 10);
  session.WriteInput(" ");
  WaitForFreshMenu(session);
  // The terminal's own mouse, text selection included, is the user's again.
  EXPECT_EQ(session.Modes().mouseReporting, 0);
  ClickExpectingNothing(session, 16, 36);  // would choose "Quit the Program"
  EXPECT_EQ(BackgroundAt(session, 10, 32), White);
  session.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.WaitForText(15, 34, "(1 to 4)", TimeoutSeconds));
  ClickExpectingNothing(session, 15, 34);
  for (int column = 34; column <= 41; ++column) {
    EXPECT_FALSE(PointerOnBlackAt(session, 15, column)) << "a pointer is drawn at column " << column;
  }
  session.WriteInput("1");
  ASSERT_TRUE(session.WaitForText(14, 51, " 1 ", TimeoutSeconds));
}

}  // namespace
}  // namespace PtyTest
