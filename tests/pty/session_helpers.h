// What the tests of the built program share: the terminal they start it
// in, reading the PC's colours back, the way to the main menu, and the
// checks that the terminal was given back.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <termios.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pty/pty_session.h"

namespace PtyTest {

// Generous: the sanitizer build is slow, and ctest runs several at once.
constexpr double TimeoutSeconds = 20;

// PC colours, as the game names them.
constexpr int Black = 0;
constexpr int Blue = 1;
constexpr int Green = 2;
constexpr int Cyan = 3;
constexpr int Red = 4;
constexpr int Magenta = 5;
constexpr int Brown = 6;
constexpr int White = 7;
constexpr int LightGreen = 10;
constexpr int LightCyan = 11;
constexpr int LightRed = 12;
constexpr int Yellow = 14;

// A terminal of that size; the game without sound, which these tests do
// not listen to.
inline PtySession::Options Terminal(int rows, int columns, std::vector<std::string> environment = {}) {
  PtySession::Options options;
  options.rows = rows;
  options.columns = columns;
  options.environment = std::move(environment);
  options.arguments = {"--mute"};
  return options;
}

// The PC colour a terminal shows for a cell's colour: the terminal's own
// sixteen colours by their number (on an 8-colour terminal the bright ones
// as bold), which the terminal may show as it likes; any other colour by
// its look.
inline int PcColorOf(int index, const Rgb& rgb, bool bold) {
  constexpr int PcOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (index >= 0 && index < 8) return PcOfAnsi[index] + (bold ? 8 : 0);
  if (index >= 8 && index < 16) return PcOfAnsi[index - 8] + 8;
  return NearestVgaColor(rgb);
}
inline int ForegroundAt(const PtySession& session, int row, int column) {
  const ScreenCell cell = session.CellAt(row, column);
  return PcColorOf(cell.foregroundIndex, cell.foreground, cell.bold);
}
inline int BackgroundAt(const PtySession& session, int row, int column) {
  const ScreenCell cell = session.CellAt(row, column);
  return PcColorOf(cell.backgroundIndex, cell.background, false);
}

// The pointer inverts the colours of its cell: on a cell with a black
// background it shows as a white one.
inline bool PointerOnBlackAt(const PtySession& session, int row, int column) {
  return BackgroundAt(session, row, column) == White;
}

// Where the PC screen stands in a larger terminal: added to PC rows and
// columns. At 80x24 PC row 25 is terminal row 24 (row 24 is left out).
struct ScreenPlace {
  int top = 0;
  int left = 0;
  bool withoutRow24 = false;

  int Row(int pcRow) const { return withoutRow24 && pcRow == 25 ? 24 : top + pcRow; }
  int Column(int pcColumn) const { return left + pcColumn; }
};

// The title with the mouse question answered, then any key: the main menu.
inline void GoToMainMenu(PtySession& session, const ScreenPlace& place = {}, const char* mouseAnswer = "n") {
  ASSERT_TRUE(session.WaitForText(place.Row(1), place.Column(2), "Zifferon!", TimeoutSeconds));
  ASSERT_TRUE(session.WaitForText(place.Row(4), place.Column(5), "Mouse support is active!", TimeoutSeconds));
  session.WriteInput(mouseAnswer);
  ASSERT_TRUE(
      session.WaitForText(place.Row(25), place.Column(2), "Press any key to continue...", TimeoutSeconds));
  session.WriteInput(" ");
  ASSERT_TRUE(session.WaitForText(place.Row(10), place.Column(32), "Play the Game", TimeoutSeconds));
  ASSERT_TRUE(session.WaitForText(place.Row(16), place.Column(32), "Quit the Program", TimeoutSeconds));
}

// Everything on the screen as words with single spaces, wherever the
// lines break.
inline std::string ScreenWords(const PtySession& session) {
  std::string words;
  for (int row = 1; row <= session.Rows(); ++row) {
    for (const char c : session.RowText(row) + " ") {
      if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
    }
  }
  return words;
}

// The text of every row of the terminal.
inline std::vector<std::string> ScreenTexts(const PtySession& session) {
  std::vector<std::string> rows;
  for (int row = 1; row <= session.Rows(); ++row) rows.push_back(session.RowText(row));
  return rows;
}

inline bool EndedNormally(const std::optional<int>& status, int code) {
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

// Ended by that signal itself, as its sender (a shell) expects: not by an
// exit status that only looks like it.
inline bool EndedBySignal(const std::optional<int>& status, int signalNumber) {
  return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signalNumber;
}

// The program gave the terminal's modes back: the user's screen, no mouse
// reports, a visible cursor in the terminal's own style, the keys sending
// what they sent before, and line editing with echo.
inline void ExpectModesRestored(PtySession& session) {
  EXPECT_FALSE(session.Modes().alternateScreen);
  EXPECT_TRUE(session.Modes().cursorVisible);
  EXPECT_EQ(session.Modes().mouseReporting, 0);
  EXPECT_EQ(session.Modes().cursorShape, VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_FALSE(session.KeysInApplicationMode());
  const termios modes = session.LineModes();
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ISIG);
  EXPECT_TRUE(modes.c_iflag & IXON);
  EXPECT_TRUE(modes.c_iflag & ICRNL);
}

// And nothing was drawn after that: the user's screen is as it was (blank
// here).
inline void ExpectTerminalRestored(PtySession& session) {
  ExpectModesRestored(session);
  for (int row = 1; row <= session.Rows(); ++row) {
    EXPECT_EQ(session.RowText(row), std::string(static_cast<std::size_t>(session.Columns()), ' '))
        << "the user's screen was drawn on, row " << row;
  }
}

}  // namespace PtyTest
