// Reading a terminal's bytes into the decoder, for every host that reads a
// terminal.
#pragma once

#include <vector>

#include "hosts/terminal_input/input_decoder.h"

namespace Hosts {

// How long a lone ESC waits for the rest of a sequence where the program
// runs: longer over a network link, whose bytes come late and in bursts.
double EscapeWaitSecondsHere();

// Feeds the decoder what the descriptor holds now, without waiting; a flood
// is taken in parts, so that the screen and the clock keep up. True when
// the terminal is gone (hung up, or at its end).
bool FeedWaitingBytes(int descriptor, InputDecoder& decoder, double nowSeconds,
                      std::vector<InputEvent>& events);

}  // namespace Hosts
