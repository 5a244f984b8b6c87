// How the PC's sixteen colours are shown on a terminal: which terminal
// colours, which colour pairs, and what stands in where there is no colour.
#pragma once

#include <cstdint>
#include <string_view>

#include "hosts/terminal/cell_writer.h"
#include "pc/vga_palette.h"

namespace Hosts {

using Pc::Rgb;

// The colour of the xterm 256-colour set's fixed part (the 6x6x6 cube and
// the grey ramp, indices 16-255) nearest to a colour. The first sixteen are
// left out because terminals let their users change them.
int NearestFixedColor(Rgb color);
Rgb FixedColor(int index);  // index 16-255

enum class ColorMode {
  None,       // no colour: reverse video marks a background
  Eight,      // bright foregrounds as bold
  Sixteen,    // the terminal's own sixteen colours
  Fixed256,   // the nearest fixed colours of a 256-colour terminal
};

// Decides from what the terminal offers; noColorRequested is the NO_COLOR
// convention.
ColorMode ChooseColorMode(bool hasColors, int colors, int colorPairs, bool noColorRequested);

// The terminal colour number of a PC colour 0-15.
int TerminalColor(int pcColor, ColorMode mode);

// How one PC attribute byte is drawn. Pair 0 is black on black.
struct CellLook {
  int pair = 0;
  bool bold = false;
  bool reverse = false;
  // Without colours, a character in its own background's colour shows as
  // a blank, as it does in colour.
  bool blank = false;
  bool operator==(const CellLook&) const = default;
};
CellLook LookOf(std::uint8_t attribute, ColorMode mode);

// The overscan around the 80x25 screen: blanks with this pair.
int BorderPair(int borderColor, ColorMode mode);

// Every pair LookOf and BorderPair use is below this; pairs are set up as
// PairColors says.
int PairsNeeded(ColorMode mode);
struct PairColors {
  int foreground = 0;  // terminal colour numbers
  int background = 0;
};
PairColors ColorsOfPair(int pair, ColorMode mode);

// The colour the program sets to ask whether the terminal takes 24-bit
// colour, in SGR's parameters: one no palette holds, so that only a
// terminal that keeps it exactly reports it back.
inline constexpr const char* DirectColorProbe = "48;2;1;2;3";
// Whether a DECRQSS report of the SGR in force (its setting, "...m") holds
// the probe's colour, in any of the forms terminals report it.
bool ReportShowsDirectColor(std::string_view setting);

// The colour mode the cell writer's pens are made for: with 24-bit colour
// every PC colour is its own, bright ones never bold.
ColorMode PenMode(ColorMode mode, bool directColor);

// For the cell writer: the colours of a PC attribute byte and of the
// border, and the SGR parameters of each colour in a mode. With
// directColor (a terminal that takes 24-bit colour) every colour is the
// VGA's own; each parameter is the shortest that gives the colour.
Pen PenOf(std::uint8_t attribute, ColorMode mode);
Pen BorderPen(int borderColor, ColorMode mode);
PenParameters PenParametersFor(ColorMode mode, bool directColor);

}  // namespace Hosts
