// The furniture every screen is built from: boxes, the header bar and the
// short sound cues.
#pragma once

#include <cstdint>
#include <string>

namespace Zifferon {

// The header bar's labels, set at start-up.
struct ScreenState {
  std::string VersionLabel;  // "v1.5"
  std::string DateLabel;     // mm-dd-yy, the date at start-up
  bool operator==(const ScreenState&) const = default;
};
// The screen's part of the program's state.
extern ScreenState& Screen;

// Code page 437 characters the screens draw with.
namespace Cp437 {
constexpr char DoubleTopLeft = static_cast<char>(201);
constexpr char DoubleTopRight = static_cast<char>(187);
constexpr char DoubleBottomLeft = static_cast<char>(200);
constexpr char DoubleBottomRight = static_cast<char>(188);
constexpr char DoubleHorizontal = static_cast<char>(205);
constexpr char DoubleVertical = static_cast<char>(186);
constexpr char DoubleTeeRight = static_cast<char>(204);  // joins a left side
constexpr char DoubleTeeLeft = static_cast<char>(185);   // joins a right side
constexpr char DoubleTeeDown = static_cast<char>(203);
constexpr char DoubleTeeUp = static_cast<char>(202);
constexpr char UpperHalfBlock = static_cast<char>(223);
}  // namespace Cp437

// One character at a cell, in the current colours.
void PrintCharacterAt(int row, int column, char character);

// Blanks the rectangle in bg and draws a double-line border in fg around it.
// Leaves fg on bg as the current colours.
void DrawFrame(int top, int left, int bottom, int right, int fg, int bg);

// Clears the screen to black and draws the name, version and date on row 1,
// a solid rule on row 2 and a double rule on row 24. Leaves magenta on black.
void DrawHeaderBar();

void PlayClick();    // 400 Hz, a short click
void PlayFanfare();  // a quick double blip
void PlayBuzz();     // low and falling

}  // namespace Zifferon
