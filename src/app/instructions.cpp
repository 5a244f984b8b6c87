/*
 * Paints a full screen of coloured text from a table of rows, then holds it until a key or a click
 * comes. RunMainMenu calls it and draws its own box again afterwards, so nothing is restored here.
 */
#include <array>
#include <string_view>

#include "app/app.h"
#include "input/input.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

namespace {

struct InstructionLine {
  int row;
  int color;
  std::string_view text;
};

// Rows are absolute and the text starts in column 2, so the longest line, 75 characters in row 16,
// ends in column 76. ReadQuestion in spoken_screens.cpp looks for row 25's words at that place.
constexpr std::array<InstructionLine, 12> InstructionLines{{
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
}};

}  // namespace

void ShowInstructions() {
  DrawHeaderBar();
  for (const InstructionLine& line : InstructionLines) {
    Locate(line.row, 2);
    SetColor(line.color);
    PrintText(line.text);
  }
  WaitKeyOrClick();
}

}  // namespace Zifferon
