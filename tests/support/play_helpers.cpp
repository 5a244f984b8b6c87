/*
 * Prepares games for the game-play tests, scripts their keys and reads back what the host
 * recorded. SeedAndForesee tells a test the hidden numbers in advance; the key builders turn one
 * into guesses, each ended by Enter, and the row readers turn screen cells into text that can be
 * compared.
 */
#include "support/play_helpers.h"

#include <string>
#include <vector>

#include "computer/computer.h"
#include "game/game.h"
#include "screen/console.h"
#include "screen/furniture.h"

namespace GamePlay {

using namespace Zifferon;

void StartGame(const std::vector<std::string>& names, bool computerPlays, int gameNumber) {
  Screen.VersionLabel = "v1.5";
  Screen.DateLabel = "06-15-91";
  Game.GameNumber = gameNumber;
  AllocateCandidates();
  // Index 0 is no player, so three entries make two players.
  Game.NumPlayers = static_cast<int>(names.size()) - 1;
  Game.PlayerNames = names;
  Game.PlayerTotals.assign(names.size(), 0);
  Game.ComputerPlays = computerPlays;
  if (computerPlays) Game.ComputerTotal = 0;
  Game.RoundNumber = 1;
}

std::vector<std::string> SeedAndForesee(double seed, int count) {
  Randomize(seed);
  std::vector<std::string> numbers;
  for (int i = 0; i < count; ++i) {
    // Draws with the game's own routine, so the foreseen numbers match what the game makes after
    // the same seed. The last one is then cleared from the game's state.
    MakeHiddenNumber();
    numbers.push_back(Game.HiddenNumber);
  }
  Game.HiddenNumber.clear();
  Randomize(seed);
  return numbers;
}

std::string WrongGuess(const std::string& hidden, int n) {
  static const char* const numbers[] = {"123", "456", "789", "147", "258", "369", "159", "357", "102",
                                        "203", "304", "405", "506", "607", "708", "809", "910"};
  int found = -1;
  for (const char* number : numbers) {
    // The hidden number is passed over without being counted: with 456 hidden, n = 1 gives 789.
    // Seventeen entries thus leave at least sixteen wrong guesses, and an n past the end gives an
    // empty string.
    if (number != hidden) ++found;
    if (found == n) return number;
  }
  return "";
}

std::string SolveAtAttempt(const std::string& hidden, int attempt) {
  std::string keys;
  // Attempt 3 gives two misses and then the hidden number; attempt 1 gives the hidden number
  // alone.
  for (int n = 0; n < attempt - 1; ++n) keys += WrongGuess(hidden, n) + "\r";
  return keys + hidden + "\r";
}

std::string MissFifteenTimes(const std::string& hidden) {
  std::string keys;
  for (int n = 0; n < 15; ++n) keys += WrongGuess(hidden, n) + "\r";
  return keys;
}

int TonesOf(const Hosts::HeadlessHost& host, double frequencyHz) {
  int count = 0;
  for (const Pc::Note& note : host.Tones()) count += note.frequencyHz == frequencyHz ? 1 : 0;
  return count;
}

std::string PictureRow(const Hosts::HeadlessHost& host, int row) {
  std::string picture;
  for (int column = 1; column <= 80; ++column) {
    const unsigned char c = host.At(row, column).character;
    switch (c) {
      case 201: case 187: case 200: case 188: picture += '+'; break;
      case 204: case 185: case 203: case 202: picture += '*'; break;
      case 205: picture += '='; break;
      case 186: picture += '|'; break;
      case 223: picture += '^'; break;
      default: picture += c >= 32 && c < 127 ? static_cast<char>(c) : '?'; break;
    }
  }
  // In an all-blank row nothing is found, and npos + 1 wraps to 0, which gives an empty string.
  return picture.substr(0, picture.find_last_not_of(' ') + 1);
}

std::string ColourRow(const Hosts::HeadlessHost& host, int row) {
  std::string colours;
  for (int column = 1; column <= 80; ++column) {
    const Pc::Cell cell = host.At(row, column);
    colours += cell.character == ' ' ? ' ' : "0123456789ABCDEF"[cell.Foreground()];
  }
  return colours.substr(0, colours.find_last_not_of(' ') + 1);
}

}  // namespace GamePlay
