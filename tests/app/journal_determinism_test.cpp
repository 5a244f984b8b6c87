// The game is deterministic given its journal: a thousand games of random
// keys and clicks, each recorded, then played back from the journal alone
// on a fresh machine, end with the same screen, the same scores and the
// same tones, byte for byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/app.h"
#include "game/game.h"
#include "hosts/headless/headless_host.h"
#include "pc/journal_host.h"
#include "support/random_player.h"

namespace {

using Hosts::HeadlessHost;
using Hosts::MouseSetup;
using Testing::RandomPlayer;

class StringSink final : public Pc::JournalSink {
 public:
  void Append(std::string_view record) override { bytes += record; }
  std::string bytes;
};

struct Outcome {
  std::string screen;  // every cell's character and colours, the cursor
  std::string scores;
  std::string tones;  // pitch and length of each
  std::string journal;
  bool operator==(const Outcome&) const = default;
};

std::string ScreenOf(const Pc::Machine& machine) {
  std::string screen;
  for (int row = 1; row <= Pc::TextScreen::Rows; ++row) {
    for (int column = 1; column <= Pc::TextScreen::Columns; ++column) {
      const Pc::Cell cell = machine.screen.At(row, column);
      screen += static_cast<char>(cell.character);
      screen += static_cast<char>(cell.attribute);
    }
  }
  const Pc::CursorState& cursor = machine.screen.Cursor();
  return screen + std::to_string(cursor.row) + "," + std::to_string(cursor.column) + (cursor.visible ? "+" : "-");
}

std::string ScoresNow() {
  std::ostringstream scores;
  scores << Zifferon::Game.GameNumber << " " << Zifferon::Game.RoundNumber << " " << Zifferon::Game.NumPlayers << " "
         << Zifferon::Game.ComputerTotal << " " << Zifferon::Game.HiddenNumber << " " << Zifferon::Game.AttemptNumber << ":";
  for (const int total : Zifferon::Game.PlayerTotals) scores << " " << total;
  return scores.str();
}

std::string TonesOf(const HeadlessHost& host) {
  std::ostringstream tones;
  tones.precision(17);
  for (const Pc::Note& note : host.Tones()) tones << note.frequencyHz << "/" << note.durationSeconds << " ";
  return tones.str();
}

// Runs the program to its end or to where the script is spent.
void RunToTheEnd(Pc::JournalHost& journal) {
  try {
    Zifferon::RunProgram();
  } catch (const Hosts::ScriptSpent&) {
  } catch (const Pc::ProgramExit&) {
    if (!journal.EndedByHost()) journal.WriteEnd();
  }
}

Outcome Recorded(unsigned seed) {
  std::mt19937 setup(seed);
  const MouseSetup mouse = std::array{MouseSetup::None, MouseSetup::Mouse, MouseSetup::DriverWithoutMouse}[seed % 3];
  Pc::Machine machine;
  HeadlessHost host(machine, mouse);
  host.wallClock.second = static_cast<double>(setup() % 6000) / 100;  // a hidden number of its own
  host.wallClock.minute = static_cast<int>(setup() % 60);
  Pc::JournalHost journal(machine, &host);
  StringSink sink;
  journal.RecordTo(sink, "v1.5");
  RandomPlayer player(seed, static_cast<int>(setup() % 400) + 1);
  host.SetScriptRefill([&](HeadlessHost& to) { return player.Answer(to); });
  Pc::MachineScope scope(machine);
  RunToTheEnd(journal);
  return Outcome{ScreenOf(machine), ScoresNow(), TonesOf(host), sink.bytes};
}

Outcome PlayedBack(const std::string& bytes) {
  const Pc::JournalReading reading = Pc::ReadJournal(bytes);
  EXPECT_EQ(reading.problem, Pc::JournalProblem::None);
  Pc::Machine machine;
  HeadlessHost host(machine);  // no script: the game waits where the journal ends
  host.wallClock = {2001, 1, 1, 0, 0, 0};  // the journal's, not this
  Pc::JournalHost journal(machine, &host);
  journal.PlayBack(reading.journal, Pc::JournalHost::Pace::AtOnce);
  // Where it goes on live, it goes on in the same journal (an ended one
  // has nothing to add).
  StringSink sink;
  if (!reading.journal.ended) journal.RecordTo(sink, "v1.5");
  Pc::MachineScope scope(machine);
  RunToTheEnd(journal);
  return Outcome{ScreenOf(machine), ScoresNow(), TonesOf(host), bytes + sink.bytes};
}

// A thousand in the release build; the sanitizers' debug build, many times
// slower, plays the first few hundred of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr unsigned Games = 300;
#else
constexpr unsigned Games = 1000;
#endif

TEST(JournalDeterminism, AThousandRandomGamesPlayBackExactly) {
  int quits = 0;
  std::size_t longest = 0;
  for (unsigned seed = 1; seed <= Games; ++seed) {
    const Outcome recorded = Recorded(seed);
    const Outcome playedBack = PlayedBack(recorded.journal);
    ASSERT_EQ(playedBack.screen, recorded.screen) << "game " << seed;
    ASSERT_EQ(playedBack.scores, recorded.scores) << "game " << seed;
    ASSERT_EQ(playedBack.tones, recorded.tones) << "game " << seed;
    // A game that ended was ended in its journal too; one that waits adds
    // nothing to it by being played back.
    ASSERT_EQ(playedBack.journal, recorded.journal) << "game " << seed;
    if (Pc::ReadJournal(recorded.journal).journal.ended) ++quits;
    longest = std::max(longest, recorded.journal.size());
    // ZIFFERON_JOURNAL_SEEDS=folder keeps a few journals as the fuzzer's seeds.
    if (const char* seeds = std::getenv("ZIFFERON_JOURNAL_SEEDS"); seeds != nullptr && seed % 200 == 7) {
      std::ofstream(std::string(seeds) + "/game-" + std::to_string(seed) + ".journal", std::ios::binary)
          << recorded.journal;
    }
  }
  EXPECT_GT(quits, 3) << "the player quits now and then";
  EXPECT_GT(longest, 500u) << "some games go on for rounds";
}

}  // namespace
