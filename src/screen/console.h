// The console services the game is written against: the text screen,
// the keyboard, the speaker and the clock of the PC it runs on. They are the
// one part of the game that reaches the machine's host (pc/host.h).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace Zifferon {

// Screen. Rows 1-25 and columns 1-80, 1-based.
void ClearScreen();
void Locate(int row, int column);
void SetCursorVisible(bool on);
void SetCursorShape(int startLine, int stopLine);

// Colours of later output: foreground 0-15, background 0-7, border 0-15.
// KeepColor leaves that one as it was.
constexpr int KeepColor = -1;
void SetColor(int foreground, int background = KeepColor, int border = KeepColor);

void PrintText(std::string_view text);
void PrintSpaces(int count);
void PrintNumber(double value);
// Whole numbers (the game's counts and indices) are printed without
// floating point.
void PrintUsing(std::string_view format, std::initializer_list<double> values);
void PrintUsing(std::string_view format, std::initializer_list<int> values);

// The texts PrintNumber and PrintUsing print.
std::string FormatNumber(double value);
std::string FormatUsing(std::string_view format, std::initializer_list<double> values);
std::string FormatUsing(std::string_view format, std::initializer_list<int> values);

// Keyboard. ReadKey gives "" (no key), one character, or for an extended key
// the character 0 followed by the scan code.
std::string ReadKey();
bool KeyWaiting();
void DiscardTypeAhead();
// The keyboard's lock toggles, the shift-flag byte at 0040:0017 written
// whole: all off, or Num Lock alone on (so that the keypad gives digits).
void KeyboardTogglesOff();
void NumLockOn();
// Halts until the keyboard or the mouse has something new. The game's wait
// loops call it between polls so that a wait uses no processor time.
void HaltUntilInput();

// Speaker. Durations in clock ticks of 1/18.2 s; 32000 Hz is a silent pause.
void Tone(double frequencyHz, double durationTicks);
void Beep();

// Clock and random numbers.
double Timer();            // seconds since midnight
std::string TimeString();  // "hh:mm:ss"
std::string DateString();  // "mm-dd-yyyy"
double Random();           // uniform in [0, 1)
void Randomize(double seed);

}  // namespace Zifferon
