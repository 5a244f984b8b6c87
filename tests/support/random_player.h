// A player of random keys and clicks that reads the screen: the journal's
// tests and bench play the game with it.
#pragma once

#include <random>
#include <string>

#include "hosts/headless/headless_host.h"
#include "pc/scan_codes.h"

namespace Testing {

using Hosts::HeadlessHost;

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

}  // namespace Testing
