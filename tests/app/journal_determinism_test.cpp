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
#include "pc/scan_codes.h"

namespace {

using Hosts::HeadlessHost;
using Hosts::MouseSetup;

class StringSink final : public Pc::JournalSink {
 public:
  void Append(std::string_view record) override { bytes += record; }
  std::string bytes;
};

// Reads the screen and answers as a careless player would: every menu
// item, every question answered either way (with a key or a click on its
// y or n), names and guesses, some of them no guess at all, and keys and
// clicks that mean nothing in between. Stops after its number of answers,
// wherever the game then waits.
class RandomPlayer {
 public:
  RandomPlayer(unsigned seed, int answers) : random(seed), answersLeft(answers) {}

  bool Answer(HeadlessHost& host) {
    if (answersLeft-- <= 0) return false;
    if (Chance(0.15)) Noise(host);
    Respond(host);
    return true;
  }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

  static bool Shows(const HeadlessHost& host, int row, int column, const std::string& text) {
    return host.Text(row, column, static_cast<int>(text.size())) == text;
  }

  // y or n, typed or clicked where the prompt shows "y/n".
  void YesOrNo(HeadlessHost& host, double yes, int row, int yColumn) {
    const bool answer = Chance(yes);
    if (Chance(0.3)) {
      host.Click(row, answer ? yColumn : yColumn + 2);
    } else {
      host.Key(answer ? (Chance(0.5) ? 'y' : 'Y') : 'n');
    }
  }

  void Noise(HeadlessHost& host) {
    switch (Pick(0, 3)) {
      case 0: host.Key(static_cast<char>(Pick(1, 255))); break;
      case 1: host.ExtendedKey(static_cast<std::uint8_t>(Pick(1, 255))); break;
      case 2: host.Click(Pick(1, 25), Pick(1, 80)); break;
      default: host.MoveTo(Pick(1, 25), Pick(1, 80)); break;
    }
  }

  void Respond(HeadlessHost& host) {
    const Pc::CursorState& cursor = host.Cursor();
    if (cursor.visible) {
      const bool name = cursor.column >= 42 && cursor.column <= 49 && cursor.row >= 18 && cursor.row <= 21;
      std::string text;
      for (int n = name ? Pick(0, 9) : (Chance(0.9) ? 3 : Pick(0, 4)); n > 0; --n)
        text += name ? static_cast<char>(Pick(32, 126)) : static_cast<char>('0' + Pick(0, 9));
      if (Chance(0.1)) text += "\b";
      host.Keys(text + "\r");
    } else if (Shows(host, 25, 61, "Another Round?")) {
      YesOrNo(host, 0.4, 25, 76);
    } else if (Shows(host, 17, 32, "Are you sure?")) {
      YesOrNo(host, 0.3, 17, 47);
    } else if (Shows(host, 21, 42, "Same hidden number")) {
      YesOrNo(host, 0.5, 21, 76);
    } else if (Shows(host, 4, 4, " Mouse support is active!")) {
      host.Key(Chance(0.7) ? 'y' : 'n');
    } else if (CanIPlayShown(host)) {
      host.Key(Chance(0.5) ? 'y' : 'n');
    } else if (Shows(host, 14, 34, "How many players?")) {
      host.Key(static_cast<char>('0' + Pick(0, 5)));
    } else if (Shows(host, 10, 32, "Play the Game")) {
      // Play mostly; now and then the instructions or the quit.
      const int wanted = Chance(0.75) ? 1 : Pick(2, 3);
      int selected = 1;
      for (int item = 2, row = 12; item <= 3; ++item, row = 16)
        if (host.At(row, 32).Background() == 7) selected = item;
      if (Chance(0.2)) {
        host.Click(wanted == 1 ? 10 : wanted == 2 ? 12 : 16, 35);
      } else if (selected == wanted) {
        host.Key('\r');
      } else {
        host.ExtendedKey(Chance(0.5) ? Pc::ScanCode::Down : Pc::ScanCode::Up);
      }
    } else if (Chance(0.5)) {
      host.Key(static_cast<char>(Pick(1, 255)));  // "Can I play, too?" and every "Press any key"
    } else {
      YesOrNo(host, 0.5, 25, 40);
    }
  }

  static bool CanIPlayShown(const HeadlessHost& host) {
    for (int row = 19; row <= 23; ++row)
      if (Shows(host, row, 44, "Can I play, too?")) return true;
    return false;
  }

  std::mt19937 random;
  int answersLeft;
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
  scores << Zifferon::GameNumber << " " << Zifferon::RoundNumber << " " << Zifferon::NumPlayers << " "
         << Zifferon::ComputerTotal << " " << Zifferon::HiddenNumber << " " << Zifferon::AttemptNumber << ":";
  for (const int total : Zifferon::PlayerTotals) scores << " " << total;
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
  Zifferon::ResetProgramState();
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

TEST(JournalDeterminism, AThousandRandomGamesPlayBackExactly) {
  constexpr unsigned Games = 1000;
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
  EXPECT_GT(quits, 10) << "the player quits now and then";
  EXPECT_GT(longest, 500u) << "some games go on for rounds";
}

}  // namespace
