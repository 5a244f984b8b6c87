// The journal between the machine and its host, on a program of a few
// waits: what it counts and records, what it holds back while the game
// works, and a playback at once that shows, sounds and sleeps nothing
// until it goes on live.
#include "pc/journal_host.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/fake_host.h"
#include "pc/scan_codes.h"

namespace {

using Pc::JournalHost;
using Testing::FakeHost;

class StringSink final : public Pc::JournalSink {
 public:
  void Append(std::string_view record) override { bytes += record; }
  std::string bytes;
};

// Three rounds of: throw away what was typed ahead, wait for a key, work
// for half a second. What the program saw, as text.
std::string RunProgram(Pc::Machine& machine) {
  std::string seen = std::to_string(machine.LocalTime().minute) + ":";
  try {
    for (int round = 0; round < 3; ++round) {
      machine.TakeWaitingInput();
      machine.keyboard.DiscardTypeAhead();
      machine.WaitForInput();
      while (const auto key = machine.keyboard.Take()) seen += static_cast<char>(key->character);
      const Pc::MouseStatus mouse = machine.mouse.Status();
      seen += "(" + std::to_string(mouse.x) + "," + std::to_string(mouse.buttons) + ")";
      machine.WaitUntil(machine.MonotonicSeconds() + 0.5);
      seen += machine.keyboard.KeyWaiting() ? "+" : ".";
    }
  } catch (const Testing::StepsSpent&) {
    seen += "|";
  }
  return seen;
}

TEST(JournalHost, WhatArrivesWhileTheGameWorksWaitsForTheNextTake) {
  Pc::Machine machine;
  FakeHost host(machine);
  host.wallClock.minute = 42;
  machine.mouse.Install(true);
  // The first wait: a key; the work after it: two keys and a press, which
  // go to the next take, the discard (the keys are thrown away, the button
  // stays held); the second wait: a key and a move.
  host.Then([](Pc::InputQueue& queue) { queue.Typed({'a', 0x1E}); });
  host.Then([](Pc::InputQueue& queue) {
    queue.Typed({'b', 0x30});
    queue.Typed({'c', 0x2E});
    queue.DriverButtons(1);
  });
  host.Then([&host](Pc::InputQueue&) { host.nowSeconds += 1; });  // the work is done
  host.Then([](Pc::InputQueue& queue) {
    queue.Typed({'d', 0x20});
    queue.DriverPosition(200, 40);
  });
  StringSink sink;
  std::string recorded;
  {
    JournalHost journal(machine, &host);
    journal.RecordTo(sink, "v1.5");
    Pc::MachineScope scope(machine);
    recorded = RunProgram(machine);
  }
  EXPECT_EQ(recorded, "42:a(320,0).d(200,1).|");
  const Pc::JournalReading reading = Pc::ReadJournal(sink.bytes);
  ASSERT_EQ(reading.problem, Pc::JournalProblem::None);
  ASSERT_EQ(reading.journal.clockReadings.size(), 1u);
  ASSERT_EQ(reading.journal.takes.size(), 3u);
  // Counted: discard 1, wait 2 ('a'), discard 3 (what the work took), wait 4.
  EXPECT_EQ(reading.journal.takes[0].number, 2u);
  EXPECT_EQ(reading.journal.takes[1].number, 3u);
  EXPECT_EQ(reading.journal.takes[1].events.size(), 3u);
  EXPECT_EQ(reading.journal.takes[2].number, 4u);

  // Played back at once on a machine of its own: the same, with nothing
  // shown and no sleep until the journal's end, where it shows the screen.
  Pc::Machine again;
  FakeHost quiet(again);
  quiet.wallClock.minute = 7;
  JournalHost journal(again, &quiet);
  journal.PlayBack(reading.journal, JournalHost::Pace::AtOnce);
  Pc::MachineScope scope(again);
  EXPECT_EQ(RunProgram(again), recorded);
  ASSERT_FALSE(quiet.presents.empty());
  EXPECT_EQ(quiet.presents.front().moment, Pc::ShowMoment::Waiting);
  EXPECT_EQ(quiet.sleeps.size(), 1u) << "only the live wait at the end sleeps";
  EXPECT_FALSE(journal.PlayingBack());
}

TEST(JournalHost, AJournalThatDoesNotFitStopsThePlayback) {
  Pc::Journal journal;
  journal.clockReadings.push_back({});
  // The first wait is take 2; a key for take 5 passes it over.
  journal.takes.push_back({5, 0, {Pc::JournalEvent::Keystroke({'x', 0x2D})}});
  Pc::Machine machine;
  JournalHost host(machine, nullptr);
  host.PlayBack(journal, JournalHost::Pace::AtOnce);
  Pc::MachineScope scope(machine);
  EXPECT_THROW(RunProgram(machine), Pc::JournalUnfit);
  // A clock reading too many is as unfit; a journal that fits is played
  // through to its end.
  journal.takes.clear();
  journal.clockReadings.push_back({});
  Pc::Machine second;
  JournalHost twice(second, nullptr);
  twice.PlayBack(journal, JournalHost::Pace::AtOnce);
  Pc::MachineScope secondScope(second);
  EXPECT_THROW(RunProgram(second), Pc::JournalUnfit);
  journal.clockReadings.pop_back();
  Pc::Machine third;
  JournalHost fits(third, nullptr);
  fits.PlayBack(journal, JournalHost::Pace::AtOnce);
  Pc::MachineScope thirdScope(third);
  EXPECT_THROW(RunProgram(third), Pc::JournalPlayedThrough);
}

}  // namespace
