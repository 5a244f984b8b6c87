// zifferon_capture_png CAPTURE PICTURE: draws a terminal's 80x25 screen,
// captured with `tmux capture-pane -p -e -N`, as the VGA renderer draws the
// PC's screen: each cell in the PC colour nearest to the terminal's, without
// the overscan band, which a terminal does not have.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "hosts/vga/font_file.h"
#include "hosts/vga/text_renderer.h"
#include "pc/text_screen.h"
#include "png_image.h"
#include "terminal_capture.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zifferon_capture_png CAPTURE PICTURE\n");
    return 2;
  }
  try {
    std::string error;
    const std::optional<Hosts::Vga::Font> font = Hosts::Vga::LoadFont(Hosts::Vga::ConsoleFontPath, error);
    if (!font) throw std::runtime_error(error);
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    std::stringstream capture;
    capture << file.rdbuf();

    constexpr int Rows = Pc::TextScreen::Rows;
    constexpr int Columns = Pc::TextScreen::Columns;
    const Tools::CapturedScreen captured = Tools::ReadCapture(capture.str(), Rows, Columns);
    Pc::TextScreen screen;
    for (int row = 0; row < Rows; ++row) {
      for (int column = 0; column < Columns; ++column) {
        const Tools::CapturedCell& cell = captured.At(row, column);
        screen.Put(row + 1, column + 1,
                   {cell.code, Pc::MakeAttribute(Pc::NearestVgaColor(cell.foreground),
                                                 Pc::NearestVgaColor(cell.background) & 7)});
      }
    }
    const Tools::RgbImage picture = Tools::FromArgb(Hosts::Vga::RenderScreen(*font, screen, std::nullopt, false),
                                                    Hosts::Vga::PictureWidth, Hosts::Vga::PictureHeight);
    Tools::WritePng(Tools::Crop(picture, Hosts::Vga::BorderWidth, Hosts::Vga::BorderHeight,
                                Hosts::Vga::ScreenWidth, Hosts::Vga::ScreenHeight),
                    argv[2]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "zifferon_capture_png: %s\n", failure.what());
    return 1;
  }
  return 0;
}
