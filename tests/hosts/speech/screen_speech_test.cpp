// What a listener is told of the screen, on hand-made screens: which spans
// of a row are said, how far they widen, the brackets of the highlight and
// the fields, the furniture left out, and nothing said twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/speech/screen_speech.h"
#include "pc/text_screen.h"

namespace {

using Hosts::Speech::ChangedLines;
using Hosts::Speech::ScreenCells;
using Hosts::Speech::ScreenLines;

constexpr std::uint8_t Black = Pc::MakeAttribute(0, 0);
constexpr std::uint8_t Brown = Pc::MakeAttribute(6, 0);
constexpr std::uint8_t Cyan = Pc::MakeAttribute(3, 0);
constexpr std::uint8_t Green = Pc::MakeAttribute(2, 0);
constexpr std::uint8_t LightRed = Pc::MakeAttribute(12, 0);
constexpr std::uint8_t Magenta = Pc::MakeAttribute(5, 0);
constexpr std::uint8_t Field = Pc::MakeAttribute(0, 7);  // black on white
constexpr std::uint8_t WhiteOnBlue = Pc::MakeAttribute(15, 1);

// A screen of black blanks, as the game clears it.
ScreenCells Cleared() {
  ScreenCells cells;
  cells.fill(Pc::Cell{' ', Black});
  return cells;
}

// Writes text (code page 437 bytes) from a cell on, 1-based.
void Print(ScreenCells& cells, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (const char c : text) {
    cells[static_cast<std::size_t>((row - 1) * Pc::TextScreen::Columns + column - 1)] =
        Pc::Cell{static_cast<std::uint8_t>(c), attribute};
    ++column;
  }
}

std::string Repeated(char c, int count) { return std::string(static_cast<std::size_t>(count), c); }

struct Case {
  const char* name;
  std::function<void(ScreenCells&)> before;  // drawn on a cleared screen
  std::function<void(ScreenCells&)> after;   // drawn over what was before
  std::vector<std::string> said;
};

void Nothing(ScreenCells&) {}

TEST(ScreenSpeechTest, WhatChangedIsSaid) {
  const Case cases[] = {
      {"a new word", Nothing, [](ScreenCells& s) { Print(s, 10, 30, "Ready?", Cyan); }, {"Ready?"}},
      {"a counter that moves says its label",
       [](ScreenCells& s) { Print(s, 21, 6, "Attempt 9 ", Cyan); },
       [](ScreenCells& s) { Print(s, 21, 6, "Attempt 10 ", Cyan); },
       {"Attempt 10"}},
      {"a changed letter says its whole word, not the words two blanks away",
       [](ScreenCells& s) { Print(s, 3, 7, "Ann  Bob", Cyan); },
       [](ScreenCells& s) { Print(s, 3, 8, "m", Cyan); },
       {"Amn"}},
      {"a row's changes apart are said in its order, one line for the row",
       Nothing,
       [](ScreenCells& s) {
         Print(s, 25, 2, "Game 1 ", LightRed);
         Print(s, 25, 15, "Round 1 ", Pc::MakeAttribute(4, 0));
         Print(s, 25, 30, "Player 1 of 1", Magenta);
       },
       {"Game 1 Round 1 Player 1 of 1"}},
      {"rows from the top, one line each",
       Nothing,
       [](ScreenCells& s) {
         Print(s, 22, 6, "195", Pc::MakeAttribute(14, 0));
         Print(s, 3, 7, "Ann", Cyan);
         Print(s, 23, 6, "Very good!", Brown);
       },
       {"Ann", "195", "Very good!"}},
      {"blanks run together",
       Nothing,
       [](ScreenCells& s) {
         Print(s, 1, 2, "Zifferon!" + Repeated(' ', 27), Pc::MakeAttribute(13, 0));
         Print(s, 1, 38, "v1.5", Magenta);
         Print(s, 1, 72, "06-15-91", Cyan);
       },
       {"Zifferon! v1.5 06-15-91"}},
      {"a word set spaced out is said as the word; counts stay apart",
       Nothing,
       [](ScreenCells& s) {
         Print(s, 7, 31, "S c o r e b o a r d", Pc::MakeAttribute(14, 0));
         Print(s, 8, 11, "2 1", LightRed);
       },
       {"Scoreboard", "2 1"}},
      {"a character beyond ASCII in UTF-8",
       Nothing,
       [](ScreenCells& s) { Print(s, 3, 7, "J\x94rg", Cyan); },
       {"J\xC3\xB6rg"}},
  };
  for (const Case& c : cases) {
    ScreenCells before = Cleared();
    c.before(before);
    ScreenCells after = before;
    c.after(after);
    EXPECT_EQ(ChangedLines(before, after), c.said) << c.name;
  }
}

TEST(ScreenSpeechTest, FurnitureAndWhatCannotBeSeenSayNothing) {
  const Case cases[] = {
      {"a frame drawn", Nothing,
       [](ScreenCells& s) {
         Print(s, 4, 5, "\xC9" + Repeated('\xCD', 9) + "\xBB", Pc::MakeAttribute(4, 0));
         for (int row = 5; row <= 19; ++row) {
           Print(s, row, 5, "\xBA", Pc::MakeAttribute(4, 0));
           Print(s, row, 15, "\xBA", Pc::MakeAttribute(4, 0));
         }
         Print(s, 20, 5, "\xC8" + Repeated('\xCD', 9) + "\xBC", Pc::MakeAttribute(4, 0));
       },
       {}},
      {"the header's rules", Nothing,
       [](ScreenCells& s) {
         Print(s, 2, 1, Repeated('\xDF', 80), Magenta);
         Print(s, 24, 2, Repeated('\xCD', 78), Magenta);
       },
       {}},
      {"shading, blocks and the T-pieces of a divider", Nothing,
       [](ScreenCells& s) {
         Print(s, 8, 2, "\xCC\xCD\xCD\xB9 \xB0\xB1\xB2\xDB\xDC\xDD\xDE", Magenta);
       },
       {}},
      {"text inside a frame, without the frame", Nothing,
       [](ScreenCells& s) { Print(s, 14, 32, "\xBA How many players? \xBA", Pc::MakeAttribute(11, 0)); },
       {"How many players?"}},
      {"text erased", [](ScreenCells& s) { Print(s, 25, 64, "Press any key...", LightRed); },
       [](ScreenCells& s) { Print(s, 25, 64, Repeated(' ', 16), LightRed); },
       {}},
      {"a frame drawn in black over a box, its text blanked",
       [](ScreenCells& s) { Print(s, 4, 4, "\xBA Mouse? \xBA", Pc::MakeAttribute(14, 0)); },
       [](ScreenCells& s) { Print(s, 4, 4, "\xBA        \xBA", Black); },
       {}},
      {"text in its own background's colour", Nothing,
       [](ScreenCells& s) { Print(s, 12, 10, "hidden", Pc::MakeAttribute(1, 1)); },
       {}},
      {"a colour changed alone, the text the same",
       [](ScreenCells& s) { Print(s, 18, 42, "Ann     ", Field); },
       [](ScreenCells& s) { Print(s, 18, 42, "Ann     ", Pc::MakeAttribute(11, 0)); },
       {}},
  };
  for (const Case& c : cases) {
    ScreenCells before = Cleared();
    c.before(before);
    ScreenCells after = before;
    c.after(after);
    EXPECT_EQ(ChangedLines(before, after), c.said) << c.name;
  }
}

TEST(ScreenSpeechTest, TheHighlightAndTheFieldsAreInBrackets) {
  const auto menu = [](int highlighted) {
    return [highlighted](ScreenCells& s) {
      const char* items[] = {"Play the Game", "Instructions", "Quit the Program"};
      const int rows[] = {10, 12, 16};
      for (int i = 0; i < 3; ++i) Print(s, rows[i], 32, items[i], i + 1 == highlighted ? Field : Brown);
    };
  };
  const auto guessField = [](std::string_view text) {
    return [text](ScreenCells& s) {
      Print(s, 5, 7, std::string(text) + Repeated(' ', 3 - static_cast<int>(text.size())), Field);
    };
  };
  const Case cases[] = {
      {"the menu drawn", Nothing, menu(1), {"[Play the Game]", "Instructions", "Quit the Program"}},
      {"the highlight moved: only where it went", menu(1), menu(2), {"[Instructions]"}},
      {"an empty field appears", Nothing, guessField(""), {"[ ]"}},
      {"a character typed: the field's whole text", guessField("1"), guessField("12"), {"[12]"}},
      {"the field's last character rubbed out", guessField("12"), guessField("1"), {"[1]"}},
      {"a field cleared", guessField("123"), guessField(""), {"[ ]"}},
      {"a name with a blank in it", Nothing,
       [](ScreenCells& s) { Print(s, 18, 42, "Ann Lee ", Field); }, {"[Ann Lee]"}},
      {"a guess taken: the green guess and its counts", guessField("123"),
       [](ScreenCells& s) {
         Print(s, 5, 7, "123", Green);
         Print(s, 5, 11, "2 1", LightRed);
       },
       {"123 2 1"}},
      {"a colour changed alone is said when a change of text is near",
       [](ScreenCells& s) { Print(s, 9, 10, "abc", Brown); },
       [](ScreenCells& s) {
         Print(s, 9, 10, "abc", Green);
         Print(s, 9, 16, "9", Green);
       },
       {"abc 9"}},
      {"but not from further away",
       [](ScreenCells& s) { Print(s, 9, 10, "abc", Brown); },
       [](ScreenCells& s) {
         Print(s, 9, 10, "abc", Green);
         Print(s, 9, 17, "9", Green);
       },
       {"9"}},
      {"white on another colour is no highlight", Nothing,
       [](ScreenCells& s) { Print(s, 9, 10, "note", WhiteOnBlue); }, {"note"}},
  };
  for (const Case& c : cases) {
    ScreenCells before = Cleared();
    c.before(before);
    ScreenCells after = before;
    c.after(after);
    EXPECT_EQ(ChangedLines(before, after), c.said) << c.name;
  }
}

TEST(ScreenSpeechTest, NothingIsSaidTwice) {
  Pc::TextScreen screen;
  Hosts::Speech::Narrator narrator;
  const auto print = [&](int row, int column, std::string_view text, int foreground, int background) {
    screen.MoveCursor(row, column);
    screen.foreground = foreground;
    screen.background = background;
    for (const char c : text) screen.Write(static_cast<std::uint8_t>(c));
  };
  print(3, 68, "Me!", 11, 0);
  EXPECT_EQ(narrator.Changes(screen), std::vector<std::string>{"Me!"});
  EXPECT_TRUE(narrator.Changes(screen).empty()) << "the same screen again";

  // The computer's draws flicker in the field's colours, the last one
  // overdrawn by its guess: only the guess is news.
  for (const char* index : {" 82", "517", "  3"}) print(5, 68, index, 0, 7);
  print(5, 68, "012", 2, 0);
  print(5, 72, "1 0", 12, 0);
  EXPECT_EQ(narrator.Changes(screen), std::vector<std::string>{"012 1 0"});

  // Drawn and taken back between two waits.
  print(25, 64, "Press any key...", 12, 0);
  print(25, 64, "                ", 12, 0);
  EXPECT_TRUE(narrator.Changes(screen).empty()) << "what came and went";

  // A screen cleared and drawn again as it was: the header of every
  // screen.
  screen.Clear();
  print(3, 68, "Me!", 11, 0);
  print(5, 68, "012", 2, 0);
  print(5, 72, "1 0", 12, 0);
  EXPECT_TRUE(narrator.Changes(screen).empty()) << "the same text drawn anew";
}

TEST(ScreenSpeechTest, TheWholeScreenReadOnce) {
  ScreenCells screen = Cleared();
  Print(screen, 1, 2, "Zifferon!", Pc::MakeAttribute(13, 0));
  Print(screen, 2, 1, Repeated('\xDF', 80), Magenta);
  Print(screen, 8, 25, "\xC9" + Repeated('\xCD', 29) + "\xBB", Magenta);
  Print(screen, 10, 25, "\xBA      Play the Game", Magenta);
  Print(screen, 10, 32, "Play the Game", Field);
  Print(screen, 12, 32, "Instructions", Brown);
  Print(screen, 17, 32, "Are you sure?  ", Pc::MakeAttribute(10, 0));
  Print(screen, 17, 47, "y/n", LightRed);
  EXPECT_EQ(ScreenLines(screen),
            (std::vector<std::string>{"Zifferon!", "[Play the Game]", "Instructions", "Are you sure? y/n"}));
  EXPECT_TRUE(ScreenLines(Cleared()).empty());
}

}  // namespace
