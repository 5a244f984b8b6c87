// The lock toggles (Caps, Num, Scroll Lock) of a Linux virtual console's
// keyboard, which the game may set as a PC program writes its shift-flag
// byte. Terminal emulators have no such thing; there all of this does
// nothing.
#pragma once

#include <cstdint>

namespace Hosts {

// Reads the console's toggles, to be put back at the end. False when the
// terminal is not a virtual console.
bool OpenConsoleLocks();
// Sets the console's toggles from the PC shift-flag byte.
void SetConsoleLocks(std::uint8_t shiftFlags);

// Async-signal-safe: the toggles as found, and the game's again after a stop.
void RestoreConsoleLocks() noexcept;
void ReapplyConsoleLocks() noexcept;

// Where the toggles are read and written: the console's keyboard, unless
// another is given (a test's, which keeps the bytes written); nullptr puts
// the keyboard back. The toggles are then to be opened again.
using ConsoleLocksReader = bool (*)(unsigned char& flags);
using ConsoleLocksWriter = void (*)(unsigned char flags) noexcept;
void UseConsoleLocksAccess(ConsoleLocksReader read, ConsoleLocksWriter write);

}  // namespace Hosts
