// Steps of a game played through the built program: each waits for the
// screen that takes the next key before it types, because every wait of
// the game throws away the keys typed ahead of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pty/pty_session.h"
#include "pty/session_helpers.h"

namespace PtyTest {

// The base column of human player k on the round screen and the scoreboard.
inline int PlayerColumn(int player) { return 7 + 15 * (player - 1); }
constexpr int ComputerColumn = 68;
constexpr int MaxAttempts = 15;

inline bool TextAtPc(const PtySession& session, const ScreenPlace& place, int row, int column,
                     const std::string& text) {
  return session.TextAt(place.Row(row), place.Column(column), static_cast<int>(text.size())) == text;
}

inline void WaitForPcText(PtySession& session, const ScreenPlace& place, int row, int column,
                          const std::string& text) {
  ASSERT_TRUE(session.WaitForText(place.Row(row), place.Column(column), text, TimeoutSeconds))
      << "no \"" << text << "\" at PC row " << row << ", column " << column << "; the row is \""
      << session.RowText(place.Row(row)) << "\"";
}

// A text field whose first cell is at the PC cell, open for keys: white,
// with the cursor in it.
inline bool FieldOpenAt(const PtySession& session, const ScreenPlace& place, int row, int column) {
  const int terminalRow = place.Row(row);
  const int terminalColumn = place.Column(column);
  return BackgroundAt(session, terminalRow, terminalColumn) == White && session.Modes().cursorVisible &&
         session.CursorRowAndColumn() == std::make_pair(terminalRow, terminalColumn);
}

// "Play the Game" chosen with Enter in the menu, then the number of players
// typed.
inline void StartGame(PtySession& session, int players, const ScreenPlace& place = {}) {
  session.PressKey(VTERM_KEY_ENTER);
  WaitForPcText(session, place, 14, 34, "How many players?");
  session.WriteInput(std::to_string(players));
  WaitForPcText(session, place, 14, 51, " " + std::to_string(players) + " ");
}

inline void EnterNames(PtySession& session, const std::vector<std::string>& names,
                       const ScreenPlace& place = {}) {
  WaitForPcText(session, place, 16, 36, "Enter the name(s)...");
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int row = 18 + static_cast<int>(i);
    ASSERT_TRUE(session.WaitUntil([&] { return FieldOpenAt(session, place, row, 42); }, TimeoutSeconds))
        << "no name field for player " << i + 1;
    session.WriteInput(names[i] + "\r");
    ASSERT_TRUE(session.WaitUntil(
        [&] {
          return TextAtPc(session, place, row, 42, names[i]) &&
                 ForegroundAt(session, place.Row(row), place.Column(42)) == LightCyan;
        },
        TimeoutSeconds))
        << "the name of player " << i + 1 << " was not accepted";
  }
}

inline std::string AttemptLabel(int attempt) { return "Attempt " + std::to_string(attempt) + " "; }

// Waits until the guess field of that attempt is open in the player's
// column.
inline void WaitForGuessField(PtySession& session, int column, int attempt, const ScreenPlace& place = {}) {
  const int row = 4 + attempt;
  ASSERT_TRUE(session.WaitUntil(
      [&] {
        return TextAtPc(session, place, 21, column - 1, AttemptLabel(attempt)) &&
               FieldOpenAt(session, place, row, column);
      },
      TimeoutSeconds))
      << "no field for attempt " << attempt << "; row 21 is \"" << session.RowText(place.Row(21)) << "\"";
}

// Fifteen guesses of 999, which can never win (the hidden number has three
// different digits): the turn ends with "Oh, well...". Every guess stands
// in green with the counts the revealed number gives it.
inline void PlayLosingTurn(PtySession& session, int column, const ScreenPlace& place = {}) {
  for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
    WaitForGuessField(session, column, attempt, place);
    if (::testing::Test::HasFatalFailure()) return;
    session.WriteInput("999\r");
  }
  WaitForPcText(session, place, 23, column - 1, "Oh, well...");
  if (::testing::Test::HasFatalFailure()) return;
  const std::string hidden = session.TextAt(place.Row(22), place.Column(column - 1), 3);
  const std::string counts = hidden.find('9') != std::string::npos ? "3 1" : "0 0";
  for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
    const int row = 4 + attempt;
    EXPECT_TRUE(TextAtPc(session, place, row, column, "999 " + counts))
        << "attempt " << attempt << " against " << hidden << ": \""
        << session.TextAt(place.Row(row), place.Column(column), 7) << "\"";
    EXPECT_EQ(ForegroundAt(session, place.Row(row), place.Column(column)), Green);
  }
}

// The menu drawn afresh, with "Play the Game" highlighted.
inline void WaitForFreshMenu(PtySession& session, const ScreenPlace& place = {}) {
  WaitForPcText(session, place, 16, 32, "Quit the Program");  // drawn after the others
  WaitForPcText(session, place, 10, 32, "Play the Game");
  ASSERT_TRUE(session.WaitUntil(
      [&] { return BackgroundAt(session, place.Row(10), place.Column(32)) == White; }, TimeoutSeconds));
  EXPECT_EQ(BackgroundAt(session, place.Row(12), place.Column(32)), Black);
  EXPECT_EQ(BackgroundAt(session, place.Row(16), place.Column(32)), Black);
}

// From the main menu with the highlight on the given item (by Down and Up),
// "Quit the Program" and "y": the program ends with status 0 and the
// terminal given back.
inline void QuitFromTheMenu(PtySession& session, VTermKey toQuit) {
  session.PressKey(toQuit);
  ASSERT_TRUE(session.WaitUntil([&] { return BackgroundAt(session, 16, 32) == White; }, TimeoutSeconds));
  session.PressKey(VTERM_KEY_ENTER);
  ASSERT_TRUE(session.WaitForText(17, 32, "Are you sure?  y/n", TimeoutSeconds));
  session.WriteInput("y");
  const std::optional<int> status = session.WaitForExit(TimeoutSeconds);
  EXPECT_TRUE(EndedNormally(status, 0)) << "wait status " << status.value_or(-1);
  ExpectTerminalRestored(session);
}

// What an average of that many attempts a round scores on the scoreboard.
inline std::string ScoreText(int totalAttempts, int rounds) {
  char text[16];
  std::snprintf(text, sizeof text, "%6.2f", 110 - 10.0 * totalAttempts / rounds);
  return text;
}

}  // namespace PtyTest
