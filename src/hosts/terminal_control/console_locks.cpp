/*
 * Keeps two copies of the console's lock flags, the ones found at opening and the ones last set,
 * so that either can be written back. Until OpenConsoleLocks succeeds, setting, restoring and
 * reapplying do nothing. The state is held in atomics, since signal handlers reach the last two
 * through TerminalRestore.
 */
#include "hosts/terminal_control/console_locks.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>

#include "pc/keyboard.h"

#ifdef __linux__
#include <linux/kd.h>
#endif

namespace Hosts {

namespace {

// The console keyboard's own toggles, through the terminal on standard input.
bool ReadKeyboardLocks(unsigned char& flags) {
#ifdef KDGKBLED
  return ioctl(STDIN_FILENO, KDGKBLED, &flags) == 0;
#else
  (void)flags;
  return false;
#endif
}

void WriteKeyboardLocks(unsigned char flags) noexcept {
#ifdef KDSKBLED
  ioctl(STDIN_FILENO, KDSKBLED, static_cast<unsigned long>(flags));
#else
  (void)flags;
#endif
}

std::atomic<ConsoleLocksReader> reader{ReadKeyboardLocks};
std::atomic<ConsoleLocksWriter> writer{WriteKeyboardLocks};
std::atomic<bool> available{false};
std::atomic<bool> changed{false};
std::atomic<unsigned char> originalFlags{0};
std::atomic<unsigned char> gameFlags{0};

void Apply(unsigned char flags) noexcept { writer.load()(flags); }

}  // namespace

void UseConsoleLocksAccess(ConsoleLocksReader read, ConsoleLocksWriter write) {
  // Cleared before the swap, so that a signal in between writes nothing.
  available = false;
  changed = false;
  reader = read != nullptr ? read : ReadKeyboardLocks;
  writer = write != nullptr ? write : WriteKeyboardLocks;
}

bool OpenConsoleLocks() {
  unsigned char flags = 0;
  if (!reader.load()(flags)) return false;
  originalFlags = flags;
  gameFlags = flags;
  changed = false;
  // Set last: a handler that sees it true finds both flag bytes filled in.
  available = true;
  return true;
}

void SetConsoleLocks(std::uint8_t shiftFlags) {
  if (!available) return;
  // The low three bits are the locks (Scroll 1, Num 2, Caps 4); the bits
  // above them, the console's defaults, stay as found.
  unsigned char flags = static_cast<unsigned char>(originalFlags & ~0x07);
  // With 0x22 found and only CapsLock asked for, 0x20 is kept and 0x04 added: 0x24 is written.
  if (shiftFlags & Pc::ToggleBits::ScrollLock) flags |= 0x01;
  if (shiftFlags & Pc::ToggleBits::NumLock) flags |= 0x02;
  if (shiftFlags & Pc::ToggleBits::CapsLock) flags |= 0x04;
  // Recorded before the write: a signal just after the first Apply would otherwise find changed
  // false and leave the toggles altered.
  gameFlags = flags;
  changed = true;
  Apply(flags);
}

void RestoreConsoleLocks() noexcept {
  if (available && changed) Apply(originalFlags);
}

void ReapplyConsoleLocks() noexcept {
  if (available && changed) Apply(gameFlags);
}

}  // namespace Hosts
