// zifferon_icon FOLDER: draws the game's icon from its own screen.
// A short game is played on the headless host, four guesses closing in on
// the hidden number; the first player's column of the round screen, as the
// VGA renderer shows it, becomes FOLDER/96x96/apps/zifferon.png and, each
// pixel doubled, FOLDER/192x192/apps/zifferon.png.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/game.h"
#include "hosts/headless/headless_host.h"
#include "hosts/vga/font_file.h"
#include "hosts/vga/text_renderer.h"
#include "pc/machine.h"
#include "png_image.h"

namespace {

// The first player's column: the name on row 3, the frame from column 5 to
// 15 and the first guesses below its top edge, six rows of 16 lines; one
// pixel left and two right of the 99 fall away, blank but for the frame's
// outer line, so that the icon is square.
constexpr int FirstRow = 3;
constexpr int Rows = 6;
constexpr int FirstColumn = 5;
constexpr int Columns = 11;
constexpr int IconSize = 96;

// Guesses that score 1 0, 2 0 and 3 1 against the number, then the number.
std::vector<std::string> GuessesTowards(const std::string& number) {
  const Zifferon::GuessCounts steps[] = {{1, 0}, {2, 0}, {3, 1}};
  std::vector<std::string> guesses;
  for (const Zifferon::GuessCounts& wanted : steps) {
    for (int value = 12; value <= 987; ++value) {
      char text[4];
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

Tools::RgbImage RoundScreenColumn(const Hosts::Vga::Font& font) {
  Pc::Machine machine;
  Hosts::HeadlessHost host(machine);
  Pc::MachineScope scope(machine);
  Zifferon::ResetProgramState();
  // Past the title and the menu to a game of one player, Ada, alone.
  host.Key(' ').Key('\r').Key('1').Keys("Ada").Key('\r').Key('n');
  bool guessed = false;
  host.SetScriptRefill([&guessed](Hosts::HeadlessHost& refilled) {
    if (guessed) return false;  // at "Another Round?"
    guessed = true;
    for (const std::string& guess : GuessesTowards(Zifferon::HiddenNumber)) refilled.Keys(guess).Key('\r');
    return true;
  });
  try {
    Zifferon::RunProgram();
  } catch (const Hosts::ScriptSpent&) {
  }
  const std::vector<std::uint32_t> pixels = Hosts::Vga::RenderScreen(font, machine.screen, std::nullopt, false);
  const Tools::RgbImage picture =
      Tools::FromArgb(pixels, Hosts::Vga::PictureWidth, Hosts::Vga::PictureHeight);
  const int left = Hosts::Vga::BorderWidth + (FirstColumn - 1) * Hosts::Vga::CellWidth;
  const int top = Hosts::Vga::BorderHeight + (FirstRow - 1) * Hosts::Vga::CellHeight;
  static_assert(Columns * Hosts::Vga::CellWidth - 3 == IconSize && Rows * Hosts::Vga::CellHeight == IconSize);
  return Tools::Crop(picture, left + 1, top, IconSize, IconSize);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zifferon_icon FOLDER\n");
    return 2;
  }
  try {
    std::string error;
    const std::optional<Hosts::Vga::Font> font = Hosts::Vga::LoadFont(Hosts::Vga::ConsoleFontPath, error);
    if (!font) throw std::runtime_error(error);
    const Tools::RgbImage icon = RoundScreenColumn(*font);
    for (int scale : {1, 2}) {
      const int size = IconSize * scale;
      const std::filesystem::path folder =
          std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
      std::filesystem::create_directories(folder);
      Tools::WritePng(scale == 1 ? icon : Tools::ScaleUp(icon, scale), (folder / "zifferon.png").string());
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zifferon_icon: %s\n", failure.what());
    return 1;
  }
  return 0;
}
