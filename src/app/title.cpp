/*
 * Shows the opening screen and settles whether the mouse is used. Detection comes first, since its
 * result decides between the question and the plain notice, both drawn in the same box at the top
 * left.
 */
#include <array>
#include <string_view>

#include "app/app.h"
#include "input/input.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace Zifferon {

namespace {

struct NoticeLine {
  int row;
  int column;
  std::string_view text;
};

constexpr std::array<NoticeLine, 3> NoMouseNotice{{
    {4, 4, "Mouse support is available"},
    {5, 4, "   if you have a mouse"},
    {6, 4, " and initiate the driver."},
}};

void AskAboutMouse() {
  HideMouseCursor();
  Locate(4, 4);
  PrintText(" Mouse support is active!");
  Locate(5, 5);
  SetColor(6);
  PrintText(" Do you want to use the");
  Locate(6, 10);
  PrintText(" mouse?");
  SetColor(12);
  PrintText("  y/n");
  // Only lower-case y and n end the loop; whatever else arrives is dropped and asked for again.
  do {
    GetKeyOrClick();
  } while (Input.KeyText != "y" && Input.KeyText != "n");
  if (Input.KeyText == "y") {
    SetMouseWindow(25, 2, 25, 30);
    ShowMouseCursor();
  } else {
    // Later dialogs test this flag before they set a mouse window, so a refusal here holds for
    // them too.
    Input.MouseEnabled = false;
  }
  DrawFrame(3, 2, 7, 31, 0, 0);
}

}  // namespace

void ShowTitle() {
  DrawHeaderBar();
  DrawFrame(8, 29, 16, 51, 2, 0);
  MouseDetect();
  DrawFrame(3, 2, 7, 31, 4, 0);
  PlayClick();
  SetColor(14);
  if (Input.MouseEnabled) {
    AskAboutMouse();
  } else {
    for (const NoticeLine& line : NoMouseNotice) {
      Locate(line.row, line.column);
      PrintText(line.text);
    }
  }
  Locate(25, 2);
  SetColor(12, 0);
  PrintText("Press any key to continue... ");
  WaitKeyOrClick();
}

}  // namespace Zifferon
