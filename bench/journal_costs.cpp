// What the journal costs: its size for a whole evening (four players and
// the computer, ten rounds), the time a resume takes to reach the last
// screen of an evening of 5,000 takes, the time --fast takes to play back
// the determinism test's thousand random games, and what recording adds
// to a take. Goals: resume under 50 ms; the thousand under 5 s; recording
// under 1 % of a take's time.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "app/app.h"
#include "game/game.h"
#include "hosts/headless/headless_host.h"
#include "pc/journal_host.h"
#include "support/random_player.h"

namespace {

using Clock = std::chrono::steady_clock;
using Hosts::HeadlessHost;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class StringSink final : public Pc::JournalSink {
 public:
  void Append(std::string_view record) override { bytes += record; }
  std::string bytes;
};

void RunFromStart() {
  Zifferon::RunProgram();
}

// A player of an evening: four names, the computer joining, guesses that
// fit every score so far (as a careful player's do), ten rounds, then the
// scoreboard; the answers typed as a person would, a few seconds apart.
class EveningPlayer {
 public:
  explicit EveningPlayer(int rounds) : roundsLeft(rounds) {}

  bool Answer(HeadlessHost& host) {
    host.Pass(2);
    const auto shows = [&](int row, int column, const std::string& text) {
      return host.Text(row, column, static_cast<int>(text.size())) == text;
    };
    if (host.Cursor().visible && host.Cursor().row >= 18 && host.Cursor().row <= 21 && host.Cursor().column == 42) {
      host.Keys(std::string("Player") + static_cast<char>('1' + names++) + "\r");
    } else if (host.Cursor().visible) {
      Guess(host);
    } else if (shows(25, 61, "Another Round?")) {
      host.Key(--roundsLeft > 0 ? 'y' : 'n');
    } else if (shows(14, 34, "How many players?") && !playersAsked) {
      playersAsked = true;
      host.Key('4');
    } else if (shows(7, 31, "S c o r e b o a r d")) {
      return false;
    } else if (shows(10, 32, "Play the Game") && !started) {
      started = true;
      host.Key('\r');
    } else {
      host.Key('y');  // "Can I play, too?", every "Press any key"
    }
    return true;
  }

 private:
  static std::string Score(const std::string& guess, const std::string& hidden) {
    int present = 0;
    int inPosition = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      present += hidden.find(guess[i]) != std::string::npos;
      inPosition += hidden[i] == guess[i];
    }
    return std::to_string(present) + std::to_string(inPosition);
  }

  void Guess(HeadlessHost& host) {
    const int turn = Zifferon::Game.RoundNumber * 10 + Zifferon::Game.CurrentPlayer;
    if (turn != turnNow) {
      turnNow = turn;
      tried.clear();
    }
    const std::string turnNumber = Zifferon::Game.HiddenNumber;
    std::vector<std::string> fitting;
    for (int n = 0; n < 1000; ++n) {
      const std::string guess = {static_cast<char>('0' + n / 100), static_cast<char>('0' + n / 10 % 10),
                                 static_cast<char>('0' + n % 10)};
      if (guess[0] == guess[1] || guess[0] == guess[2] || guess[1] == guess[2]) continue;
      bool fits = true;
      for (const auto& [before, score] : tried) fits = fits && Score(before, guess) == score;
      if (fits) fitting.push_back(guess);
    }
    // (None fits only where the number is not the one asked for: any guess.)
    if (fitting.empty()) fitting.push_back("123");
    const std::string guess = fitting[std::uniform_int_distribution<std::size_t>(0, fitting.size() - 1)(random)];
    tried.emplace_back(guess, Score(guess, turnNumber));
    host.Keys(guess + "\r");
  }

  int roundsLeft;
  int names = 0;
  bool started = false;
  bool playersAsked = false;
  int turnNow = -1;
  std::vector<std::pair<std::string, std::string>> tried;
  std::mt19937 random{20261221};
};

struct Recorded {
  std::string journal;
  std::string screen;
  double seconds = 0;
  std::uint64_t takes = 0;
};

std::string ScreenOf(const HeadlessHost& host) {
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += host.Row(row);
  return screen;
}

template <typename Player>
Recorded Record(Player& player, Hosts::MouseSetup mouse, bool journal = true) {
  Pc::Machine machine;
  HeadlessHost host(machine, mouse);
  Pc::JournalHost journalHost(machine, &host);
  StringSink sink;
  if (journal) journalHost.RecordTo(sink, "v1.5");
  host.SetScriptRefill([&](HeadlessHost& to) { return player.Answer(to); });
  Pc::MachineScope scope(machine);
  const Clock::time_point start = Clock::now();
  try {
    RunFromStart();
  } catch (const Hosts::ScriptSpent&) {
  } catch (const Pc::ProgramExit&) {
  }
  return Recorded{sink.bytes, ScreenOf(host), SecondsSince(start), journalHost.Takes()};
}

// A resume as the program makes it: the journal read, rehearsed, then
// played back on the machine that goes on live.
double Resume(const std::string& bytes, const std::string& screen) {
  const Clock::time_point start = Clock::now();
  const Pc::JournalReading reading = Pc::ReadJournal(bytes);
  const Pc::Rehearsal rehearsal = Pc::Rehearse(reading.journal, RunFromStart, 10);
  Pc::Machine machine;
  HeadlessHost host(machine);
  Pc::JournalHost journalHost(machine, &host);
  journalHost.PlayBack(reading.journal, Pc::JournalHost::Pace::AtOnce);
  Pc::MachineScope scope(machine);
  try {
    RunFromStart();
  } catch (const Hosts::ScriptSpent&) {
  }
  const double seconds = SecondsSince(start);
  if (!rehearsal.fits || ScreenOf(host) != screen) std::printf("  the resumed screen differs!\n");
  return seconds;
}

int TakeRecords(const std::string& bytes) { return static_cast<int>(Pc::ReadJournal(bytes).journal.takes.size()); }

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("The journal\n");
  EveningPlayer evening(10);
  const Recorded night = Record(evening, Hosts::MouseSetup::None);
  std::printf("  an evening (4 players and the computer, 10 rounds): %zu bytes, %d take records\n",
              night.journal.size(), TakeRecords(night.journal));

  // An evening of 5,000 takes: rounds until the journal holds that many.
  int rounds = 10;
  Recorded longNight = night;
  while (TakeRecords(longNight.journal) < 5000) {
    rounds += 10;
    EveningPlayer longer(rounds);
    longNight = Record(longer, Hosts::MouseSetup::None);
  }
  std::vector<double> resumes;
  for (int i = 0; i < 9; ++i) resumes.push_back(Resume(longNight.journal, longNight.screen));
  std::sort(resumes.begin(), resumes.end());
  std::printf("  resume of %d takes (%d rounds, %zu bytes) to its last screen: %.1f ms (median of 9; goal < 50 ms)\n",
              TakeRecords(longNight.journal), rounds, longNight.journal.size(), resumes[4] * 1000);

  // The determinism test's thousand games, recorded, then all played back.
  std::vector<std::string> journals;
  double recordSeconds = 0;
  double plainSeconds = 0;
  std::uint64_t takes = 0;
  for (unsigned seed = 1; seed <= 1000; ++seed) {
    std::mt19937 setup(seed);
    const auto mouse = std::array{Hosts::MouseSetup::None, Hosts::MouseSetup::Mouse,
                                  Hosts::MouseSetup::DriverWithoutMouse}[seed % 3];
    const int answers = static_cast<int>(setup() % 400) + 1;
    Testing::RandomPlayer player(seed, answers);
    const Recorded game = Record(player, mouse);
    Testing::RandomPlayer same(seed, answers);
    plainSeconds += Record(same, mouse, false).seconds;
    recordSeconds += game.seconds;
    takes += game.takes;
    journals.push_back(game.journal);
  }
  const Clock::time_point start = Clock::now();
  int fitted = 0;
  for (const std::string& journal : journals) {
    fitted += Pc::Rehearse(Pc::ReadJournal(journal).journal, RunFromStart, 10).fits;
  }
  std::printf("  --fast replay of the 1,000 random games: %.2f s (%d played through; goal < 5 s)\n",
              SecondsSince(start), fitted);
  std::printf("  the 1,000 games played with the journal written: %.3f s, without: %.3f s: %.2f us a take"
              " (%llu takes)\n",
              recordSeconds, plainSeconds, (recordSeconds - plainSeconds) / static_cast<double>(takes) * 1e6,
              static_cast<unsigned long long>(takes));
  // Each record's append to the file, as the program makes it: one write.
  char path[] = "/tmp/zifferon-journal-bench-XXXXXX";
  const int file = mkstemp(path);
  if (file >= 0) {
    const Pc::JournalReading reading = Pc::ReadJournal(night.journal);
    Pc::JournalWriter writer;
    std::vector<std::string> records;
    for (const Pc::JournalTake& take : reading.journal.takes) records.push_back(writer.Take(take));
    const Clock::time_point writing = Clock::now();
    for (const std::string& record : records) {
      if (write(file, record.data(), record.size()) < 0) break;
    }
    std::printf("  a take record appended to the journal's file: %.2f us\n",
                SecondsSince(writing) / static_cast<double>(records.size()) * 1e6);
    close(file);
    unlink(path);
  }
  return 0;
}
