// Game play: the rules, the shared game state, the set-up dialogs and the
// human players' turns.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Zifferon {

// The guesses a player has in one round.
constexpr int MaxAttempts = 15;

// The two counts a guess scores against a number.
struct GuessCounts {
  int digitsPresent = 0;  // guessed characters that occur anywhere in the number
  int inPosition = 0;     // positions holding the same character in both
  bool operator==(const GuessCounts&) const = default;
};

// The state the set-up, the turns, the rounds and the scoreboard hand on.
// The per-game arrays are indexed from 1; element 0 is unused.
struct GameState {
  int GameNumber = 0;                    // games started since the program started
  int NumPlayers = 0;                    // human players, 1-4
  std::vector<std::string> PlayerNames;  // 1..NumPlayers while a game is on
  bool ComputerPlays = false;            // "Me!" plays after the humans
  bool SameNumber = false;               // "Me!" deduces the single player's number
  int RoundNumber = 0;                   // from 1
  std::vector<int> PlayerTotals;         // attempts summed over the game, 1..NumPlayers
  int ComputerTotal = 0;                 // the computer's attempts summed over the game
  std::string HiddenNumber;              // three different digits; may begin with 0
  std::string GuessText;                 // the guess handed to ScoreGuess
  GuessCounts GuessScore;                // the counts of the last ScoreGuess
  int CurrentPlayer = 0;                 // the human player whose turn it is
  int AttemptNumber = 0;                 // attempts made in the current turn
  int AttemptRow = 0;                    // screen row of the current attempt
  int TurnColumn = 0;                    // base column of the current player's column
  std::string ResultText;                // "Very good!" or "Oh, well..."
  bool operator==(const GameState&) const = default;
};
// The game's part of the program's state.
extern GameState& Game;

// A uniform integer from lo to hi inclusive.
int RandomInt(int lo, int hi);

// Draws a new HiddenNumber.
void MakeHiddenNumber();

// The counts a three-character guess scores against a three-character
// number; characters are compared exactly.
GuessCounts CompareNumbers(std::string_view guess, std::string_view number);

// Scores guess against HiddenNumber into GuessScore.
void ScoreGuess(std::string_view guess);

// The value of the number a text begins with: leading blanks, tabs and line
// feeds skipped, then sign, digits, decimal point and an exponent with E or D.
// 0 when the text does not begin with a number.
double NumericValue(std::string_view text);

// A typed guess counts when it is exactly three characters long and its
// numeric value is above 11.
bool GuessAcceptable(std::string_view text);

// Asks for the players, their names and whether the computer plays.
void SetUpGame();

// The first phase of a round: the round screen and every human player's turn.
void PlayHumanTurns();

}  // namespace Zifferon
