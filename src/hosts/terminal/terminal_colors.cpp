/*
 * Turns the PC's sixteen colours and attribute bytes into what a terminal can show, in a ColorMode
 * chosen from what it offers. For ncurses, LookOf and BorderPair give a pair number and
 * ColorsOfPair undoes that numbering when the pairs are set up, so these three and PairsNeeded
 * must change together. For the cell writer, PenOf and BorderPen keep colours in PC order, and
 * PenParametersFor supplies the SGR text for each. ReportShowsDirectColor reads the terminal's
 * answer to the 24-bit colour probe.
 */
#include "hosts/terminal/terminal_colors.h"

#include <array>
#include <string>
#include <vector>

#include "pc/text_screen.h"

namespace Hosts {

namespace {

// PC colour order (blue first) to ANSI order (red first).
constexpr std::array<int, 8> AnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<int, 6> CubeLevels = {0, 95, 135, 175, 215, 255};

// After the 128 pairs of foreground and background.
constexpr int BrightBorderPairBase = 128;

}  // namespace

// An index below 16 would index CubeLevels with a negative number. The cube index is three base-6
// digits, red first: 196 - 16 = 180 gives 5, 0, 0, which is 255, 0, 0. The ramp runs from 8 at 232
// to 238 at 255.
Rgb FixedColor(int index) {
  if (index >= 232) {
    const int level = 8 + 10 * (index - 232);
    return Rgb{level, level, level};
  }
  const int cube = index - 16;
  return Rgb{CubeLevels[cube / 36], CubeLevels[(cube / 6) % 6], CubeLevels[cube % 6]};
}

int NearestFixedColor(Rgb color) {
  int best = 16;
  int bestDistance = Pc::DistanceSquared(color, FixedColor(best));
  for (int index = 17; index < 256; ++index) {
    const int distance = Pc::DistanceSquared(color, FixedColor(index));
    // Strictly less, so that of two equally near colours the lower index wins.
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

// The richest mode comes first, and each needs its pairs as well as its colours: 256 colours with
// only 64 pairs fall through to Eight.
ColorMode ChooseColorMode(bool hasColors, int colors, int colorPairs, bool noColorRequested) {
  if (noColorRequested || !hasColors) return ColorMode::None;
  if (colors >= 256 && colorPairs >= PairsNeeded(ColorMode::Fixed256)) return ColorMode::Fixed256;
  if (colors >= 16 && colorPairs >= PairsNeeded(ColorMode::Sixteen)) return ColorMode::Sixteen;
  if (colors >= 8 && colorPairs >= PairsNeeded(ColorMode::Eight)) return ColorMode::Eight;
  return ColorMode::None;
}

int TerminalColor(int pcColor, ColorMode mode) {
  pcColor &= 0x0F;
  switch (mode) {
    case ColorMode::Fixed256: {
      // Looked up once: the search visits all 240 fixed colours.
      static const std::array<int, 16> nearest = [] {
        std::array<int, 16> colors{};
        for (int pc = 0; pc < 16; ++pc) colors[static_cast<std::size_t>(pc)] = NearestFixedColor(Pc::VgaColor(pc));
        return colors;
      }();
      return nearest[static_cast<std::size_t>(pcColor)];
    }
    case ColorMode::Sixteen:
      // The low three bits are reordered and the brightness bit stays: PC 9 becomes 4 + 8 = 12.
      return AnsiOfPc[pcColor & 7] + (pcColor & 8);
    case ColorMode::Eight:
      return AnsiOfPc[pcColor & 7];
    case ColorMode::None:
      break;
  }
  return 0;
}

// Bit 7 of the attribute is dropped, so backgrounds are 0-7. 0x1F gives pair 15 + 16 * 1 = 31, or
// in Eight pair 7 + 8 * 1 = 15 with bold.
CellLook LookOf(std::uint8_t attribute, ColorMode mode) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  switch (mode) {
    case ColorMode::Fixed256:
    case ColorMode::Sixteen:
      return CellLook{foreground + 16 * background, false, false};
    case ColorMode::Eight:
      return CellLook{(foreground & 7) + 8 * background, foreground >= 8, false};
    case ColorMode::None:
      break;
  }
  return CellLook{0, false, background != 0, foreground == background};
}

int BorderPair(int borderColor, ColorMode mode) {
  switch (mode) {
    case ColorMode::Fixed256:
    case ColorMode::Sixteen:
      // Dark borders share the pairs of black on that background; bright
      // ones, which no cell background can be, have pairs of their own.
      if (borderColor & 8) return BrightBorderPairBase + (borderColor & 7);
      return LookOf(Pc::MakeAttribute(0, borderColor), mode).pair;
    case ColorMode::Eight:
      return LookOf(Pc::MakeAttribute(0, borderColor & 7), mode).pair;
    case ColorMode::None:
      break;
  }
  return 0;
}

int PairsNeeded(ColorMode mode) {
  switch (mode) {
    case ColorMode::Fixed256:
    case ColorMode::Sixteen:
      // Bright borders 8-15 take pairs 128-135, above the highest cell pair, 15 + 16 * 7 = 127.
      return BrightBorderPairBase + 8;
    case ColorMode::Eight:
      return 64;
    case ColorMode::None:
      break;
  }
  return 1;
}

// Pair numbers count in PC order, so both halves still go through TerminalColor. Pair 31 splits
// into foreground 15 and background 1; pair 132 is a border of PC colour 12.
PairColors ColorsOfPair(int pair, ColorMode mode) {
  if (mode != ColorMode::Eight && pair >= BrightBorderPairBase) {
    return PairColors{TerminalColor(0, mode), TerminalColor(8 + pair - BrightBorderPairBase, mode)};
  }
  const int perBackground = mode == ColorMode::Eight ? 8 : 16;
  return PairColors{TerminalColor(pair % perBackground, mode),
                    TerminalColor(pair / perBackground, mode)};
}

Pen PenOf(std::uint8_t attribute, ColorMode mode) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  if (mode == ColorMode::Eight) {
    return Pen{static_cast<std::uint8_t>(foreground & 7), static_cast<std::uint8_t>(background), foreground >= 8};
  }
  return Pen{static_cast<std::uint8_t>(foreground), static_cast<std::uint8_t>(background), false};
}

Pen BorderPen(int borderColor, ColorMode mode) {
  // Outside Eight the border keeps its brightness bit, which a cell's background never has.
  const int background = mode == ColorMode::Eight ? borderColor & 7 : borderColor & 0x0F;
  return Pen{0, static_cast<std::uint8_t>(background), false};
}

bool ReportShowsDirectColor(std::string_view setting) {
  if (!setting.ends_with('m')) return false;
  setting.remove_suffix(1);
  // The fields, whether separated by ; or by : (with ITU's colour space
  // left empty, 48:2::1:2:3, as xterm reports it).
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // Runs one step past the end so that the last field is stored too; the end is tested before the
  // character is read.
  for (std::size_t at = 0; at <= setting.size(); ++at) {
    if (at == setting.size() || setting[at] == ';' || setting[at] == ':') {
      fields.push_back(setting.substr(start, at - start));
      start = at + 1;
    }
  }
  for (std::size_t at = 0; at + 5 <= fields.size(); ++at) {
    if (fields[at] != "48" || fields[at + 1] != "2") continue;
    std::size_t red = at + 2;
    // Skips an empty colour space only if three fields still follow it: 48:2::1:2:3 has six
    // fields, so red moves from 2 to 3.
    if (fields[red].empty() && red + 3 < fields.size()) ++red;
    if (red + 3 <= fields.size() && fields[red] == "1" && fields[red + 1] == "2" && fields[red + 2] == "3") return true;
  }
  return false;
}

ColorMode PenMode(ColorMode mode, bool directColor) {
  // Sixteen makes PenOf keep all four foreground bits and leave bold off.
  return directColor && mode != ColorMode::None ? ColorMode::Sixteen : mode;
}

PenParameters PenParametersFor(ColorMode mode, bool directColor) {
  PenParameters parameters;
  for (int pc = 0; pc < 16; ++pc) {
    std::string& foreground = parameters.foreground[static_cast<std::size_t>(pc)];
    std::string& background = parameters.background[static_cast<std::size_t>(pc)];
    if (directColor) {
      const Rgb rgb = Pc::VgaColor(pc);
      const std::string components =
          std::to_string(rgb.red) + ";" + std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
      foreground = "38;2;" + components;
      background = "48;2;" + components;
      // A fixed colour of the same look is as exact, and may be shorter.
      const int fixed = TerminalColor(pc, ColorMode::Fixed256);
      // Only an exact match may replace the 24-bit form: 0;0;0 is fixed colour 16, and 38;5;16
      // takes seven characters against ten. The background's text is as long as the foreground's,
      // so one test serves both.
      if (FixedColor(fixed) == rgb && std::to_string(fixed).size() + 5 < foreground.size()) {
        foreground = "38;5;" + std::to_string(fixed);
        background = "48;5;" + std::to_string(fixed);
      }
      continue;
    }
    // None borrows Eight's numbers, since TerminalColor would answer 0 for every colour.
    const int color = TerminalColor(pc, mode == ColorMode::None ? ColorMode::Eight : mode);
    if (color >= 16) {
      foreground = "38;5;" + std::to_string(color);
      background = "48;5;" + std::to_string(color);
    } else if (color >= 8) {
      // Colours 8-15 become 90-97 and 100-107: 12 gives 94 and 104.
      foreground = "9" + std::to_string(color - 8);
      background = "10" + std::to_string(color - 8);
    } else {
      foreground = "3" + std::to_string(color);
      background = "4" + std::to_string(color);
    }
  }
  return parameters;
}

}  // namespace Hosts
