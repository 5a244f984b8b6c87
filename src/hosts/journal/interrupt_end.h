// Ctrl+C ends the game as the player chose: before the interrupt takes its
// course (the terminal given back, the process ended), the journal's end
// record is appended, with the one write a signal handler may make.
#pragma once

#include <string_view>

namespace Hosts {

// Installed over the handler there is (an interrupt the user's shell
// ignores stays ignored); the one before comes back with the Stop.
void WatchInterruptForJournal(int descriptor, std::string_view endRecord);
void StopWatchingInterrupt();

}  // namespace Hosts
