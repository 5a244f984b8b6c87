// What the game-play tests share: a game's state as the set-up leaves it,
// the hidden numbers a seed will draw, guesses that miss, and the screen as
// plain text.
#pragma once

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"

namespace GamePlay {

// The state SetUpGame leaves for the given names (index 0 unused), with the
// header's labels set and the candidate list allocated as at start-up.
void StartGame(const std::vector<std::string>& names, bool computerPlays, int gameNumber = 1);

// Seeds the generator and returns the hidden numbers its next draws make;
// the generator is seeded again, so the game draws the same ones.
std::vector<std::string> SeedAndForesee(double seed, int count);

// The n-th (from 0) of sixteen different numbers that are not hidden.
std::string WrongGuess(const std::string& hidden, int n);
// Keys for the given number of missing guesses, then the hidden number.
std::string SolveAtAttempt(const std::string& hidden, int attempt);
// Keys for fifteen missing guesses.
std::string MissFifteenTimes(const std::string& hidden);

int TonesOf(const Hosts::HeadlessHost& host, double frequencyHz);

// A row of the screen with the frame characters drawn in ASCII: corners +,
// joints *, double lines = and |, the half block ^. Trailing blanks dropped.
std::string PictureRow(const Hosts::HeadlessHost& host, int row);
// A row of foreground colours as hex digits; blank cells are blanks.
std::string ColourRow(const Hosts::HeadlessHost& host, int row);

}  // namespace GamePlay
