// Thousands of whole games through the headless host, played by a player
// that reads the screen, answers, and now and then hits random keys and
// clicks in between: the game must keep going, and keep no memory from one
// game to the next.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "app/app.h"
#include "computer/computer.h"
#include "game/game.h"
#include "pc/scan_codes.h"
#include "support/game_test.h"

namespace {

using Hosts::HeadlessHost;
using Hosts::MouseSetup;
using Testing::Ended;

#if defined(__SANITIZE_ADDRESS__)
constexpr int SoakGames = 5000;
#else
constexpr int SoakGames = 10000;
#endif

class Autoplayer {
 public:
  explicit Autoplayer(unsigned seed) : random(seed) {}

  int gamesFinished = 0;
  int answers = 0;
  // What the scoreboards showed that cannot be: a game number not above the
  // one before it in the run, fewer rounds than the game's turns showed.
  int wrongGameNumbers = 0;
  int wrongRoundCounts = 0;

  // The program starts again: its games are counted from one.
  void NewRun() {
    lastGameNumber = 0;
    highestRound = 0;
    atScoreboard = false;
  }

  bool Answer(HeadlessHost& host) {
    ++answers;
    if (Chance(0.25)) Noise(host);
    Respond(host);
    return true;
  }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
  char YesOrNo(double yes) { return Chance(yes) ? (Chance(0.5) ? 'y' : 'Y') : (Chance(0.5) ? 'n' : 'N'); }

  static bool Shows(const HeadlessHost& host, int row, int column, const std::string& text) {
    return host.Text(row, column, static_cast<int>(text.size())) == text;
  }

  // Keys and clicks that mostly mean nothing where they land.
  void Noise(HeadlessHost& host) {
    for (int n = Pick(1, 3); n > 0; --n) {
      switch (Pick(0, 3)) {
        case 0:
          host.Key(static_cast<char>(Pick(0, 255)));
          break;
        case 1:
          host.ExtendedKey(static_cast<std::uint8_t>(Pick(0, 255)));
          break;
        case 2:
          host.Click(Pick(1, 25), Pick(1, 80));
          break;
        default:
          host.MoveTo(Pick(-3, 30), Pick(-3, 90));
          break;
      }
    }
  }

  void Respond(HeadlessHost& host) {
    const bool wasAtScoreboard = atScoreboard;
    atScoreboard = false;
    const Pc::CursorState& cursor = host.Cursor();
    if (cursor.visible) {  // a text field: a name or a guess
      const bool name = cursor.column >= 42 && cursor.column <= 49 && cursor.row >= 18 && cursor.row <= 21;
      // Names are asked for at the start of each game.
      highestRound = name ? 0 : std::max(highestRound, NumberAt(host, 25, 20));
      std::string text;
      for (int n = name ? Pick(1, 9) : 3; n > 0; --n)
        text += name ? static_cast<char>(Pick(32, 126)) : static_cast<char>('0' + Pick(0, 9));
      host.Keys(text + "\r");
    } else if (Shows(host, 25, 61, "Another Round?")) {
      host.Key(YesOrNo(0.3));
    } else if (Shows(host, 7, 31, "S c o r e b o a r d")) {
      // Noise may keep it up for another answer: one game all the same.
      // Noise may also take a scoreboard away before the player sees it,
      // so the numbers are checked against what was seen, not counted.
      if (!wasAtScoreboard) {
        ++gamesFinished;
        const int game = NumberAt(host, 19, 25);
        if (game <= lastGameNumber) ++wrongGameNumbers;
        lastGameNumber = game;
        if (NumberAt(host, 19, 75) < std::max(1, highestRound)) ++wrongRoundCounts;
        highestRound = 0;
      }
      atScoreboard = true;
      if (Chance(0.5)) {
        host.Key(static_cast<char>(Pick(1, 255)));
      } else {
        host.Click(25, 40);
      }
    } else if (Shows(host, 17, 32, "Are you sure?")) {
      host.Key(YesOrNo(0.05));
    } else if (Shows(host, 21, 42, "Same hidden number")) {
      host.Key(YesOrNo(0.5));
    } else if (CanIPlayShown(host)) {
      host.Key(YesOrNo(0.5));
    } else if (Shows(host, 14, 34, "How many players?")) {
      highestRound = 0;
      host.Key(static_cast<char>('0' + Pick(0, 5)));
    } else if (Shows(host, 25, 64, "Press any key...") || Shows(host, 25, 2, "Press any key")) {
      host.ExtendedKey(static_cast<std::uint8_t>(Pick(Pc::ScanCode::F1, Pc::ScanCode::F10)));
    } else if (Shows(host, 4, 4, " Mouse support is active!")) {
      host.Key(YesOrNo(0.5));
    } else if (Shows(host, 10, 32, "Play the Game")) {
      if (host.At(10, 32).Background() == 7) {
        host.Key('\r');
      } else {
        host.ExtendedKey(Pc::ScanCode::Down);
      }
    } else {
      host.Key(static_cast<char>(Pick(0, 255)));
    }
  }

  // The number printed from column on.
  static int NumberAt(const HeadlessHost& host, int row, int column) {
    return std::atoi(host.Text(row, column, 6).c_str());
  }

  static bool CanIPlayShown(const HeadlessHost& host) {
    for (int row = 19; row <= 23; ++row)
      if (Shows(host, row, 44, "Can I play, too?")) return true;
    return false;
  }

  std::mt19937 random;
  int lastGameNumber = 0;
  int highestRound = 0;
  bool atScoreboard = false;
};

class SoakTest : public Testing::GameTest {};

TEST_F(SoakTest, ThousandsOfGamesWithNoiseBetweenTheAnswers) {
  Autoplayer player(20261220);
  std::size_t heapAfterWarmUp = 0;
  int runs = 0;
  while (player.gamesFinished < SoakGames) {
    Restart(runs % 3 == 0 ? MouseSetup::Mouse : MouseSetup::None);
    player.NewRun();
    ++runs;
    Host().SetScriptRefill([&](HeadlessHost& to) {
      if (player.gamesFinished >= SoakGames) return false;
      to.ForgetTones();  // the host's own record, not the game's memory
      if (heapAfterWarmUp == 0 && player.gamesFinished == 200) heapAfterWarmUp = mallinfo2().uordblks;
      return player.Answer(to);
    });
    const Ended ended = RunProgram();
    ASSERT_NE(ended, Ended::Returned);
    if (ended == Ended::ProgramExit) {
      ASSERT_EQ(ExitStatus(), 0);
    }
    ASSERT_LT(player.answers, 400 * (player.gamesFinished + 10)) << "the games make no progress";
  }
  EXPECT_EQ(player.wrongGameNumbers, 0);
  EXPECT_EQ(player.wrongRoundCounts, 0);
  // Every game gives back its per-game arrays; the candidate list stays.
  const std::size_t heapAtEnd = mallinfo2().uordblks;
  if (heapAfterWarmUp != 0) {
    EXPECT_LT(heapAtEnd, heapAfterWarmUp + 64 * 1024);
  }
}

}  // namespace
