/*
 * Draws the shared screen parts and plays the sound cues through the console calls. Drawing moves
 * the cursor and leaves its last colours current for later output. The cues only queue their
 * tones, so they return before the sound ends unless the queue is full.
 */
#include "screen/furniture.h"

#include <string>

#include "screen/console.h"

namespace Zifferon {

void PrintCharacterAt(int row, int column, char character) {
  Locate(row, column);
  PrintText(std::string(1, character));
}

void DrawFrame(int top, int left, int bottom, int right, int fg, int bg) {
  SetColor(fg, bg);
  for (int row = top + 1; row <= bottom - 1; ++row) {
    Locate(row, left + 1);
    // Columns 10 to 20 leave 9 cells inside. The right side must lie beyond the left, or the
    // edge's length below turns negative and converts to a huge size.
    PrintSpaces(right - left - 1);
  }
  PrintCharacterAt(top, left, Cp437::DoubleTopLeft);
  PrintCharacterAt(bottom, left, Cp437::DoubleBottomLeft);
  PrintCharacterAt(top, right, Cp437::DoubleTopRight);
  PrintCharacterAt(bottom, right, Cp437::DoubleBottomRight);
  const std::string edge(static_cast<std::size_t>(right - left - 1), Cp437::DoubleHorizontal);
  Locate(top, left + 1);
  PrintText(edge);
  Locate(bottom, left + 1);
  PrintText(edge);
  for (int row = top + 1; row <= bottom - 1; ++row) PrintCharacterAt(row, left, Cp437::DoubleVertical);
  for (int row = top + 1; row <= bottom - 1; ++row) PrintCharacterAt(row, right, Cp437::DoubleVertical);
}

void DrawHeaderBar() {
  // Set before clearing, because the blanks take the current background.
  SetColor(KeepColor, 0);
  ClearScreen();
  Locate(1, 2);
  SetColor(13);
  // The 36 characters from column 2 put the version label at column 38.
  PrintText("Zifferon!" + std::string(27, ' '));
  SetColor(5);
  PrintText(Screen.VersionLabel);
  Locate(1, 72);
  SetColor(3);
  PrintText(Screen.DateLabel);
  Locate(2, 1);
  SetColor(5);
  PrintText(std::string(80, Cp437::UpperHalfBlock));
  Locate(24, 2);
  PrintText(std::string(78, Cp437::DoubleHorizontal));
}

void PlayClick() { Tone(400, 0.2); }

void PlayFanfare() {
  Tone(800, 0.1);
  Tone(32000, 0.1);
  Tone(800, 0.1);
}

void PlayBuzz() {
  Tone(150, 1);
  Tone(32000, 2);
  Tone(110, 4);
}

}  // namespace Zifferon
