#include "icon_picture.h"

#include <cstdio>
#include <string>

#include "app/app.h"
#include "game/game.h"
#include "hosts/headless/headless_host.h"
#include "hosts/vga/text_renderer.h"
#include "pc/machine.h"

namespace Tools {

namespace {

// The first player's column: the name on row 3, the frame from column 5 to
// 15 and the first guesses below its top edge, six rows of 16 lines; one
// pixel left and two right of the 99 fall away, blank but for the frame's
// outer line, so that the icon is square.
constexpr int FirstRow = 3;
constexpr int Rows = 6;
constexpr int FirstColumn = 5;
constexpr int Columns = 11;

// Guesses that score 1 0, 2 0 and 3 1 against the number, then the number.
std::vector<std::string> GuessesTowards(const std::string& number) {
  const Zifferon::GuessCounts steps[] = {{1, 0}, {2, 0}, {3, 1}};
  std::vector<std::string> guesses;
  for (const Zifferon::GuessCounts& wanted : steps) {
    for (int value = 12; value <= 987; ++value) {
      char text[12];  // room for any int, as the compiler asks
      std::snprintf(text, sizeof text, "%03d", value);
      const std::string guess = text;
      const bool distinct = guess[0] != guess[1] && guess[0] != guess[2] && guess[1] != guess[2];
      if (distinct && Zifferon::GuessAcceptable(guess) && Zifferon::CompareNumbers(guess, number) == wanted) {
        guesses.push_back(guess);
        break;
      }
    }
  }
  guesses.push_back(number);
  return guesses;
}

std::vector<std::uint32_t> RoundScreen(const Hosts::Vga::Font& font) {
  Pc::Machine machine;
  Hosts::HeadlessHost host(machine);
  Pc::MachineScope scope(machine);
  // Past the title and the menu to a game of one player, Ada, alone.
  host.Key(' ').Key('\r').Key('1').Keys("Ada").Key('\r').Key('n');
  bool guessed = false;
  host.SetScriptRefill([&guessed](Hosts::HeadlessHost& refilled) {
    if (guessed) return false;  // at "Another Round?"
    guessed = true;
    for (const std::string& guess : GuessesTowards(Zifferon::Game.HiddenNumber))
      refilled.Keys(guess).Key('\r');
    return true;
  });
  try {
    Zifferon::RunProgram();
  } catch (const Hosts::ScriptSpent&) {
  }
  return Hosts::Vga::RenderScreen(font, machine.screen, std::nullopt, false);
}

}  // namespace

std::vector<std::uint32_t> IconPixels(const Hosts::Vga::Font& font) {
  const std::vector<std::uint32_t> picture = RoundScreen(font);
  const int left = Hosts::Vga::BorderWidth + (FirstColumn - 1) * Hosts::Vga::CellWidth + 1;
  const int top = Hosts::Vga::BorderHeight + (FirstRow - 1) * Hosts::Vga::CellHeight;
  static_assert(Columns * Hosts::Vga::CellWidth - 3 == IconSize && Rows * Hosts::Vga::CellHeight == IconSize);
  std::vector<std::uint32_t> icon;
  icon.reserve(static_cast<std::size_t>(IconSize) * IconSize);
  for (int y = top; y < top + IconSize; ++y) {
    for (int x = left; x < left + IconSize; ++x) {
      icon.push_back(picture[static_cast<std::size_t>(y) * Hosts::Vga::PictureWidth + x]);
    }
  }
  return icon;
}

}  // namespace Tools
