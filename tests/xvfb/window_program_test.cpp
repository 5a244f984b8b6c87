// The built program in its window on a virtual display: played from the
// title to the menu and out with keys, with clicks, and by closing the
// window; every picture on the way checked against the VGA renderer's
// picture of the same screen, played through the headless host.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "hosts/vga/font_file.h"
#include "hosts/vga/text_renderer.h"
#include "hosts/window/window_layout.h"
#include "pc/clock.h"
#include "pc/journal_host.h"
#include "pc/scan_codes.h"
#include "pc/vga_palette.h"
#include "support/game_test.h"
#include "support/private_state_home.h"
#include "xvfb/full_screen_manager.h"
#include "xvfb/system_pointer.h"
#include "xvfb/virtual_display.h"

namespace {



constexpr double StartSeconds = 30;  // a sanitizer build on a loaded machine is slow
constexpr double PictureSeconds = 15;

class WindowProgramTest : public Testing::GameTest {
 protected:
  void SetUp() override {
    Testing::GameTest::SetUp();
    ASSERT_TRUE(display.Ready()) << "no virtual display: is Xvfb installed (scripts/install-deps)?";
    std::string error;
    std::optional<Hosts::Vga::Font> loaded = Hosts::Vga::LoadFont(Hosts::Vga::ConsoleFontPath, error);
    ASSERT_TRUE(loaded) << error;
    font = *loaded;
    // The real pointer out of the window's way: the game's pointer stays
    // where the game puts it.
    ASSERT_EQ(XvfbTest::Run({"xdotool", "mousemove", "0", "0"}), 0) << "is xdotool installed?";
  }

  void Start(const std::vector<std::string>& arguments = {"--window", "--mute"}) {
    // A sanitizer build of the program checks its leaks at the end.
    const char* options = std::getenv("LSAN_OPTIONS");
    const std::string leakOptions = std::string(options ? options : "") + (options && *options ? ":" : "") +
                                    "print_suppressions=0:suppressions=" + ZIFFERON_LEAK_SUPPRESSIONS;
    setenv("LSAN_OPTIONS", leakOptions.c_str(), 1);
    program.emplace(ZIFFERON_BINARY, arguments);
    window = XvfbTest::WaitForWindow("Zifferon", StartSeconds);
    ASSERT_TRUE(window) << "no window; the program says: " << program->Output();
  }

  // The same game in the headless host, after the given input.
  void Replay(const std::function<void(Hosts::HeadlessHost&)>& input) {
    Restart(Hosts::MouseSetup::Mouse);
    Host().wallClock = Pc::LocalTime();  // the header's date
    input(Host());
    ASSERT_EQ(RunProgram(), Testing::Ended::ScriptSpent);
  }

  // How many of the picture's pixels the window shows in another colour
  // than the renderer draws the headless game's screen, its cursor in
  // either phase of the blink; the first such pixel's cell in where.
  int Mismatches(const std::vector<unsigned char>& shot, std::string& where) {
    const Pc::TextScreen& screen = Machine().screen;
    const std::optional<Pc::TextPointer> pointer = Machine().mouse.PointerOn(screen);
    const std::vector<std::uint32_t> on = Hosts::Vga::RenderScreen(font, screen, pointer, true);
    const std::vector<std::uint32_t> off = Hosts::Vga::RenderScreen(font, screen, pointer, false);
    const Hosts::WindowLayout layout(Hosts::WindowSize{window->width, window->height});
    const Hosts::Vga::Rect& shown = layout.Picture();
    int wrongOn = 0;
    int wrongOff = 0;
    where.clear();
    for (int y = 0; y < Hosts::Vga::PictureHeight; ++y) {
      // The middle of each picture pixel as shown: its own colour, sharp.
      const int screenY = window->y + shown.y + static_cast<int>((y + 0.5) * shown.height / Hosts::Vga::PictureHeight);
      for (int x = 0; x < Hosts::Vga::PictureWidth; ++x) {
        const int screenX = window->x + shown.x + static_cast<int>((x + 0.5) * shown.width / Hosts::Vga::PictureWidth);
        if (screenX < 0 || screenY < 0 || screenX >= display.Width || screenY >= display.Height) return -1;
        const unsigned char* rgb = &shot[(static_cast<std::size_t>(screenY) * display.Width + screenX) * 3];
        const int seen = Pc::NearestVgaColor(Pc::Rgb{rgb[0], rgb[1], rgb[2]});
        const auto colourOf = [&](const std::vector<std::uint32_t>& picture) {
          const std::uint32_t pixel = picture[static_cast<std::size_t>(y * Hosts::Vga::PictureWidth + x)];
          return Pc::NearestVgaColor(Pc::Rgb{static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                                             static_cast<int>(pixel & 0xFF)});
        };
        const bool wrong = seen != colourOf(on);
        wrongOn += wrong;
        wrongOff += seen != colourOf(off);
        if (wrong && where.empty()) {
          const int column = (x - Hosts::Vga::BorderWidth) / Hosts::Vga::CellWidth + 1;
          const int row = (y - Hosts::Vga::BorderHeight) / Hosts::Vga::CellHeight + 1;
          where = "row " + std::to_string(row) + ", column " + std::to_string(column) + " (picture pixel " +
                  std::to_string(x) + "," + std::to_string(y) + ")";
        }
      }
    }
    return std::min(wrongOn, wrongOff);
  }

  // The window comes to show the headless game's screen.
  void ExpectPicture(const std::string& step) {
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(PictureSeconds);
    int wrong = -1;
    std::string where;
    while (std::chrono::steady_clock::now() < giveUpAt) {
      const std::vector<unsigned char> shot = display.Screenshot();
      if (!shot.empty()) {
        wrong = Mismatches(shot, where);
        if (wrong == 0) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string png = std::string(ZIFFERON_SCREENSHOTS) + "/" + step + ".png";
    display.SavePng(png);
    ADD_FAILURE() << step << ": " << wrong << " pixels differ from the renderer's, the first at " << where
                  << "; the screen is in " << png << "; the program says: " << program->Output();
  }

  // Typed into the window. The key that ends the program closes the window
  // before its release reaches it, which xdotool takes for a failure.
  int Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> command = {"xdotool", "key", "--window", window->id};
    command.insert(command.end(), keys.begin(), keys.end());
    return XvfbTest::Run(command);
  }

  // A click on a text cell, in the middle of its pixels as the window shows
  // them.
  void ClickCell(int row, int column) {
    const Hosts::WindowLayout layout(Hosts::WindowSize{window->width, window->height});
    const Hosts::Vga::Rect& shown = layout.Picture();
    const double pictureX = Hosts::Vga::BorderWidth + (column - 1) * Hosts::Vga::CellWidth + 4.5;
    const double pictureY = Hosts::Vga::BorderHeight + (row - 1) * Hosts::Vga::CellHeight + 8;
    const int x = shown.x + static_cast<int>(pictureX * shown.width / Hosts::Vga::PictureWidth);
    const int y = shown.y + static_cast<int>(pictureY * shown.height / Hosts::Vga::PictureHeight);
    ASSERT_EQ(XvfbTest::Run({"xdotool", "mousemove", "--window", window->id, std::to_string(x), std::to_string(y)}), 0);
    ASSERT_EQ(XvfbTest::Run({"xdotool", "click", "1"}), 0);
  }

  XvfbTest::VirtualDisplay display;
  Hosts::Vga::Font font;
  std::optional<XvfbTest::Program> program;
  std::optional<XvfbTest::WindowPlace> window;
};

TEST_F(WindowProgramTest, FromTheTitleToTheMenuAndOutWithKeys) {
  // With sound, which shares SDL with the window, whether a device plays or
  // not.
  ASSERT_NO_FATAL_FAILURE(Start({"--window"}));
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost&) {}));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("keys_title"));
  ASSERT_EQ(Keys({"y"}), 0);
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost& game) { game.Key('y'); }));
  EXPECT_EQ(Text(25, 2, 28), "Press any key to continue...");
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("keys_mouse_in_use"));
  ASSERT_EQ(Keys({"space"}), 0);
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost& game) { game.Keys("y "); }));
  EXPECT_EQ(Text(16, 32, 16), "Quit the Program");
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("keys_menu"));
  ASSERT_EQ(Keys({"Down", "Down", "Return"}), 0);
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost& game) {
    game.Keys("y ").ExtendedKey(Pc::ScanCode::Down).ExtendedKey(Pc::ScanCode::Down).Key('\r');
  }));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("keys_are_you_sure"));
  Keys({"y"});
  EXPECT_EQ(program->WaitForExit(PictureSeconds), 0) << program->Output();
}

TEST_F(WindowProgramTest, FromTheTitleToTheMenuAndOutWithClicks) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost&) {}));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("clicks_title"));
  // The question takes keys only; the title's last prompt takes a click
  // anywhere, the middle of the screen too.
  ASSERT_EQ(Keys({"y"}), 0);
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost& game) { game.Key('y'); }));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("clicks_mouse_in_use"));
  ASSERT_NO_FATAL_FAILURE(ClickCell(12, 40));
  const auto pressAt = [](Hosts::HeadlessHost& game, int row, int column) {
    game.RealPointer(row, column, 0).RealPointer(row, column, 1).RealPointer(row, column, 0);
  };
  const auto toMenu = [&](Hosts::HeadlessHost& game) {
    game.Key('y');
    pressAt(game, 12, 40);
  };
  ASSERT_NO_FATAL_FAILURE(Replay(toMenu));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("clicks_menu"));
  // The menu's items take a click on them only: one below them is none.
  ASSERT_NO_FATAL_FAILURE(ClickCell(21, 40));
  ASSERT_NO_FATAL_FAILURE(Replay([&](Hosts::HeadlessHost& game) {
    toMenu(game);
    pressAt(game, 21, 40);
  }));
  EXPECT_EQ(Text(17, 32, 13), std::string(13, ' '));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("clicks_menu_below"));
  ASSERT_NO_FATAL_FAILURE(ClickCell(16, 35));
  ASSERT_NO_FATAL_FAILURE(Replay([&](Hosts::HeadlessHost& game) {
    toMenu(game);
    pressAt(game, 21, 40);
    pressAt(game, 16, 35);
  }));
  EXPECT_EQ(Text(17, 47, 3), "y/n");
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("clicks_are_you_sure"));
  ASSERT_NO_FATAL_FAILURE(ClickCell(17, 47));
  EXPECT_EQ(program->WaitForExit(PictureSeconds), 0) << program->Output();
}

TEST_F(WindowProgramTest, TheWindowHasTheGamesIconAndTheDesktopEntrysClass) {
  ASSERT_NO_FATAL_FAILURE(Start());
  std::string said;
  ASSERT_EQ(XvfbTest::Run({"xprop", "-id", window->id, "WM_CLASS", "_NET_WM_ICON"}, &said), 0) << "is xprop installed?";
  EXPECT_NE(said.find("WM_CLASS(STRING) = \"org.zifferon.Zifferon\", \"org.zifferon.Zifferon\""), std::string::npos)
      << said.substr(0, 200);
  EXPECT_NE(said.find("Icon (96 x 96)"), std::string::npos) << said.substr(0, 200);
  ASSERT_TRUE(XvfbTest::RequestClose(*window));
  EXPECT_EQ(program->WaitForExit(PictureSeconds), 0) << program->Output();
}

TEST_F(WindowProgramTest, AGuessTypedOnTheKeypad) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Each step waits for its screen, as a player would, so that no key is
  // typed ahead of a wait that throws it away; the first, the title's
  // question.
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost&) {}));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("keypad_title"));
  const struct Step {
    std::vector<std::string> keys;
    const char* played;  // the game's keys up to here
  } steps[] = {
      {{"n"}, "n"},
      {{"space"}, "n "},
      {{"Return"}, "n \r"},
      {{"1"}, "n \r1"},
      {{"A", "Return"}, "n \r1A\r"},
      {{"n"}, "n \r1A\rn"},
      // xdotool holds the desktop's Num Lock down around each of these.
      {{"KP_1", "KP_2", "KP_3"}, "n \r1A\rn123"},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(Keys(step.keys), 0) << step.played;
    ASSERT_NO_FATAL_FAILURE(Replay([&](Hosts::HeadlessHost& game) { game.Keys(step.played); }));
    ASSERT_NO_FATAL_FAILURE(ExpectPicture("keypad"));
  }
  EXPECT_EQ(Text(5, 7, 3), "123");
}

// Into the full screen and back with Alt+Enter, once for each press, also
// one held down until the keyboard repeats it: a window manager sizes the
// window for the full screen and back, and the whole picture is laid out
// for the size the window has. Each switch is followed by a key, so that
// the picture checked is the one after the switch.
TEST_F(WindowProgramTest, AltEnterSwitchesToTheFullScreenAndBackShowingTheWholePicture) {
  const XvfbTest::FullScreenManager manager;
  ASSERT_TRUE(manager.Ready()) << "no window manager on the virtual display";
  ASSERT_NO_FATAL_FAILURE(Start());
  // The title's question first: a key typed before it is thrown away.
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost&) {}));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("full_screen_title"));
  const XvfbTest::WindowPlace windowed = *window;
  ASSERT_LT(windowed.width, display.Width);
  const struct Step {
    const char* name;
    bool held;  // until the keyboard repeats it
    const char* key;
    bool full;
    std::function<void(Hosts::HeadlessHost&)> played;  // the game's keys up to here
  } steps[] = {
      // The mouse declined: the full screen takes the real pointer in.
      {"full_screen", false, "n", true, [](Hosts::HeadlessHost& game) { game.Key('n'); }},
      {"full_screen_left", false, "space", false, [](Hosts::HeadlessHost& game) { game.Keys("n "); }},
      {"full_screen_held", true, "Down", true,
       [](Hosts::HeadlessHost& game) { game.Keys("n ").ExtendedKey(Pc::ScanCode::Down); }},
  };
  int switches = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.held) {
      // Sent as the keyboard's own, which the server repeats while held;
      // Enter let go first, so that no repeat comes without Alt.
      ASSERT_EQ(XvfbTest::Run({"xdotool", "keydown", "alt"}), 0);
      ASSERT_EQ(XvfbTest::Run({"xdotool", "keydown", "Return"}), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      ASSERT_EQ(XvfbTest::Run({"xdotool", "keyup", "Return"}), 0);
      ASSERT_EQ(XvfbTest::Run({"xdotool", "keyup", "alt"}), 0);
      ASSERT_EQ(Keys({step.key}), 0);
    } else {
      ASSERT_EQ(Keys({"alt+Return", step.key}), 0);
    }
    const int wantedWidth = step.full ? display.Width : windowed.width;
    const int wantedHeight = step.full ? display.Height : windowed.height;
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(PictureSeconds);
    do {
      window = XvfbTest::WaitForWindow("Zifferon", PictureSeconds);
      ASSERT_TRUE(window);
    } while ((window->width != wantedWidth || window->height != wantedHeight) &&
             std::chrono::steady_clock::now() < giveUpAt);
    EXPECT_EQ(window->width, wantedWidth);
    EXPECT_EQ(window->height, wantedHeight);
    EXPECT_EQ(manager.Switches(), ++switches) << "one switch for each press of Alt+Enter";
    ASSERT_NO_FATAL_FAILURE(Replay(step.played));
    ASSERT_NO_FATAL_FAILURE(ExpectPicture(step.name));
  }
}

// The system's pointer gives way to the game's over the picture: only there,
// and only while the game's pointer shows; where the mouse was declined
// there is none of the game's to give way to.
TEST_F(WindowProgramTest, TheSystemPointerGivesWayToTheGamesOverThePictureOnly) {
  const auto expectSystemPointer = [&](bool shown, const char* where) {
    // Until it is as it should be, and then a while longer, that a late
    // change is not missed.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(PictureSeconds);
    while (XvfbTest::SystemPointerShown() != shown && std::chrono::steady_clock::now() < giveUpAt) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::optional<bool> seen = XvfbTest::SystemPointerShown();
    ASSERT_TRUE(seen) << "the display cannot show its pointer's image";
    EXPECT_EQ(*seen, shown) << where;
  };
  const auto pointAt = [&](int x, int y) {
    ASSERT_EQ(XvfbTest::Run({"xdotool", "mousemove", "--window", window->id, std::to_string(x), std::to_string(y)}), 0);
  };
  for (const bool mouse : {true, false}) {
    SCOPED_TRACE(mouse ? "the mouse in use" : "the mouse declined");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost&) {}));
    ASSERT_NO_FATAL_FAILURE(ExpectPicture("system_pointer_title"));
    const Hosts::WindowLayout layout(Hosts::WindowSize{window->width, window->height});
    const Hosts::Vga::Rect& picture = layout.Picture();
    const int middleX = picture.x + picture.width / 2;
    const int middleY = picture.y + picture.height / 2;
    // The question hides the game's pointer.
    ASSERT_NO_FATAL_FAILURE(pointAt(middleX, middleY));
    ASSERT_NO_FATAL_FAILURE(expectSystemPointer(true, "over the picture at the question"));
    ASSERT_EQ(Keys({mouse ? "y" : "n"}), 0);
    // The title's prompt holds the game's pointer on its own cells (row
    // 25, columns 2 to 30): with the hand there, the game's alone shows.
    const auto cellX = [](const Hosts::Vga::Rect& shown, int column) {
      return shown.x + (2 * column - 1) * shown.width / 160;
    };
    const int promptY = picture.y + 49 * picture.height / 50;
    ASSERT_NO_FATAL_FAILURE(pointAt(cellX(picture, 10), promptY));
    ASSERT_NO_FATAL_FAILURE(expectSystemPointer(!mouse, "over the picture at the title's prompt"));
    if (mouse) {
      // Where the hand leaves the prompt's cells the game's pointer waits
      // at their edge, and the system's shows where the hand is.
      ASSERT_NO_FATAL_FAILURE(pointAt(middleX + 20, middleY));
      ASSERT_NO_FATAL_FAILURE(expectSystemPointer(true, "over the picture, outside the prompt's cells"));
      // A window wider than the picture has bars beside it; there the
      // system's pointer shows.
      const int widerWidth = window->width + 200;
      ASSERT_EQ(XvfbTest::Run({"xdotool", "windowsize", window->id, std::to_string(widerWidth),
                               std::to_string(window->height)}),
                0);
      const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(PictureSeconds);
      do {
        window = XvfbTest::WaitForWindow("Zifferon", PictureSeconds);
        ASSERT_TRUE(window);
      } while (window->width != widerWidth && std::chrono::steady_clock::now() < giveUpAt);
      const Hosts::WindowLayout wider(Hosts::WindowSize{window->width, window->height});
      ASSERT_GT(wider.Picture().x, 20) << "no bar beside the picture";
      ASSERT_NO_FATAL_FAILURE(pointAt(wider.Picture().x / 2, middleY));
      ASSERT_NO_FATAL_FAILURE(expectSystemPointer(true, "on the bar beside the picture"));
      ASSERT_NO_FATAL_FAILURE(pointAt(cellX(wider.Picture(), 10), wider.Picture().y + 49 * wider.Picture().height / 50));
      ASSERT_NO_FATAL_FAILURE(expectSystemPointer(false, "back over the picture, on the prompt"));
    }
    program.reset();
  }
}

TEST_F(WindowProgramTest, WithoutATerminalTheWindowOpensAndClosingItEndsTheProgramAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Start({"--mute"}));  // standard input is /dev/null
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost&) {}));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("close_title"));
  ASSERT_TRUE(XvfbTest::RequestClose(*window));
  EXPECT_EQ(program->WaitForExit(PictureSeconds), 0) << program->Output();
}

// Closing the window is no quit: the next start finds the game as it stood.
TEST_F(WindowProgramTest, AClosedWindowComesBackWhereItStood) {
  setenv("XDG_STATE_HOME", (Testing::privateStateHome.Folder() + "/closed-window").c_str(), 1);
  const auto toTheGuess = [](Hosts::HeadlessHost& game) { game.Keys("n \r1Ann\rn12"); };
  ASSERT_NO_FATAL_FAILURE(Start());
  // Each key once the game waits for it: a wait throws away what came before.
  const struct {
    std::vector<std::string> keys;
    const char* typed;
  } steps[] = {{{"n"}, "n"}, {{"space"}, " "}, {{"Return"}, "\r"}, {{"1"}, "1"},
               {{"A", "n", "n", "Return"}, "Ann\r"}, {{"n"}, "n"}};
  std::string typed;
  ASSERT_NO_FATAL_FAILURE(Replay([](Hosts::HeadlessHost&) {}));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("closed_title"));
  for (const auto& step : steps) {
    ASSERT_EQ(Keys(step.keys), 0);
    typed += step.typed;
    ASSERT_NO_FATAL_FAILURE(Replay([&](Hosts::HeadlessHost& game) { game.Keys(typed); }));
    ASSERT_NO_FATAL_FAILURE(ExpectPicture("closed_step"));
  }
  ASSERT_EQ(Keys({"1", "2"}), 0);
  ASSERT_NO_FATAL_FAILURE(Replay(toTheGuess));
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("closed_in_guess"));
  ASSERT_TRUE(XvfbTest::RequestClose(*window));
  EXPECT_EQ(program->WaitForExit(PictureSeconds), 0) << program->Output();
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("reopened_in_guess"));
  setenv("XDG_STATE_HOME", Testing::privateStateHome.Folder().c_str(), 1);
}

// A journal recorded in the terminal, played back in the window at once:
// the window shows the screen the journal plays to here.
TEST_F(WindowProgramTest, AJournalOfTheTerminalPlaysBackInTheWindow) {
  std::ifstream file(ZIFFERON_JOURNAL_FIXTURE ".journal", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  const Pc::JournalReading reading = Pc::ReadJournal(bytes);
  ASSERT_EQ(reading.problem, Pc::JournalProblem::None);
  ASSERT_NO_FATAL_FAILURE(Start({"--window", "--mute", "--replay", ZIFFERON_JOURNAL_FIXTURE ".journal", "--fast"}));
  Restart(Hosts::MouseSetup::None);
  {
    Pc::JournalHost journal(Machine(), &Host());
    journal.PlayBack(reading.journal, Pc::JournalHost::Pace::AtOnce);
    ASSERT_EQ(RunProgram(), Testing::Ended::ScriptSpent);
  }
  ASSERT_NO_FATAL_FAILURE(ExpectPicture("journal_of_the_terminal"));
}

TEST_F(WindowProgramTest, TheTerminalCanBeAskedForOnADesktop) {
  XvfbTest::Program terminal(ZIFFERON_BINARY, {"--terminal", "--mute"});
  EXPECT_EQ(terminal.WaitForExit(PictureSeconds), 1);
  EXPECT_NE(terminal.Output().find("needs a terminal"), std::string::npos) << terminal.Output();
}

}  // namespace
