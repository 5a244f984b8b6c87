// The PC keyboard's scan codes as the BIOS hands them over with a keystroke
// (INT 16h, AH=0): the key's make code for the keys of the main block, and
// the BIOS's own numbers for the keys that have no character of their own
// with Shift, Ctrl or Alt held. Extended keys come with character 0.
#pragma once

#include <cstdint>

namespace Pc::ScanCode {

using Code = std::uint8_t;

// The main block, by the key's US legend.
inline constexpr Code Esc = 1;
inline constexpr Code Digit1 = 2;
inline constexpr Code Digit2 = 3;
inline constexpr Code Digit3 = 4;
inline constexpr Code Digit4 = 5;
inline constexpr Code Digit5 = 6;
inline constexpr Code Digit6 = 7;
inline constexpr Code Digit7 = 8;
inline constexpr Code Digit8 = 9;
inline constexpr Code Digit9 = 10;
inline constexpr Code Digit0 = 11;
inline constexpr Code Minus = 12;
inline constexpr Code Equals = 13;
inline constexpr Code Backspace = 14;
inline constexpr Code Tab = 15;  // Shift+Tab too, with character 0
inline constexpr Code Q = 16;
inline constexpr Code W = 17;
inline constexpr Code E = 18;
inline constexpr Code R = 19;
inline constexpr Code T = 20;
inline constexpr Code Y = 21;
inline constexpr Code U = 22;
inline constexpr Code I = 23;
inline constexpr Code O = 24;
inline constexpr Code P = 25;
inline constexpr Code LeftBracket = 26;
inline constexpr Code RightBracket = 27;
inline constexpr Code Enter = 28;
inline constexpr Code A = 30;
inline constexpr Code S = 31;
inline constexpr Code D = 32;
inline constexpr Code F = 33;
inline constexpr Code G = 34;
inline constexpr Code H = 35;
inline constexpr Code J = 36;
inline constexpr Code K = 37;
inline constexpr Code L = 38;
inline constexpr Code Semicolon = 39;
inline constexpr Code Apostrophe = 40;
inline constexpr Code Backquote = 41;
inline constexpr Code Backslash = 43;
inline constexpr Code Z = 44;
inline constexpr Code X = 45;
inline constexpr Code C = 46;
inline constexpr Code V = 47;
inline constexpr Code B = 48;
inline constexpr Code N = 49;
inline constexpr Code M = 50;
inline constexpr Code Comma = 51;
inline constexpr Code Period = 52;
inline constexpr Code Slash = 53;  // the keypad's / as well
inline constexpr Code KeypadStar = 55;
inline constexpr Code Space = 57;

// Function keys: F1..F10 are 59..68; F11 and F12 came later.
inline constexpr Code F1 = 59;
inline constexpr Code F10 = 68;
inline constexpr Code F11 = 133;
inline constexpr Code F12 = 134;

// The cursor keys, shared by the keypad without Num Lock.
inline constexpr Code Home = 71;
inline constexpr Code Up = 72;
inline constexpr Code PageUp = 73;
inline constexpr Code KeypadMinus = 74;
inline constexpr Code Left = 75;
inline constexpr Code KeypadCentre = 76;  // keypad 5
inline constexpr Code Right = 77;
inline constexpr Code KeypadPlus = 78;
inline constexpr Code End = 79;
inline constexpr Code Down = 80;
inline constexpr Code PageDown = 81;
inline constexpr Code Insert = 82;
inline constexpr Code Delete = 83;

// The 102-key keyboard's key beside the left Shift, \ and | on the US
// table, which the 101-key keyboard lacks.
inline constexpr Code SecondBackslash = 86;

// Function keys with a shift key held: F1..F10 from these, F11 and F12
// apart.
inline constexpr Code ShiftF1 = 84;  // ..93
inline constexpr Code CtrlF1 = 94;   // ..103
inline constexpr Code AltF1 = 104;   // ..113
inline constexpr Code ShiftF11 = 135;
inline constexpr Code ShiftF12 = 136;
inline constexpr Code CtrlF11 = 137;
inline constexpr Code CtrlF12 = 138;
inline constexpr Code AltF11 = 139;
inline constexpr Code AltF12 = 140;

// Cursor keys with Ctrl.
inline constexpr Code CtrlLeft = 115;
inline constexpr Code CtrlRight = 116;
inline constexpr Code CtrlEnd = 117;
inline constexpr Code CtrlPageDown = 118;
inline constexpr Code CtrlHome = 119;
inline constexpr Code CtrlPageUp = 132;
inline constexpr Code CtrlUp = 141;
inline constexpr Code CtrlDown = 145;
inline constexpr Code CtrlInsert = 146;
inline constexpr Code CtrlDelete = 147;

// Alt with the digit row: Alt+1..Alt+9 are 120..128.
inline constexpr Code Alt1 = 120;
inline constexpr Code Alt0 = 129;
inline constexpr Code AltMinus = 130;
inline constexpr Code AltEquals = 131;

// Cursor keys with Alt (the grey block's).
inline constexpr Code AltHome = 151;
inline constexpr Code AltUp = 152;
inline constexpr Code AltPageUp = 153;
inline constexpr Code AltLeft = 155;
inline constexpr Code AltRight = 157;
inline constexpr Code AltEnd = 159;
inline constexpr Code AltDown = 160;
inline constexpr Code AltPageDown = 161;
inline constexpr Code AltInsert = 162;
inline constexpr Code AltDelete = 163;

// The function key F1..F12 (number 1-12) with the given first codes.
constexpr Code FunctionKey(int number, Code firstOfTen, Code eleventh) {
  return number <= 10 ? static_cast<Code>(firstOfTen + number - 1) : static_cast<Code>(eleventh + number - 11);
}

}  // namespace Pc::ScanCode
