// zifferon_icon FOLDER: draws the game's icon from its own screen.
// A short game is played on the headless host, four guesses closing in on
// the hidden number; the first player's column of the round screen, as the
// VGA renderer shows it, becomes FOLDER/96x96/apps/zifferon.png and, each
// pixel doubled, FOLDER/192x192/apps/zifferon.png.
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <filesystem>
#include <string>

#include "hosts/vga/font_file.h"
#include "icon_picture.h"
#include "png_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zifferon_icon FOLDER\n");
    return 2;
  }
  try {
    std::string error;
    const std::optional<Hosts::Vga::Font> font = Hosts::Vga::LoadFont(Hosts::Vga::ConsoleFontPath, error);
    if (!font) throw std::runtime_error(error);
    const Tools::RgbImage icon = Tools::FromArgb(Tools::IconPixels(*font), Tools::IconSize, Tools::IconSize);
    for (int scale : {1, 2}) {
      const int size = Tools::IconSize * scale;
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
