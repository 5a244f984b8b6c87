// The BIOS keyboard: the type-ahead buffer of (character, scan code) pairs
// and the shift-flag byte whose lock toggles the game writes.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace Pc {

// One keystroke as the BIOS stores it. Extended keys (cursor keys, Ins, Del,
// function keys, Alt combinations) have character 0 and are told apart by
// their scan code.
struct BiosKey {
  std::uint8_t character = 0;
  std::uint8_t scanCode = 0;
  bool operator==(const BiosKey&) const = default;
};

// Bits of the shift-flag byte (0040:0017) that the game writes.
namespace ToggleBits {
constexpr std::uint8_t ScrollLock = 0x10;
constexpr std::uint8_t NumLock = 0x20;
constexpr std::uint8_t CapsLock = 0x40;
constexpr std::uint8_t Insert = 0x80;
}  // namespace ToggleBits

// The keys whose press the BIOS's keyboard handler counts in the shift-flag
// byte, each turning its toggle round.
enum class ToggleKey { ScrollLock, NumLock, CapsLock, Insert };

class Keyboard {
 public:
  // The BIOS buffer holds 15 keys; a key typed into a full buffer is lost.
  static constexpr int Capacity = 15;

  // Called by hosts. Returns false when the buffer was full.
  bool Push(BiosKey key);

  // INT 16h, AH=1: is a key waiting?
  bool KeyWaiting() const { return !buffer.empty(); }
  // INT 16h, AH=0 without the wait: takes the oldest key, if any.
  std::optional<BiosKey> Take();
  // Head pointer set to the tail pointer: everything typed ahead is gone.
  void DiscardTypeAhead() { buffer.clear(); }

  std::uint8_t ShiftFlags() const { return shiftFlags; }
  void WriteShiftFlags(std::uint8_t flags) { shiftFlags = flags; }
  bool NumLockOn() const { return (shiftFlags & ToggleBits::NumLock) != 0; }
  bool CapsLockOn() const { return (shiftFlags & ToggleBits::CapsLock) != 0; }
  // INT 09h on a toggle key's press: its bit of the shift-flag byte turns
  // round, the others stay. A host whose keyboard is the PC's own calls it
  // for a tap of Num Lock, Caps Lock or Scroll Lock, and for Ins as well as
  // pushing the keystroke Ins types.
  void PressToggleKey(ToggleKey key);

 private:
  std::deque<BiosKey> buffer;
  std::uint8_t shiftFlags = 0;
};

}  // namespace Pc
