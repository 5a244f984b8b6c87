// The journal: what the stand-in PC handed the game, take by take, so that
// a game can be played again exactly as it went. The game is deterministic
// given the clock readings it makes (the date and time it reads at start-up
// seed the random generator and label the header), whether a mouse driver
// answered, and the keys and mouse states each take handed over; the
// journal holds those and nothing else. The processor's pace and the
// speaker's timing change no state of the game.
//
// The bytes, version 1 (docs/journal.md tells them in full):
//   file   = magic record*            magic = "ZIFFJRNL"
//   record = size:u8 body[size] check:u16le
//            check: CRC-16/CCITT-FALSE of the size byte and the body
//   body   = 'S' format:u8 mouse:u8 versionLength:u8 version  (first, once)
//          | 'C' year:u16le month:u8 day:u8 hour:u8 minute:u8 second:f64le
//          | 'T' takeDelta:varint delay:varint event+   (delay in 1/100 s)
//          | 'E'                                               (last)
//   event  = 'K' character:u8 scanCode:u8        (a keystroke, in order)
//          | 'M' x:u16le y:u16le buttons:u8      (the mouse driver after it)
//          | 'F' shiftFlags:u8                   (the lock keys pressed)
// A record is written whole with one append, so a process ended at any
// moment leaves whole records and at most one torn one at the end.
// Reading and writing here touch no file: the host side keeps the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/clock.h"
#include "pc/keyboard.h"

namespace Pc {

inline constexpr std::string_view JournalMagic = "ZIFFJRNL";
inline constexpr int JournalFormatVersion = 1;
// What a reader takes at most; a journal of a whole evening is some KB.
inline constexpr std::size_t MaxJournalBytes = 4 * 1024 * 1024;
inline constexpr int MaxEventsPerTake = 64;
inline constexpr int MaxClockReadings = 16;
// Takes that handed nothing over are not written: a take record says how
// many takes after the one before it it came. A replay runs through at most
// this many takes in all, so no journal can keep one going for ever.
inline constexpr std::uint64_t MaxTakeDelta = 65535;
inline constexpr std::uint64_t MaxTakesInAll = std::uint64_t{1} << 24;
inline constexpr std::uint32_t MaxDelayCentiseconds = 10 * 60 * 100;  // ten minutes

// Whether the mouse driver was there and found a mouse, as the host set it.
enum class JournalMouse : std::uint8_t { None = 0, DriverWithoutMouse = 1, Mouse = 2 };

struct JournalEvent {
  enum class Kind : std::uint8_t { Key, Mouse, ShiftFlags } kind = Kind::Key;
  BiosKey key;
  int x = 0;
  int y = 0;
  int buttons = 0;
  std::uint8_t shiftFlags = 0;
  bool operator==(const JournalEvent&) const = default;

  static JournalEvent Keystroke(BiosKey key) { return {Kind::Key, key, 0, 0, 0, 0}; }
  static JournalEvent MouseAt(int x, int y, int buttons) { return {Kind::Mouse, {}, x, y, buttons, 0}; }
  static JournalEvent Flags(std::uint8_t flags) { return {Kind::ShiftFlags, {}, 0, 0, 0, flags}; }
};

struct JournalTake {
  std::uint64_t number = 0;  // counted from the first take of the run, 1
  std::uint32_t delayCentiseconds = 0;  // since the take written before it
  std::vector<JournalEvent> events;
  bool operator==(const JournalTake&) const = default;
};

struct JournalStart {
  std::string programVersion;
  JournalMouse mouse = JournalMouse::None;
};

struct Journal {
  JournalStart start;
  std::vector<WallClockTime> clockReadings;  // in the order the game read them
  std::vector<JournalTake> takes;  // in the order they came
  bool ended = false;  // the player ended the game (a quit, Ctrl+C)
};

enum class JournalProblem {
  None,
  Foreign,  // no journal: another kind of file
  OtherVersion,  // a journal of a format this program does not read
  Corrupt,  // a record broken inside, or one that cannot be
  TooLarge,
};

struct JournalReading {
  JournalProblem problem = JournalProblem::None;
  Journal journal;  // as far as it is whole
  // Bytes of whole records from the start; less than the input when the
  // last record is torn (written only in part).
  std::size_t wholeBytes = 0;
  bool torn = false;
  int formatVersion = 0;  // as the file says, where it says
};

// Reads a journal, never trusting a size or a count it holds.
JournalReading ReadJournal(std::span<const std::uint8_t> bytes);
JournalReading ReadJournal(std::string_view bytes);
// One line for the player: why a journal cannot be played.
std::string DescribeProblem(const JournalReading& reading);

// Each call gives the bytes to append for one record.
class JournalWriter {
 public:
  // The magic and the start record.
  std::string Begin(const JournalStart& start);
  std::string ClockReading(const WallClockTime& time);
  // The take's number must be above the last one written.
  std::string Take(const JournalTake& take);
  std::string End();

  // Goes on after a journal read back: its last take's number.
  void ContinueAfter(std::uint64_t takeNumber) { lastTake = takeNumber; }
  std::uint64_t LastTake() const { return lastTake; }

 private:
  std::uint64_t lastTake = 0;
};

std::uint16_t JournalCheck(std::span<const std::uint8_t> bytes);

}  // namespace Pc
