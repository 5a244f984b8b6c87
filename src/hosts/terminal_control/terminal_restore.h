// Putting the terminal back as it was found, on every way out: a normal
// quit, an exception, a signal, a crash. The bytes are worked out in advance
// so that signal handlers can send them; everything here that a handler
// calls is async-signal-safe.
#pragma once

#include <termios.h>

#include <string_view>

namespace Hosts::TerminalRestore {

// Before ncurses starts: the modes to go back to and the bytes that leave
// the program's modes (mouse reporting, cursor style, keypad, alternate
// screen). Arming again replaces both.
void Arm(const termios& original, std::string_view leaveBytes);
// Once the program's modes are set: what a return from a stop puts back.
void SetReentry(const termios& programModes, std::string_view enterBytes);

// Sends the leave bytes and the original modes, for good: the program is
// ending. Runs once; a second call does nothing. A terminal that takes no
// output holds it for about a second at most, then the bytes are dropped.
void Restore() noexcept;
// The same before a stop (Ctrl+Z), which Reenter undoes.
void Suspend() noexcept;
// On every continue, after a stop of the program's own or one from outside
// (SIGSTOP), whose shell may have changed the modes meanwhile: the
// program's modes and enter bytes again. Nothing once the terminal has
// been given back for good.
void Reenter() noexcept;
// After a stop that did not happen (discarded, or no continue came):
// Reenter, unless a continue has already done it. Returns whether it did.
bool ResumeIfStillSuspended() noexcept;
// Only the original terminal modes, for a way out that ncurses has already
// cleaned up after (endwin); counts as the one restore.
void RestoreModesOnly() noexcept;

// The program is giving the terminal back: a continue from now on puts
// nothing of the program's on it again.
void EndReentry() noexcept;

// Nothing more to restore (the terminal is the user's again).
void Disarm() noexcept;

// Writes bytes to the terminal, retrying on interruption; async-signal-safe.
void WriteToTerminal(std::string_view bytes) noexcept;

}  // namespace Hosts::TerminalRestore
