// The window host taking SDL's events in, on SDL's own display without a
// screen: what the events put in the keyboard and the mouse driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "hosts/sdl/sdl_library.h"
#include "hosts/window/window_host.h"
#include "hosts/window/window_layout.h"

namespace {

// Feeds made-up SDL events to a window host and checks what reaches the machine's mouse and
// keyboard. SetUp starts the host on SDL's dummy video driver, then finds SDL_PushEvent in the
// very library the host uses and works out where the picture lies in the host's window. The
// helpers queue presses, releases, keys and a loss of focus. Nothing arrives in the machine until
// a test calls WaitForInput or TakeWaitingInput, so the number of these calls is part of what is
// tested.
class WindowHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied into a string of its own, since the setenv below may make the pointer from getenv
    // invalid.
    if (driver) videoDriver = driver;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host.emplace(machine);
    // The calls a test makes beside the host's, from the library the host
    // loaded.
    const Hosts::SdlLibrary* sdl = Hosts::LoadSdl();
    Dl_info loaded{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(sdl->PollEvent), &loaded), 0);
    // RTLD_NOLOAD only yields a library that is already in the process, so the events go into the
    // queue the host reads and not into a second copy's.
    void* library = dlopen(loaded.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    pushEvent = reinterpret_cast<decltype(&SDL_PushEvent)>(dlsym(library, "SDL_PushEvent"));
    const auto windowFromId = reinterpret_cast<decltype(&SDL_GetWindowFromID)>(dlsym(library, "SDL_GetWindowFromID"));
    ASSERT_TRUE(pushEvent && windowFromId);
    SDL_Window* window = nullptr;
    // The host doesn't hand out its window, so the ids are tried from 1 until one belongs to a
    // window.
    for (Uint32 id = 1; id < 1000 && !window; ++id) window = windowFromId(id);
    ASSERT_NE(window, nullptr);
    int width = 0;
    int height = 0;
    sdl->GetWindowSize(window, &width, &height);
    layout = Hosts::WindowLayout(Hosts::WindowSize{width, height});
    // Gives back only the reference dlopen added; pushEvent stays valid as long as the library is
    // still loaded for the host.
    dlclose(library);
  }

  void TearDown() override {
    host.reset();
    if (videoDriver) {
      setenv("SDL_VIDEODRIVER", videoDriver->c_str(), 1);
    } else {
      unsetenv("SDL_VIDEODRIVER");
    }
  }

  // The game's window for the pointer, as SetMouseWindow sets it.
  void GameWindow(int top, int left, int bottom, int right) {
    machine.mouse.Reset();
    // Limits are pixels, eight to a cell: row 17 gives 8 * 17 - 1 = 135, the last pixel of that
    // row.
    machine.mouse.SetVerticalLimits(8 * top - 1, 8 * bottom - 1);
    machine.mouse.SetHorizontalLimits(8 * left - 1, 8 * right - 1);
  }

  // A button of the mouse pressed or let go over the middle of a cell.
  void Button(Uint32 type, int row, int column) {
    const Hosts::Vga::Rect& shown = layout.Picture();
    // Cells count from 1, so column 40 has its middle 39.5 cell widths right of the border.
    const double pictureX = Hosts::Vga::BorderWidth + (column - 0.5) * Hosts::Vga::CellWidth;
    const double pictureY = Hosts::Vga::BorderHeight + (row - 0.5) * Hosts::Vga::CellHeight;
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = shown.x + static_cast<Sint32>(pictureX * shown.width / Hosts::Vga::PictureWidth);
    event.button.y = shown.y + static_cast<Sint32>(pictureY * shown.height / Hosts::Vga::PictureHeight);
    ASSERT_EQ(pushEvent(&event), 1);
  }
  void Key(SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    ASSERT_EQ(pushEvent(&event), 1);
  }
  void FocusLost() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(pushEvent(&event), 1);
  }

  int Buttons() const { return machine.mouse.Status().buttons; }

  // Declared before the host, which is built on it, so that it is destroyed after it.
  Pc::Machine machine;
  std::optional<Hosts::WindowHost> host;
  Hosts::WindowLayout layout;
  decltype(&SDL_PushEvent) pushEvent = nullptr;
  std::optional<std::string> videoDriver;
};

TEST_F(WindowHostTest, APressOutsideThePointersWindowIsNoClickNorItsRelease) {
  GameWindow(17, 47, 17, 49);  // the "y/n" of the quit prompt
  Button(SDL_MOUSEBUTTONDOWN, 17, 40);
  Button(SDL_MOUSEBUTTONUP, 17, 48);
  machine.WaitForInput();
  EXPECT_EQ(Buttons(), 0);
  Button(SDL_MOUSEBUTTONDOWN, 17, 49);
  machine.WaitForInput();
  EXPECT_EQ(Buttons(), 1);
}

TEST_F(WindowHostTest, APressAndItsReleaseQueuedTogetherAreBothSeenAndTheFocusLetsGo) {
  Button(SDL_MOUSEBUTTONDOWN, 12, 40);
  Button(SDL_MOUSEBUTTONUP, 12, 40);
  Key(SDL_SCANCODE_A);
  // One wait brings in one change of the button. Taken together, the press and its release would
  // leave no moment at which the button is down.
  machine.WaitForInput();
  EXPECT_EQ(Buttons(), 1);
  EXPECT_FALSE(machine.keyboard.KeyWaiting()) << "the key came after the click";
  machine.WaitForInput();
  EXPECT_EQ(Buttons(), 0);
  machine.WaitForInput();
  EXPECT_EQ(machine.keyboard.Take(), (Pc::BiosKey{'a', 30}));

  Button(SDL_MOUSEBUTTONDOWN, 12, 40);
  machine.WaitForInput();
  ASSERT_EQ(Buttons(), 1);
  // No release is queued here: losing the focus must itself let the button go.
  FocusLost();
  machine.WaitForInput();
  EXPECT_EQ(Buttons(), 0);
}

TEST_F(WindowHostTest, WhatSdlHeldBeforeTheTypeAheadIsThrownAwayGoesToo) {
  Key(SDL_SCANCODE_A);
  Button(SDL_MOUSEBUTTONDOWN, 12, 40);
  Button(SDL_MOUSEBUTTONUP, 12, 40);
  // Moves the events from SDL's queue into the machine first; otherwise the A would survive the
  // discard and be taken in place of the B.
  machine.TakeWaitingInput();
  machine.keyboard.DiscardTypeAhead();
  EXPECT_EQ(Buttons(), 0) << "the click typed ahead is over";
  Key(SDL_SCANCODE_B);
  machine.WaitForInput();
  EXPECT_EQ(machine.keyboard.Take(), (Pc::BiosKey{'b', 48}));
  EXPECT_FALSE(machine.keyboard.KeyWaiting());
}

}  // namespace
