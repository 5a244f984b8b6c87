#include <cmath>
#include <string>
#include <string_view>

#include "game/game.h"
#include "screen/console.h"

namespace Zifferon {

int RandomInt(int lo, int hi) {
  return static_cast<int>(std::floor(Random() * (hi - lo + 1))) + lo;
}

void MakeHiddenNumber() {
  Game.HiddenNumber.clear();
  while (Game.HiddenNumber.size() < 3) {
    const char digit = static_cast<char>(RandomInt('0', '9'));
    // A digit already drawn is drawn again for the same position.
    if (Game.HiddenNumber.find(digit) == std::string::npos) Game.HiddenNumber += digit;
  }
}

GuessCounts CompareNumbers(std::string_view guess, std::string_view number) {
  GuessCounts counts;
  for (std::size_t i = 0; i < 3 && i < guess.size(); ++i) {
    // Each position counts by itself: a repeated digit counts once per
    // occurrence in the guess.
    if (number.find(guess[i]) != std::string_view::npos) ++counts.digitsPresent;
    if (i < number.size() && number[i] == guess[i]) ++counts.inPosition;
  }
  return counts;
}

void ScoreGuess(std::string_view guess) { Game.GuessScore = CompareNumbers(guess, Game.HiddenNumber); }

}  // namespace Zifferon
