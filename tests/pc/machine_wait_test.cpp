// The machine's one wait against a host of nothing but primitives: when it
// shows the screen, how long it sleeps, what one take hands the game, and
// what a listener on the takes sees.
#include <gtest/gtest.h>

#include <vector>

#include "pc/fake_host.h"
#include "pc/machine.h"

namespace {

using Pc::BiosKey;
using Pc::ShowMoment;
using Testing::FakeHost;

// Runs a Pc::Machine against a FakeHost and checks both sides of its waits. A test scripts the
// host with Then or puts reports straight into machine.input, then calls WaitForInput, WaitUntil,
// TakeInput or TakeWaitingInput. What the game gets is read from keyboard and mouse; what the host
// was asked for is read from its sleeps, presents and collects. Times given to WaitUntil are
// absolute and so are built from the host's nowSeconds. The last test puts a listener between the
// take and the machine.
class MachineWaitTest : public ::testing::Test {
 protected:
  Pc::Machine machine;
  // Declared after machine because members are built in this order and destroyed in reverse: the
  // host needs a machine that already exists.
  FakeHost host{machine};

  int PresentsWhile(ShowMoment moment) const {
    int count = 0;
    for (const FakeHost::Shown& shown : host.presents) count += shown.moment == moment ? 1 : 0;
    return count;
  }
};

TEST_F(MachineWaitTest, AWaitShowsTheScreenThenSleepsWithoutLimitUntilATakeHandsSomethingOver) {
  host.Then([](Pc::InputQueue& input) { input.Resized(); });  // wakes, but gives the game nothing
  host.Then([](Pc::InputQueue& input) { input.Typed(BiosKey{'a', 30}); });
  machine.WaitForInput();
  EXPECT_EQ(machine.keyboard.Take(), (BiosKey{'a', 30}));
  ASSERT_EQ(host.sleeps.size(), 2u);
  // The resize ends the first sleep and the key the second; neither sleep may carry a time limit,
  // which -1 stands for.
  for (const Pc::Wake& wake : host.sleeps) {
    EXPECT_TRUE(wake.forInput);
    EXPECT_EQ(wake.timeoutMs, -1);
  }
  EXPECT_EQ(PresentsWhile(ShowMoment::Waiting), 1);
  EXPECT_EQ(PresentsWhile(ShowMoment::StillWaiting), 1) << "the resize is shown";
}

TEST_F(MachineWaitTest, TheSleepEndsByTheHostsDeadlineAndTheBlinkOfACursorItDraws) {
  struct Case {
    const char* name;
    bool drawsBlink;
    bool cursor;
    double deadlineSeconds;
    int timeoutMs;
    bool blink;
  };
  // Deadlines are times on the host's clock, which starts at 50: 50.0254 leaves 25.4 ms, so the
  // sleep must be 26 ms, as 25 would end too early. A deadline of -1 means none.
  const Case cases[] = {
      {"nothing limits it", false, true, -1, -1, false},
      {"an escape sequence's end, in whole milliseconds rounded up", false, false, 50.0254, 26, false},
      {"a cursor the host draws", true, true, -1, -1, true},
      {"a hidden cursor", true, false, -1, -1, false},
  };
  for (const Case& c : cases) {
    // Each case needs its own machine and host, since the settings and the logged sleeps would
    // otherwise carry over to the next.
    Pc::Machine own;
    FakeHost fake(own);
    fake.drawsBlink = c.drawsBlink;
    fake.deadlineSeconds = c.deadlineSeconds;
    own.screen.SetCursorVisible(c.cursor);
    fake.Then([](Pc::InputQueue& input) { input.Typed(BiosKey{'a', 30}); });
    own.WaitForInput();
    ASSERT_EQ(fake.sleeps.size(), 1u) << c.name;
    EXPECT_EQ(fake.sleeps[0].timeoutMs, c.timeoutMs) << c.name;
    // Only whether the blink limits the sleep is checked, not for how long; a negative value means
    // it does not.
    EXPECT_EQ(fake.sleeps[0].blinkTimeoutMs >= 0, c.blink) << c.name;
  }
}

TEST_F(MachineWaitTest, WhileTheGameWorksTheScreenIsShownOnceAFrameAndOnlyWhenItChanged) {
  host.frameSeconds = 0.02;
  const double start = host.nowSeconds;
  for (int step = 0; step < 50; ++step) {
    // The digit differs from the one before at every step, so there is something new to show each
    // time; putting the same cell again would not count as a change.
    machine.screen.Put(1, 1, Pc::Cell{static_cast<std::uint8_t>('0' + step % 10), 7});
    machine.WaitUntil(host.nowSeconds + 0.005);
  }
  const int shown = PresentsWhile(ShowMoment::Working);
  // One show for each whole frame that passed, plus one for the first: 0.25 s would allow 12 + 1 =
  // 13.
  EXPECT_LE(shown, static_cast<int>((host.nowSeconds - start) / 0.02) + 1);
  // Without a lower bound the test would also pass if the screen were never shown.
  EXPECT_GE(shown, 10);
  // Each wait sleeps once, to the later of its time and the next frame.
  EXPECT_EQ(host.sleeps.size(), 50u);
  for (const Pc::Wake& wake : host.sleeps) EXPECT_FALSE(wake.forInput);
  const std::size_t before = host.presents.size();
  machine.WaitUntil(host.nowSeconds + 0.1);
  EXPECT_EQ(host.presents.size(), before) << "nothing changed: nothing shown";
}

TEST_F(MachineWaitTest, WhileTheGameWorksTheHostIsAskedForInputAfterEachSleepOnly) {
  // What arrives during the work wakes the first sleep at once.
  for (int step = 0; step < 5; ++step) machine.WaitUntil(host.nowSeconds + 0.05);
  EXPECT_EQ(host.sleeps.size(), 5u);
  EXPECT_EQ(host.collects, 5);
  // A wait whose time has come sleeps not at all, and still takes what came.
  machine.WaitUntil(host.nowSeconds);
  EXPECT_EQ(host.sleeps.size(), 5u);
  EXPECT_EQ(host.collects, 6);
  // A closed window acts in the sleep it wakes.
  host.Then([](Pc::InputQueue& input) { input.Ended(0); });
  // The exception leaves WaitUntil itself, long before the ten seconds are over.
  EXPECT_THROW(machine.WaitUntil(host.nowSeconds + 10), Pc::ProgramExit);
  EXPECT_EQ(host.sleeps.size(), 6u) << "ended in its first sleep";
}

TEST_F(MachineWaitTest, KeysAndClicksComeInTheirOrderOneChangeOfTheButtonsPerTake) {
  machine.mouse.Install(true);
  machine.mouse.Reset();
  machine.input.Typed(BiosKey{'a', 30});
  machine.input.PointerAt(100, 100, true, 1);
  machine.input.PointerAt(100, 100, true, 0);
  machine.input.Typed(BiosKey{'b', 48});
  // This take carries 'a' and the press but must stop before the release, or the game would never
  // see the button down.
  EXPECT_TRUE(machine.TakeInput(Pc::TakeMoment::Waiting));
  EXPECT_EQ(machine.mouse.Status().buttons, 1);
  EXPECT_EQ(machine.keyboard.Take(), (BiosKey{'a', 30}));
  EXPECT_FALSE(machine.keyboard.KeyWaiting()) << "the key after the click waits for the release";
  EXPECT_TRUE(machine.TakeInput(Pc::TakeMoment::Waiting));
  EXPECT_EQ(machine.mouse.Status().buttons, 0);
  // That a third take still has something to hand over shows that the second stopped at the
  // release, before 'b'.
  EXPECT_TRUE(machine.TakeInput(Pc::TakeMoment::Waiting));
  EXPECT_EQ(machine.keyboard.Take(), (BiosKey{'b', 48}));
  EXPECT_FALSE(machine.TakeInput(Pc::TakeMoment::Waiting));
}

TEST_F(MachineWaitTest, TheQueuesLimitLosesKeysButNeverTheButtonsAsTheyAre) {
  machine.mouse.Install(true);
  machine.mouse.Reset();
  // Fills the queue to its last place, so that the 'z' and the press that follow both find it
  // full.
  for (std::size_t k = 0; k < Pc::InputQueue::Capacity; ++k) machine.input.Typed(BiosKey{'a', 30});
  machine.input.Typed(BiosKey{'z', 44});
  machine.input.PointerAt(100, 100, true, 1);
  EXPECT_EQ(machine.input.Size(), Pc::InputQueue::Capacity);
  machine.TakeWaitingInput();
  EXPECT_EQ(machine.mouse.Status().buttons, 1) << "the press took a key's place";
  int keys = 0;
  while (const auto key = machine.keyboard.Take()) {
    EXPECT_NE(key->character, 'z');
    ++keys;
  }
  // The keyboard's buffer has a limit of its own, so fewer keys may come out than the queue held.
  EXPECT_EQ(keys, Pc::Keyboard::Capacity);
}

TEST_F(MachineWaitTest, KeysByPlaceAreTypedWithTheMachinesLockToggles) {
  machine.input.KeyPressed(Pc::Place::CapsLock);
  // The same place types 'a' without Caps Lock; the toggle pressed just before makes it 'A', with
  // scan code 30 either way.
  machine.input.KeyPressed(Pc::KeyPlace{30});
  machine.input.KeyPressed(Pc::KeyPlace{72});  // keypad 8, Num Lock off
  machine.TakeInput(Pc::TakeMoment::Waiting);
  EXPECT_EQ(machine.keyboard.ShiftFlags(), Pc::ToggleBits::CapsLock);
  EXPECT_EQ(machine.keyboard.Take(), (BiosKey{'A', 30}));
  EXPECT_EQ(machine.keyboard.Take(), (BiosKey{0, 72}));
}

// A journal sees every take; a replay puts its own in place of the host's.
class TakeRecorder final : public Pc::TakeListener {
 public:
  void Taking(Pc::Take& take) override {
    // The take is logged before any replacement, so seen holds what the host gave. Takes that hand
    // over nothing are left out, which keeps the count independent of idle ones.
    if (take.HandsOver()) seen.push_back(take);
    if (replacement && take.moment == Pc::TakeMoment::Waiting) {
      // The take is passed by reference, so assigning to it changes what the machine goes on to
      // use. The replacement serves once and only for a waiting take.
      take = *replacement;
      replacement.reset();
    }
  }
  void ReadingLocalTime(Pc::WallClockTime& time) override { time.year = 1987; }

  std::vector<Pc::Take> seen;
  std::optional<Pc::Take> replacement;
};

TEST_F(MachineWaitTest, AListenerSeesEachTakeAndMayPutAnotherInItsPlace) {
  TakeRecorder journal;
  machine.takeListener = &journal;
  machine.input.Typed(BiosKey{'a', 30});
  machine.WaitForInput();
  ASSERT_EQ(journal.seen.size(), 1u);
  EXPECT_EQ(journal.seen[0].keys, (std::vector<BiosKey>{{'a', 30}}));
  EXPECT_EQ(journal.seen[0].moment, Pc::TakeMoment::Waiting);
  EXPECT_DOUBLE_EQ(journal.seen[0].monotonicSeconds, host.nowSeconds);
  // WaitForInput leaves the key in the keyboard's buffer; without this the Take below would return
  // 'a' instead of 'q'.
  machine.keyboard.DiscardTypeAhead();

  Pc::Take recorded;
  recorded.keys = {{'q', 16}};
  journal.replacement = recorded;
  machine.WaitForInput();  // the host gives nothing: the replay's take ends the wait
  EXPECT_EQ(machine.keyboard.Take(), (BiosKey{'q', 16}));
  EXPECT_EQ(machine.LocalTime().year, 1987);
}

}  // namespace
