// The web host against a page played by a script: how long it lets the
// browser run, how the page's events reach the machine, what it plays.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/vga/text_renderer.h"
#include "hosts/web/web_host.h"

namespace {

using Hosts::PageKey;
using Hosts::PageTone;
using Hosts::WebHost;

struct ScriptSpent {};

// Each wait of the host plays the next step of the script; a wait with a
// limit and nothing left lets the time pass.
class ScriptedPage final : public Hosts::Page {
 public:
  double nowSeconds = 100.0;
  bool soundOn = true;
  std::deque<std::function<void()>> script;
  std::vector<double> waits;  // the limit of each
  std::vector<PageTone> tones;
  int paints = 0;
  std::vector<bool> systemPointer;
  std::vector<bool> restartOffers;
  std::vector<std::string> said;
  bool blinks = false;  // blinks the cursor itself while the program waits
  std::vector<bool> blinksFromLit;  // each blink's start: the cursor as painted
  int blinkStops = 0;
  bool blinking = false;

  double NowSeconds() override { return nowSeconds; }
  Pc::WallClockTime LocalTime() override { return {}; }
  void AwaitInput(double timeoutSeconds) override {
    waits.push_back(timeoutSeconds);
    if (!script.empty()) {
      const auto step = script.front();
      script.pop_front();
      step();
      return;
    }
    if (timeoutSeconds < 0) throw ScriptSpent{};
    nowSeconds += timeoutSeconds;
  }
  void Paint(const Pc::Machine&, bool) override {
    EXPECT_FALSE(blinking) << "painted while the page blinks";
    ++paints;
  }
  bool StartBlinking(const Pc::Machine&, bool cursorLit) override {
    if (!blinks) return false;
    blinksFromLit.push_back(cursorLit);
    blinking = true;
    return true;
  }
  void StopBlinking() override {
    ++blinkStops;
    blinking = false;
  }
  bool SoundOn() override { return soundOn; }
  void PlayTone(const PageTone& tone) override { tones.push_back(tone); }
  void ShowSystemPointer(bool shown) override { systemPointer.push_back(shown); }
  void OfferRestart(bool offered) override { restartOffers.push_back(offered); }
  void Say(std::string_view lines) override { said.emplace_back(lines); }
};

class WebHostTest : public ::testing::Test {
 protected:
  Pc::Machine machine;
  ScriptedPage page;
  WebHost host{machine, page};

  void Then(std::function<void()> step) { page.script.push_back(std::move(step)); }
  void Point(int row, int column, int buttons) {
    host.PointerAt({Pc::MouseDriver::CellToPixelX(column), Pc::MouseDriver::CellToPixelY(row)}, true, buttons);
  }
  // The game's window for the pointer and the pointer in it, as
  // SetMouseWindow and SetMousePosition put them.
  void GameWindow(int top, int left, int bottom, int right, int row, int column) {
    machine.mouse.Reset();
    machine.mouse.SetVerticalLimits(8 * top - 1, 8 * bottom - 1);
    machine.mouse.SetHorizontalLimits(8 * left - 1, 8 * right - 1);
    machine.mouse.SetPosition(8 * column - 1, 8 * row - 1);
  }
  std::pair<int, int> PointerCell() const {
    const Pc::MouseStatus status = machine.mouse.Status();
    return {Pc::MouseDriver::RowOfPixel(status.y), Pc::MouseDriver::ColumnOfPixel(status.x)};
  }
};

TEST_F(WebHostTest, AClickThatCameAtOnceIsSeenAsAPressThenARelease) {
  Then([&] {
    Point(3, 10, 0);
    Point(5, 20, 0);  // moves between button changes count where they end
    Point(5, 21, 1);
    Point(5, 21, 0);
    EXPECT_TRUE(host.KeyDown(PageKey{"KeyA", "a", 0}));
  });
  machine.WaitForInput();
  EXPECT_EQ(machine.mouse.Status().buttons, 1);
  EXPECT_EQ(Pc::MouseDriver::ColumnOfPixel(machine.mouse.Status().x), 21);
  EXPECT_FALSE(machine.keyboard.KeyWaiting());
  // The rest was waiting: no more waits of the page, and the order kept.
  machine.WaitForInput();
  EXPECT_EQ(machine.mouse.Status().buttons, 0);
  EXPECT_FALSE(machine.keyboard.KeyWaiting());
  machine.WaitForInput();
  EXPECT_EQ(machine.keyboard.Take(), (Pc::BiosKey{'a', 30}));
  EXPECT_EQ(page.waits.size(), 1u);
}

TEST_F(WebHostTest, ATouchOutsideThePointersWindowIsNoClick) {
  GameWindow(17, 47, 17, 49, 17, 48);  // the "y/n" of the quit prompt
  Then([&] {
    Point(17, 40, 1);  // a finger that missed the answer by a few cells
    Point(17, 47, 1);
    Point(17, 47, 0);
  });
  machine.WaitForInput();
  EXPECT_EQ(machine.mouse.Status().buttons, 0);
  EXPECT_EQ(PointerCell(), std::make_pair(17, 47));
  Then([&] { Point(17, 49, 1); });
  machine.WaitForInput();
  EXPECT_EQ(machine.mouse.Status().buttons, 1);
  EXPECT_EQ(PointerCell(), std::make_pair(17, 49));
}

TEST_F(WebHostTest, WhatThePageGaveBeforeTheTypeAheadIsThrownAwayGoesToo) {
  host.KeyDown(PageKey{"KeyA", "a", 0});
  Point(12, 40, 1);
  Point(12, 40, 0);
  machine.TakeWaitingInput();
  machine.keyboard.DiscardTypeAhead();
  EXPECT_EQ(machine.mouse.Status().buttons, 0);
  Then([&] { host.KeyDown(PageKey{"KeyB", "b", 0}); });
  machine.WaitForInput();
  EXPECT_EQ(machine.keyboard.Take(), (Pc::BiosKey{'b', 48}));
  EXPECT_EQ(page.waits.size(), 1u);
}

TEST_F(WebHostTest, TheBrowsersKeysDoNotReachTheGame) {
  Then([&] {
    EXPECT_FALSE(host.KeyDown(PageKey{"F5", "F5", 0}));
    EXPECT_FALSE(host.KeyDown(PageKey{"KeyW", "w", Hosts::PageModifiers::Control}));
  });
  EXPECT_THROW(machine.WaitForInput(), ScriptSpent);
  EXPECT_FALSE(machine.keyboard.KeyWaiting());
}

TEST_F(WebHostTest, AWaitWithoutACursorHasNoLimitAndOneWithItWakesForTheBlink) {
  Then([&] { host.KeyDown(PageKey{"KeyA", "a", 0}); });
  machine.WaitForInput();
  machine.screen.SetCursorVisible(true);
  page.nowSeconds = 1000.001;
  const double blink = Hosts::Vga::NextCursorBlinkChange(page.nowSeconds);
  Then([&] { host.KeyDown(PageKey{"KeyB", "b", 0}); });
  const int paintsBefore = page.paints;
  machine.WaitForInput();
  ASSERT_EQ(page.waits.size(), 2u);
  EXPECT_EQ(page.waits[0], -1);
  EXPECT_NEAR(page.waits[1], blink - page.nowSeconds, 1e-9);
  EXPECT_GT(page.waits[1], 0);
  // The key came before the blink: nothing changed, nothing painted.
  EXPECT_EQ(page.paints, paintsBefore + 1);
}

// A page that blinks the cursor itself is asked to for each wait, from the
// cursor as painted, and the wait then lasts until its input or its own
// deadline; no cursor, no blink.
TEST_F(WebHostTest, APageThatBlinksTheCursorItselfIsNotWokenForTheBlink) {
  page.blinks = true;
  page.nowSeconds = 1000.001;
  const bool litNow = Hosts::Vga::CursorBlinkOn(page.nowSeconds);
  Then([&] { host.KeyDown(PageKey{"KeyA", "a", 0}); });
  machine.WaitForInput();
  EXPECT_TRUE(page.blinksFromLit.empty());

  machine.screen.SetCursorVisible(true);
  Then([&] { host.KeyDown(PageKey{"KeyB", "b", 0}); });
  machine.WaitForInput();
  ASSERT_EQ(page.waits.size(), 2u);
  EXPECT_EQ(page.waits[1], -1);
  // A pause ends at its time, however many blinks come meanwhile.
  machine.WaitUntil(page.nowSeconds + 0.5);
  ASSERT_EQ(page.waits.size(), 3u);
  EXPECT_NEAR(page.waits[2], 0.5, 1e-9);
  EXPECT_EQ(page.blinksFromLit, (std::vector<bool>{litNow, litNow}));
  EXPECT_EQ(page.blinkStops, 2);
}

TEST_F(WebHostTest, APauseEndsAtItsTimeAndTakesInWhatCameMeanwhile) {
  Then([&] { host.KeyDown(PageKey{"Digit1", "1", 0}); });
  machine.WaitUntil(page.nowSeconds + 0.5);
  EXPECT_DOUBLE_EQ(page.nowSeconds, 100.5);
  EXPECT_EQ(machine.keyboard.Take(), (Pc::BiosKey{'1', 2}));
}

TEST_F(WebHostTest, TonesArePlayedAtTheTimersPitchAndThePauseIsNot) {
  machine.speaker.Queue(400, 0.2, page.nowSeconds);
  machine.speaker.Queue(32000, 0.1, page.nowSeconds);
  machine.speaker.Queue(800, 1, page.nowSeconds);
  ASSERT_EQ(page.tones.size(), 2u);
  EXPECT_DOUBLE_EQ(page.tones[0].pitchHz, Pc::TimerClockHz / 2983);
  EXPECT_DOUBLE_EQ(page.tones[0].delaySeconds, 0);
  EXPECT_NEAR(page.tones[0].durationSeconds, Pc::Speaker::TicksToSeconds(0.2), 1e-12);
  EXPECT_DOUBLE_EQ(page.tones[1].pitchHz, Pc::TimerClockHz / 1491);
  EXPECT_NEAR(page.tones[1].delaySeconds, Pc::Speaker::TicksToSeconds(0.2) + Pc::Speaker::TicksToSeconds(0.1), 1e-12);
  EXPECT_TRUE(machine.speaker.audible);

  page.soundOn = false;
  host.SoundSwitched();
  machine.speaker.Queue(800, 1, page.nowSeconds);
  EXPECT_EQ(page.tones.size(), 2u);
  EXPECT_FALSE(machine.speaker.audible);
}

TEST_F(WebHostTest, ANoteAlreadyBegunPlaysWhatIsLeftOfIt) {
  const Pc::Note note{800, 10.0, 0.5};
  const auto tone = Hosts::PageToneOf(note, 10.2);
  ASSERT_TRUE(tone);
  EXPECT_DOUBLE_EQ(tone->delaySeconds, 0);
  EXPECT_NEAR(tone->durationSeconds, 0.3, 1e-12);
  EXPECT_EQ(Hosts::PageToneOf(note, 10.5), std::nullopt);
}

TEST_F(WebHostTest, TheSystemPointerIsHiddenWhileTheGamesShows) {
  machine.mouse.Reset();
  machine.mouse.ShowPointer();
  machine.ShowScreen();
  machine.mouse.HidePointer();
  machine.ShowScreen();
  EXPECT_EQ(page.systemPointer, (std::vector<bool>{false, true}));
}

TEST_F(WebHostTest, ThePageIsToldWhatChangedAtEveryWaitAndNothingTwice) {
  const auto print = [&](int row, int column, std::string_view text, int foreground, int background) {
    machine.screen.MoveCursor(row, column);
    machine.screen.foreground = foreground;
    machine.screen.background = background;
    for (const char c : text) machine.screen.Write(static_cast<std::uint8_t>(c));
  };
  print(5, 7, "123", 0, 7);
  Then([&] { host.KeyDown(PageKey{"Enter", "Enter", 0}); });
  machine.WaitForInput();
  // The guess taken: in green, its counts beside it, the next field below.
  print(5, 7, "123", 2, 0);
  print(5, 11, "1 1", 12, 0);
  print(6, 7, "   ", 0, 7);
  Then([&] { Point(3, 3, 0); });
  machine.WaitForInput();
  Then([&] { host.KeyDown(PageKey{"Digit4", "4", 0}); });
  machine.WaitForInput();  // a move woke it: nothing new
  EXPECT_EQ(page.said, (std::vector<std::string>{"123\n", "123 1 1\n"}));
}

TEST_F(WebHostTest, ARestartComesWithAKeyOrAPressNotWithAMove) {
  Then([&] { Point(3, 3, 0); });
  Then([&] { Point(3, 3, 1); });
  host.AwaitRestart();
  EXPECT_EQ(page.restartOffers, (std::vector<bool>{true, false}));
  EXPECT_EQ(page.waits.size(), 2u);

  Then([&] { host.KeyDown(PageKey{"Enter", "Enter", 0}); });
  host.AwaitRestart();
  EXPECT_EQ(page.waits.size(), 3u);
  EXPECT_FALSE(machine.keyboard.KeyWaiting());
}

}  // namespace
