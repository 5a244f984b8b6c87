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
extern int GameNumber;                        // games started since the program started
extern int NumPlayers;                        // human players, 1-4
extern std::vector<std::string> PlayerNames;  // 1..NumPlayers while a game is on
extern bool ComputerPlays;                    // "Me!" plays after the humans
extern bool SameNumber;                       // "Me!" deduces the single player's number
extern int RoundNumber;                       // from 1
extern std::vector<int> PlayerTotals;         // attempts summed over the game, 1..NumPlayers
extern int ComputerTotal;                     // the computer's attempts summed over the game
extern std::string HiddenNumber;              // three different digits; may begin with 0
extern std::string GuessText;                 // the guess handed to ScoreGuess
extern GuessCounts GuessScore;                // the counts of the last ScoreGuess
extern int CurrentPlayer;                     // the human player whose turn it is
extern int AttemptNumber;                     // attempts made in the current turn
extern int AttemptRow;                        // screen row of the current attempt
extern int TurnColumn;                        // base column of the current player's column
extern std::string ResultText;                // "Very good!" or "Oh, well..."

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

void ResetGameState();

}  // namespace Zifferon
