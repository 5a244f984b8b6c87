// The program's start, its title screen, the main menu, the instructions and
// the quit prompt, played through the headless host.
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "game/game.h"
#include "input/input.h"
#include "pc/scan_codes.h"
#include "screen/furniture.h"
#include "support/game_test.h"

namespace {

using Hosts::MouseSetup;
using Testing::Ended;

constexpr std::uint8_t Up = Pc::ScanCode::Up;
constexpr std::uint8_t Down = Pc::ScanCode::Down;
constexpr std::uint8_t F1 = 59;

// Each test queues its input on the host first and then runs the program. Ended::ScriptSpent means
// the program was still waiting when the input ran out, so the checks read the screen as it stood
// at that wait; Ended::ProgramExit means it quit.
class ProgramFlowTest : public Testing::GameTest {
 protected:
  // Which menu item is highlighted (black on white), 0 if none or several.
  int Highlighted() {
    const int rows[] = {10, 12, 16};
    int found = 0;
    for (int k = 1; k <= 3; ++k) {
      const int row = rows[k - 1];
      // The item's first cell, in column 32, stands for its whole bar.
      if (Fg(row, 32) == 0 && Bg(row, 32) == 7) {
        // A second bar makes the answer 0: with rows 10 and 12 both lit, found is already 1 when k
        // reaches 2. A result of 1 to 3 therefore also proves that the other two items are plain.
        if (found != 0) return 0;
        found = k;
      } else {
        // EXPECT and not ASSERT, since a failing ASSERT returns without a value, which a function
        // returning int cannot do.
        EXPECT_EQ(Fg(row, 32), 6) << "item " << k;
        EXPECT_EQ(Bg(row, 32), 0) << "item " << k;
      }
    }
    return found;
  }

  // Checks the menu's fixed parts and leaves the highlight out, so a test that cares about the bar
  // must call Highlighted() as well.
  void ExpectMenu() {
    EXPECT_EQ(Text(10, 32, 13), "Play the Game");
    EXPECT_EQ(Text(12, 32, 12), "Instructions");
    EXPECT_EQ(Text(16, 32, 16), "Quit the Program");
    EXPECT_EQ(Char(8, 25), 201);
    EXPECT_EQ(Char(18, 55), 188);
    EXPECT_EQ(Fg(8, 25), 5);
    // The line between the second and third items is as wide as "Quit the Program", 16 cells. The
    // cast gives the code the same char type as the screen text it is compared with.
    EXPECT_EQ(Text(14, 32, 16), std::string(16, static_cast<char>(205)));
    EXPECT_EQ(Fg(14, 32), 5);
    EXPECT_EQ(Text(1, 2, 9), "Zifferon!");
  }

  // True if the pointer is inside the given cells and its limits are exactly their edges. The
  // mouse counts pixels from 0, eight to a cell, while cells count from 1: x = 352 gives 352 / 8 +
  // 1 = column 45, and so does every x up to 359.
  bool PointerIn(int top, int left, int bottom, int right) {
    const Pc::MouseStatus status = Machine().mouse.Status();
    const int row = status.y / 8 + 1;
    const int column = status.x / 8 + 1;
    // Try to leave the window in every direction: the pointer stays inside.
    return row >= top && row <= bottom && column >= left && column <= right &&
           Machine().mouse.MinY() / 8 + 1 == top && Machine().mouse.MaxYLimit() / 8 + 1 == bottom &&
           Machine().mouse.MinX() / 8 + 1 == left && Machine().mouse.MaxXLimit() / 8 + 1 == right;
  }
};

TEST_F(ProgramFlowTest, StartUpSetsTheLabelsAndTheTitleShowsTheNoMouseNotice) {
  Host().wallClock = Pc::WallClockTime{2026, 12, 20, 23, 59, 58};
  Host().Press().Release();  // no mouse in use: a button is no answer
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);

  EXPECT_EQ(Zifferon::Screen.VersionLabel, "v1.5");
  EXPECT_EQ(Zifferon::Screen.DateLabel, "12-20-26");
  EXPECT_EQ(Machine().screen.BorderColor(), 5);
  EXPECT_FALSE(Host().Cursor().visible);
  EXPECT_FALSE(Zifferon::Input.MouseEnabled);
  EXPECT_EQ(Text(1, 72, 8), "12-20-26");
  // The empty green title box.
  EXPECT_EQ(Char(8, 29), 201);
  EXPECT_EQ(Char(16, 51), 188);
  EXPECT_EQ(Fg(8, 29), 2);
  // Row 12 is halfway down the box, and columns 30 to 50 are all that lies between its sides in
  // columns 29 and 51.
  EXPECT_EQ(Text(12, 30, 21), std::string(21, ' '));
  // The red mouse box with the notice in yellow.
  EXPECT_EQ(Char(3, 2), 201);
  EXPECT_EQ(Fg(3, 2), 4);
  EXPECT_EQ(Text(4, 4, 26), "Mouse support is available");
  EXPECT_EQ(Text(5, 4, 22), "   if you have a mouse");
  EXPECT_EQ(Text(6, 4, 25), " and initiate the driver.");
  EXPECT_EQ(Fg(4, 4), 14);
  EXPECT_EQ(Text(25, 2, 29), "Press any key to continue... ");
  EXPECT_EQ(Fg(25, 2), 12);
  // An ASSERT, because the next line reads the first tone and there must be one.
  ASSERT_FALSE(Host().Tones().empty());
  EXPECT_EQ(Host().Tones()[0].frequencyHz, 400);

  // The header's date stays the date at start-up, also after midnight.
  Restart(MouseSetup::None);
  Host().wallClock = Pc::WallClockTime{2026, 12, 20, 23, 59, 58};
  Host().Key(' ');
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  // The clock passes midnight only after start-up has set the label. The menu is then entered
  // directly, without a new start-up, and the keys go through the instructions and back, so the
  // old date must hold on screens shown on the new day.
  Host().wallClock = Pc::WallClockTime{2026, 12, 21, 0, 0, 5};
  Host().ExtendedKey(Down).Key('\r').Key(' ');
  ASSERT_EQ(Run([] { Zifferon::RunMainMenu(); }), Ended::ScriptSpent);
  EXPECT_EQ(Text(1, 72, 8), "12-20-26");
}

TEST_F(ProgramFlowTest, ADriverWithoutAMouseShowsTheNotice) {
  Restart(MouseSetup::DriverWithoutMouse);
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_FALSE(Zifferon::Input.MouseEnabled);
  EXPECT_EQ(Text(4, 4, 26), "Mouse support is available");
}

TEST_F(ProgramFlowTest, MouseQuestionWaitsForYOrN) {
  Restart(MouseSetup::Mouse);
  // None of these is an answer, not even the click on the y itself: the text at row 6 starts in
  // column 10 with a blank, which puts the y in column 19 and the n in column 21.
  Host().Key('x').Key('\r').ExtendedKey(Up).Key('1').Key('\x1b').Click(6, 19).Click(20, 40);
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_EQ(Text(4, 4, 25), " Mouse support is active!");
  EXPECT_EQ(Fg(4, 4), 14);
  EXPECT_EQ(Text(5, 5, 23), " Do you want to use the");
  EXPECT_EQ(Fg(5, 5), 6);
  EXPECT_EQ(Text(6, 10, 12), " mouse?  y/n");
  EXPECT_EQ(Fg(6, 10), 6);
  EXPECT_EQ(Fg(6, 19), 12);
  EXPECT_EQ(Fg(6, 21), 12);
  EXPECT_FALSE(Machine().mouse.PointerVisible());  // hidden while the question waits
  EXPECT_EQ(Text(25, 2, 5), "     ");              // the closing prompt is not there yet
}

TEST_F(ProgramFlowTest, MouseQuestionAnsweredYesKeepsTheMouse) {
  Restart(MouseSetup::Mouse);
  // The move aims far from the prompt, so the window check below also shows that the pointer is
  // held to row 25.
  Host().Key('Y').MoveTo(3, 70);
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_TRUE(Zifferon::Input.MouseEnabled);
  for (int row = 3; row <= 7; ++row) {
    for (int column = 2; column <= 31; ++column) {
      const Pc::Cell cell = Host().At(row, column);
      // Black on black hides whatever characters are left in the notice box, so the colours are
      // checked and not the text.
      ASSERT_TRUE(cell.Foreground() == 0 && cell.Background() == 0) << row << "," << column;
    }
  }
  EXPECT_EQ(Text(25, 2, 29), "Press any key to continue... ");
  EXPECT_TRUE(Machine().mouse.PointerVisible());
  // The prompt's 29 characters, its trailing blank included, fill columns 2 to 30.
  EXPECT_TRUE(PointerIn(25, 2, 25, 30));
  // A click ends the title; the menu follows.
  Host().Click(25, 10);
  ASSERT_EQ(Run([] {}), Ended::Returned);
}

TEST_F(ProgramFlowTest, MouseQuestionAnsweredNoSwitchesTheMouseOffForTheRun) {
  Restart(MouseSetup::Mouse);
  Host().Key('n').Click(25, 10);  // a click no longer ends the title
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_FALSE(Zifferon::Input.MouseEnabled);
  EXPECT_EQ(Text(25, 2, 29), "Press any key to continue... ");
  Host().Key('k').Click(16, 32);  // nor does a click choose an item
  // The first run stopped at the title, so the menu is entered directly; the "no" given there
  // still holds, as the game's state outlives the run.
  ASSERT_EQ(Run([] { Zifferon::RunMainMenu(); }), Ended::ScriptSpent);
  ExpectMenu();
  EXPECT_EQ(Highlighted(), 1);
}

TEST_F(ProgramFlowTest, MenuKeysMoveTheHighlightWithWrap) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> scanCodes;  // 0: the character that follows
    std::string characters;
    int expected;
  };
  const Case cases[] = {
      {"Down", {Down}, "", 2},
      {"Down Down", {Down, Down}, "", 3},
      {"Down wraps", {Down, Down, Down}, "", 1},
      {"Up wraps", {Up}, "", 3},
      {"Up Up", {Up, Up}, "", 2},
      {"Space", {0}, " ", 2},
      {"letters, digits, Esc, Tab change nothing", {0, 0, 0, 0, 0, 0}, "PIQ7\x1b\t", 1},
      {"function key", {F1}, "", 1},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh start, since its expected item counts from the first one being
    // highlighted.
    Restart(MouseSetup::None);
    Host().Key(' ');
    // Moves on only at a scan code of 0, so a case needs as many zeros as characters: six for P,
    // I, Q, 7, Esc and Tab.
    std::size_t character = 0;
    for (const std::uint8_t scanCode : c.scanCodes) {
      if (scanCode == 0) {
        Host().Key(c.characters[character++]);
      } else {
        Host().ExtendedKey(scanCode);
      }
    }
    ASSERT_EQ(RunProgram(), Ended::ScriptSpent) << c.name;
    ExpectMenu();
    EXPECT_EQ(Highlighted(), c.expected) << c.name;
  }
}

TEST_F(ProgramFlowTest, InstructionsScreenAndBack) {
  Host().Key(' ').ExtendedKey(Down).Key('\r');
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  struct Line {
    int row;
    int color;
    const char* text;
  };
  const Line lines[] = {
      {4, 3, "Zifferon is a logical game that challenges you to figure out"},
      {5, 3, "a random 3-digit hidden number in as few guesses as possible."},
      {7, 6, "Each time you guess, I will tell you:"},
      {9, 12, "* How many of the digits you guessed are in the hidden number"},
      {11, 12, "* How many of them are in the correct position that you guessed"},
      {13, 14, "Your challenge is to deduce the hidden number as quickly as possible!"},
      {15, 5, "Each digit in the hidden number ranges from 0-9, and will be unique"},
      {16, 5, "to the other digits.  There will not be two 7s, for example, in the number."},
      {18, 2, "From one to four people may play at a time."},
      {19, 2, "If you let me, I will also play..."},
      {22, 11, "Ready?"},
      {25, 12, "Press any key to continue... "},
  };
  for (const Line& line : lines) {
    const std::string text = line.text;
    EXPECT_EQ(Text(line.row, 2, static_cast<int>(text.size())), text);
    EXPECT_EQ(Fg(line.row, 2), line.color) << line.row;
    // A blank in column 1 shows that the text really begins in column 2.
    EXPECT_EQ(Text(line.row, 1, 1), " ");
  }
  // The longest line has 75 characters, so from column 2 its full stop lands in column 76, still
  // on the same row.
  EXPECT_EQ(Char(16, 76), '.');
  EXPECT_EQ(Text(10, 1, 80), std::string(80, ' '));
}

TEST_F(ProgramFlowTest, InstructionsLeaveTheMenuAsOnItsFirstAppearance) {
  // Any key leaves, Enter included, and does not act in the menu.
  Host().Key(' ').ExtendedKey(Down).Key('\r').Key('\r');
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  ExpectMenu();
  EXPECT_EQ(Highlighted(), 1);
  // The second Enter only left the instructions. Had it reached the menu, it would have chosen the
  // highlighted first item, "Play the Game".
  EXPECT_EQ(Zifferon::Game.GameNumber, 0);
}

TEST_F(ProgramFlowTest, QuitPromptWaitsForYOrN) {
  // Up wraps from the first item to the third and Enter asks the question; the x and Down that
  // follow are no answers.
  Host().Key(' ').ExtendedKey(Up).Key('\r').Key('x').ExtendedKey(Down);
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_EQ(Text(17, 32, 18), "Are you sure?  y/n");
  EXPECT_EQ(Fg(17, 32), 10);
  EXPECT_EQ(Fg(17, 47), 12);
  EXPECT_EQ(Text(17, 47, 1), "y");
  EXPECT_EQ(Text(17, 49, 1), "n");
  // Still the third item, so Down did not reach the menu behind the question.
  EXPECT_EQ(Highlighted(), 3);
}

TEST_F(ProgramFlowTest, QuitPromptDeclinedBlanksItsRowAndHighlightsTheFirstItem) {
  Host().Key(' ').ExtendedKey(Up).Key('\r').Key('n');
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_EQ(Text(17, 32, 18), std::string(18, ' '));
  EXPECT_EQ(Bg(17, 40), 0);
  EXPECT_EQ(Highlighted(), 1);
  ExpectMenu();
}

TEST_F(ProgramFlowTest, QuitPromptAnsweredYesEndsTheProgram) {
  Host().Key(' ').ExtendedKey(Up).Key('\r').Key('Y');
  ASSERT_EQ(RunProgram(), Ended::ProgramExit);
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_EQ(Text(10, 32, 13), std::string(13, ' '));
  EXPECT_EQ(Fg(1, 1), 7);
  EXPECT_EQ(Bg(1, 1), 0);
  EXPECT_EQ(Machine().screen.BorderColor(), 0);
  // back() on an empty list is undefined, hence the ASSERT first.
  ASSERT_FALSE(Host().ShiftFlagWrites().empty());
  EXPECT_EQ(Host().ShiftFlagWrites().back(), 0);
  EXPECT_EQ(Machine().keyboard.ShiftFlags(), 0);
}

TEST_F(ProgramFlowTest, MenuByMouse) {
  Restart(MouseSetup::Mouse);
  Host().Key('y').Key(' ');
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  ExpectMenu();
  EXPECT_TRUE(PointerIn(10, 32, 16, 47));
  const Pc::MouseStatus status = Machine().mouse.Status();
  EXPECT_EQ(status.y / 8 + 1, 10);
  // Column 45 is the first cell behind "Play the Game", which fills columns 32 to 44, so the
  // pointer starts without covering a letter.
  EXPECT_EQ(status.x / 8 + 1, 45);
}

TEST_F(ProgramFlowTest, ClicksBetweenTheItemsMoveTheHighlightDown) {
  Restart(MouseSetup::Mouse);
  // Both rows lie between items, and each click moves the bar one down, from 1 to 2 to 3. The
  // second does so although row 11 is above the item highlighted by then.
  Host().Key('y').Key(' ').Click(13, 40).Click(11, 33);
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_EQ(Highlighted(), 3);
}

TEST_F(ProgramFlowTest, AClickOnAnItemRunsItAtOnce) {
  Restart(MouseSetup::Mouse);
  Host().Key('y').Key(' ').Click(12, 32);
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_EQ(Text(4, 2, 8), "Zifferon");
  // One column narrower than the title's window for the same prompt, which reaches column 30.
  EXPECT_TRUE(PointerIn(25, 2, 25, 29));

  // A click leaves the instructions; a click on the quit item asks at once,
  // whatever was highlighted, and the slash is no answer.
  Restart(MouseSetup::Mouse);
  Host().Key('y').Key(' ').Click(12, 32).Click(25, 5).Click(16, 40).Click(17, 48);
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_EQ(Text(17, 32, 18), "Are you sure?  y/n");
  EXPECT_EQ(Highlighted(), 1);  // not redrawn before acting
  // Choosing the item by a click narrows the window to the three cells of "y/n", so the slash in
  // column 48 can be clicked but does not answer.
  EXPECT_TRUE(PointerIn(17, 47, 17, 49));

  Restart(MouseSetup::Mouse);
  Host().Key('y').Key(' ').Click(16, 40).Click(17, 49);
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  EXPECT_EQ(Text(17, 32, 18), std::string(18, ' '));
  EXPECT_EQ(Highlighted(), 1);

  Restart(MouseSetup::Mouse);
  Host().Key('y').Key(' ').Click(16, 40).Click(17, 47);
  ASSERT_EQ(RunProgram(), Ended::ProgramExit);
}

TEST_F(ProgramFlowTest, QuitChosenByKeyIgnoresClicksOutsideTheMenuItems) {
  Restart(MouseSetup::Mouse);
  // Choosing the item by key leaves the menu's window in place, unlike a click on it. The press
  // aimed at the y in row 17 is therefore held to row 16 and the question stays open.
  Host().Key('y').Key(' ').ExtendedKey(Up).Key('\r').Click(17, 47);
  ASSERT_EQ(RunProgram(), Ended::ScriptSpent);
  // The pointer stays in the items' area: the click lands on row 16 or above.
  EXPECT_TRUE(PointerIn(10, 32, 16, 47));
  EXPECT_EQ(Text(17, 32, 18), "Are you sure?  y/n");
}

}  // namespace
