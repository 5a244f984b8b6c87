// zifferon_icon FOLDER [SOURCE]: draws the game's icon from its own screen.
// A short game is played on the headless host, four guesses closing in on
// the hidden number; the first player's column of the round screen, as the
// VGA renderer shows it, becomes FOLDER/96x96/apps/zifferon.png and, each
// pixel doubled, FOLDER/192x192/apps/zifferon.png. With SOURCE, the same
// pixels also go into a C++ source, the window's own icon
// (Icon::WindowIconPixels).
#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hosts/vga/font_file.h"
#include "icon_picture.h"
#include "png_image.h"

namespace {

void WriteSource(const std::vector<std::uint32_t>& pixels, const std::string& path) {
  std::ofstream source(path);
  source << "// The game's icon for the window, " << Tools::IconSize << " pixels square, 0xAARRGGBB, row by row:\n"
         << "// drawn by zifferon_icon from the game's own screen.\n"
         << "#include <cstdint>\n\nnamespace Icon {\n\n"
         << "extern const int WindowIconSize = " << Tools::IconSize << ";\n"
         << "extern const std::uint32_t WindowIconPixels[] = {";
  char word[16];
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    std::snprintf(word, sizeof word, "0x%08X,", static_cast<unsigned>(pixels[i]));
    source << (i % 8 == 0 ? "\n    " : " ") << word;
  }
  source << "\n};\n\n}  // namespace Icon\n";
  if (!source.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: zifferon_icon FOLDER [SOURCE]\n");
    return 2;
  }
  try {
    std::string error;
    const std::optional<Hosts::Vga::Font> font = Hosts::Vga::LoadFont(Hosts::Vga::ConsoleFontPath, error);
    if (!font) throw std::runtime_error(error);
    const std::vector<std::uint32_t> pixels = Tools::IconPixels(*font);
    if (argc == 3) WriteSource(pixels, argv[2]);
    const Tools::RgbImage icon = Tools::FromArgb(pixels, Tools::IconSize, Tools::IconSize);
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
