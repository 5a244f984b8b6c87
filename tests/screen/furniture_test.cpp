// Boxes and the header bar.
#include <gtest/gtest.h>

#include "screen/console.h"
#include "screen/furniture.h"
#include "support/game_test.h"

namespace {

class FurnitureTest : public Testing::GameTest {};

TEST_F(FurnitureTest, FrameBlanksItsInsideAndDrawsADoubleBorder) {
  // A field of # over rows 1 to 10 shows both effects: what the frame blanks inside, and what it
  // must leave alone outside.
  Zifferon::SetColor(7, 0);
  for (int row = 1; row <= 10; ++row) {
    Zifferon::Locate(row, 1);
    Zifferon::PrintText(std::string(40, '#'));
  }
  // The arguments are top, left, bottom, right, foreground and background. The inside is then rows
  // 4 to 6 and columns 3 to 30, which is 28 cells wide.
  Zifferon::DrawFrame(3, 2, 7, 31, 4, 1);
  EXPECT_EQ(Char(3, 2), 201);
  EXPECT_EQ(Char(3, 31), 187);
  EXPECT_EQ(Char(7, 2), 200);
  EXPECT_EQ(Char(7, 31), 188);
  EXPECT_EQ(Char(3, 3), 205);
  EXPECT_EQ(Char(7, 30), 205);
  EXPECT_EQ(Char(4, 2), 186);
  EXPECT_EQ(Char(6, 31), 186);
  EXPECT_EQ(Text(5, 3, 28), std::string(28, ' '));
  EXPECT_EQ(Fg(3, 2), 4);
  EXPECT_EQ(Bg(5, 10), 1);
  // Outside the rectangle the text stays.
  EXPECT_EQ(Text(2, 2, 30), std::string(30, '#'));
  EXPECT_EQ(Text(5, 32, 1), "#");
  EXPECT_EQ(Text(5, 1, 1), "#");
  // Later text comes out in fg on bg.
  Zifferon::Locate(9, 1);
  Zifferon::PrintText("z");
  EXPECT_EQ(Fg(9, 1), 4);
  EXPECT_EQ(Bg(9, 1), 1);
}

TEST_F(FurnitureTest, BlackFrameTakesABoxAway) {
  Zifferon::DrawFrame(3, 2, 7, 31, 4, 0);
  Zifferon::Locate(4, 4);
  Zifferon::SetColor(14);
  Zifferon::PrintText("Mouse support is available");
  Zifferon::DrawFrame(3, 2, 7, 31, 0, 0);
  for (int row = 3; row <= 7; ++row)
    for (int column = 2; column <= 31; ++column) {
      const Pc::Cell cell = Host().At(row, column);
      // Drawing in black on black may leave line characters in the cells, so a cell counts as
      // blank when it holds a space or when its foreground is black.
      const bool blank = cell.character == ' ' || cell.Foreground() == 0;
      EXPECT_TRUE(blank && cell.Background() == 0) << row << "," << column;
    }
}

TEST_F(FurnitureTest, SmallestFramesHaveOneInsideRowOrColumn) {
  // Rows 10 to 12 leave only row 11 inside; the second frame's columns 10 to 12 leave only column
  // 11.
  Zifferon::DrawFrame(10, 10, 12, 20, 2, 0);
  EXPECT_EQ(Char(11, 10), 186);
  EXPECT_EQ(Char(11, 20), 186);
  EXPECT_EQ(Char(12, 10), 200);
  Zifferon::DrawFrame(14, 10, 18, 12, 2, 0);
  EXPECT_EQ(Char(14, 11), 205);
  EXPECT_EQ(Text(16, 11, 1), " ");
  EXPECT_EQ(Char(16, 12), 186);
}

TEST_F(FurnitureTest, HeaderBarClearsTheScreenAndDrawsItsRows) {
  Zifferon::Screen.VersionLabel = "v1.5";
  Zifferon::Screen.DateLabel = "06-15-91";
  // The leftover text and its background of 3 must both be gone after the header is drawn.
  Zifferon::SetColor(7, 3);
  Zifferon::Locate(12, 30);
  Zifferon::PrintText("left over");
  Zifferon::DrawHeaderBar();

  // Adds up to 80 cells: 10 for the title, 27 blanks, the version at columns 38 to 41, 30 blanks,
  // the date at 72 to 79 and a last blank.
  EXPECT_EQ(Text(1, 1, 80), " Zifferon!" + std::string(27, ' ') + "v1.5" + std::string(30, ' ') + "06-15-91 ");
  EXPECT_EQ(Fg(1, 2), 13);
  EXPECT_EQ(Fg(1, 38), 5);
  EXPECT_EQ(Fg(1, 72), 3);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(Char(2, column), 223);
    EXPECT_EQ(Fg(2, column), 5);
  }
  // The double line of row 24 runs from column 2 to 79 and leaves both edge cells blank.
  EXPECT_EQ(Char(24, 1), ' ');
  EXPECT_EQ(Char(24, 2), 205);
  EXPECT_EQ(Char(24, 79), 205);
  EXPECT_EQ(Char(24, 80), ' ');
  for (int row = 3; row <= 23; ++row) EXPECT_EQ(Text(row, 1, 80), std::string(80, ' ')) << row;
  EXPECT_EQ(Text(25, 1, 80), std::string(80, ' '));
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(Bg(row, column), 0);
  // Leaves magenta on black.
  Zifferon::Locate(12, 1);
  Zifferon::PrintText("m");
  EXPECT_EQ(Fg(12, 1), 5);
}

TEST_F(FurnitureTest, CuesQueueTheirTonesInOrder) {
  Zifferon::PlayBuzz();
  Zifferon::PlayFanfare();
  Zifferon::PlayClick();
  const auto& tones = Host().Tones();
  // Three tones of the buzz, three of the fanfare and one click. The count is asserted because the
  // loop and the checks below index by it.
  ASSERT_EQ(tones.size(), 7u);
  const double frequencies[] = {150, 32000, 110, 800, 32000, 800, 400};
  for (std::size_t i = 0; i < tones.size(); ++i) EXPECT_EQ(tones[i].frequencyHz, frequencies[i]) << i;
  // The fanfare starts only when the buzz is over.
  EXPECT_DOUBLE_EQ(tones[3].startSeconds, tones[2].EndSeconds());
  EXPECT_NEAR(tones[2].EndSeconds() - tones[0].startSeconds, 7 / 18.2, 1e-9);
}

}  // namespace
