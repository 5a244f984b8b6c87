/*
 * Turns the journal's records into bytes and reads them back. On the way out, JournalWriter's
 * methods fill a Body, and Framed puts a size byte before it and a check after it; the result is
 * for the caller to append. On the way in, ReadJournal walks the records from the magic on, proves
 * each one's length and check, and only then hands its fields to ReadStart, ReadClock or ReadTake.
 * Take numbers are stored as distances, so the writer remembers the last number and the reader
 * keeps a running sum. Begin's bytes have to come first, since the reader accepts no other record
 * before a start record.
 */
#include "pc/journal_records.h"

#include <cmath>
#include <cstring>

#include "pc/mouse_driver.h"

namespace Pc {

namespace {

// Shared by both directions: Begin cuts the version to this length, and ReadStart refuses a longer
// one.
constexpr std::size_t MaxVersionLength = 40;

enum Kind : std::uint8_t {
  StartKind = 'S',
  ClockKind = 'C',
  TakeKind = 'T',
  EndKind = 'E',
};
enum EventKind : std::uint8_t { KeyEvent = 'K', MouseEvent = 'M', FlagsEvent = 'F' };

// A record's body as it is built.
class Body {
 public:
  // The kind is the body's first byte and counts in the size, so a body is never empty and an end
  // record has size 1.
  explicit Body(Kind kind) { bytes.push_back(kind); }
  void U8(unsigned value) { bytes.push_back(static_cast<std::uint8_t>(value)); }
  void U16(unsigned value) {
    U8(value & 0xFF);
    U8((value >> 8) & 0xFF);
  }
  void U64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) U8(static_cast<unsigned>((value >> (8 * i)) & 0xFF));
  }
  // Seven bits to a byte, lowest first, with the high bit set on all bytes but the last. 300
  // becomes AC 02: 300 & 7F is 2C, marked as AC, and 300 >> 7 leaves 2. Zero still takes one byte.
  void Varint(std::uint64_t value) {
    while (value >= 0x80) {
      U8(static_cast<unsigned>(value & 0x7F) | 0x80);
      value >>= 7;
    }
    U8(static_cast<unsigned>(value));
  }
  // The length goes into a single byte, so the text must be shorter than 256 characters; Begin
  // sees to that.
  void Text(std::string_view text) {
    U8(static_cast<unsigned>(text.size()));
    for (const char c : text) U8(static_cast<unsigned char>(c));
  }

  // size, body, check
  std::string Framed() const {
    std::vector<std::uint8_t> record;
    record.push_back(static_cast<std::uint8_t>(bytes.size()));
    record.insert(record.end(), bytes.begin(), bytes.end());
    // Taken while the record holds just the size byte and the body, so a damaged size shows up as
    // well. ReadJournal checks the same range.
    const std::uint16_t check = JournalCheck(record);
    record.push_back(static_cast<std::uint8_t>(check & 0xFF));
    record.push_back(static_cast<std::uint8_t>(check >> 8));
    return {record.begin(), record.end()};
  }

 private:
  std::vector<std::uint8_t> bytes;
};

// Reads a record's body; every read is checked against its end.
class Fields {
 public:
  // Only a view: the bytes must outlive it. The Read functions take a Fields by value, so each
  // moves a position of its own.
  explicit Fields(std::span<const std::uint8_t> body) : bytes(body) {}
  bool AtEnd() const { return at == bytes.size(); }
  std::optional<unsigned> U8() {
    if (at >= bytes.size()) return std::nullopt;
    return bytes[at++];
  }
  std::optional<unsigned> U16() {
    // Two statements fix the order, low byte first; inside one expression the calls could run in
    // either order.
    const auto low = U8();
    const auto high = U8();
    if (!low || !high) return std::nullopt;
    return *low | (*high << 8);
  }
  std::optional<std::uint64_t> U64() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
      const auto byte = U8();
      if (!byte) return std::nullopt;
      value |= std::uint64_t{*byte} << (8 * i);
    }
    return value;
  }
  // At most 5 bytes (35 bits): more is no varint this journal writes.
  std::optional<std::uint64_t> Varint() {
    std::uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
      const auto byte = U8();
      if (!byte) return std::nullopt;
      value |= std::uint64_t{*byte & 0x7F} << (7 * i);
      if ((*byte & 0x80) == 0) return value;
    }
    // The fifth byte still announced another one.
    return std::nullopt;
  }

 private:
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

// Returns false for a start record that cannot be used. Only another format sets the problem here;
// for the rest ReadJournal reports Corrupt.
bool ReadStart(Fields fields, JournalReading& reading) {
  const auto format = fields.U8();
  if (!format) return false;
  // Kept before the comparison, so that DescribeProblem can name a format that is refused. The
  // fields after it are not looked at then, as another format may lay them out differently.
  reading.formatVersion = static_cast<int>(*format);
  if (*format != JournalFormatVersion) {
    reading.problem = JournalProblem::OtherVersion;
    return false;
  }
  const auto mouse = fields.U8();
  const auto length = fields.U8();
  // The limit of 2 keeps the cast to JournalMouse below on one of its three values.
  if (!mouse || *mouse > 2 || !length || *length > MaxVersionLength) return false;
  std::string version;
  for (unsigned i = 0; i < *length; ++i) {
    const auto c = fields.U8();
    if (!c || *c < 0x21 || *c > 0x7E) return false;
    version += static_cast<char>(*c);
  }
  if (!fields.AtEnd()) return false;
  reading.journal.start = JournalStart{version, static_cast<JournalMouse>(*mouse)};
  return true;
}

bool ReadClock(Fields fields, Journal& journal) {
  if (journal.clockReadings.size() >= MaxClockReadings) return false;
  const auto year = fields.U16();
  const auto month = fields.U8();
  const auto day = fields.U8();
  const auto hour = fields.U8();
  const auto minute = fields.U8();
  const auto secondBits = fields.U64();
  // A read past the end gives nothing and moves nothing, so all the fields can be read first and
  // tested once. Bytes left over are refused as well.
  if (!year || !month || !day || !hour || !minute || !secondBits || !fields.AtEnd()) return false;
  double second = 0;
  // The bits are copied, not converted, so the second comes back exactly as ClockReading stored
  // it.
  std::memcpy(&second, &*secondBits, sizeof second);
  // The test on the second is written as a negated range because a NaN fails both comparisons and
  // is thus refused. Values from 60 up to 61 pass, which leaves room for a leap second.
  if (*year > 9999 || *month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
      !(second >= 0 && second < 61))
    return false;
  journal.clockReadings.push_back(WallClockTime{static_cast<int>(*year), static_cast<int>(*month),
                                                static_cast<int>(*day), static_cast<int>(*hour),
                                                static_cast<int>(*minute), second});
  return true;
}

// takesInAll is the sum of the deltas so far, kept by ReadJournal between calls. Deltas of 3 and
// then 5 give the takes the numbers 3 and 8.
bool ReadTake(Fields fields, Journal& journal, std::uint64_t& takesInAll) {
  const auto delta = fields.Varint();
  const auto delayCentiseconds = fields.Varint();
  // Only the first take may be take 0: the machine's input before the game
  // took any.
  const bool first = journal.takes.empty();
  if (!delta || *delta > MaxTakeDelta || (*delta == 0 && !first) || !delayCentiseconds ||
      *delayCentiseconds > MaxDelayCentiseconds)
    return false;
  takesInAll += *delta;
  // With each delta limited to MaxTakeDelta and the sum tested every time, the addition cannot
  // overflow.
  if (takesInAll > MaxTakesInAll) return false;
  JournalTake take;
  take.number = takesInAll;
  take.delayCentiseconds = static_cast<std::uint32_t>(*delayCentiseconds);
  while (!fields.AtEnd()) {
    // Tested before each event: the 64th is still taken, a 65th makes the record invalid.
    if (static_cast<int>(take.events.size()) >= MaxEventsPerTake) return false;
    const auto kind = fields.U8();
    // Needs no test for a missing value, as the loop has just found that a byte is left.
    if (*kind == KeyEvent) {
      const auto character = fields.U8();
      const auto scanCode = fields.U8();
      if (!character || !scanCode) return false;
      take.events.push_back(JournalEvent::Keystroke(
          BiosKey{static_cast<std::uint8_t>(*character), static_cast<std::uint8_t>(*scanCode)}));
    } else if (*kind == MouseEvent) {
      const auto x = fields.U16();
      const auto y = fields.U16();
      const auto buttons = fields.U8();
      if (!x || !y || !buttons || *x > MouseDriver::MaxX || *y > MouseDriver::MaxY || *buttons > 7) return false;
      take.events.push_back(
          JournalEvent::MouseAt(static_cast<int>(*x), static_cast<int>(*y), static_cast<int>(*buttons)));
    } else if (*kind == FlagsEvent) {
      const auto flags = fields.U8();
      if (!flags) return false;
      take.events.push_back(JournalEvent::Flags(static_cast<std::uint8_t>(*flags)));
    } else {
      // An unknown kind has no known length, so the events after it could not be found.
      return false;
    }
  }
  if (take.events.empty()) return false;
  // Added only once every event has passed; a refused take leaves no part of itself in the
  // journal.
  journal.takes.push_back(std::move(take));
  return true;
}

}  // namespace

// A bit-by-bit CRC, highest bit first, without a table. Writer and reader both depend on it: a
// change to the start value or the polynomial makes existing journals unreadable.
std::uint16_t JournalCheck(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : bytes) {
    crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
    for (int bit = 0; bit < 8; ++bit) {
      // The bit about to be shifted out decides whether the polynomial is mixed in.
      crc = (crc & 0x8000) != 0 ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
    }
  }
  return crc;
}

JournalReading ReadJournal(std::span<const std::uint8_t> bytes) {
  JournalReading reading;
  if (bytes.size() > MaxJournalBytes) {
    reading.problem = JournalProblem::TooLarge;
    return reading;
  }
  // The length is tested first so that memcmp stays inside the input. An empty file, or one with
  // only part of the magic, counts as foreign.
  if (bytes.size() < JournalMagic.size() ||
      std::memcmp(bytes.data(), JournalMagic.data(), JournalMagic.size()) != 0) {
    reading.problem = JournalProblem::Foreign;
    return reading;
  }
  std::size_t at = JournalMagic.size();
  reading.wholeBytes = at;
  bool started = false;
  std::uint64_t takesInAll = 0;
  while (at < bytes.size()) {
    const std::size_t size = bytes[at];
    // The size byte, the body and two check bytes: an end record, with size 1, takes 4 bytes.
    const std::size_t recordBytes = 1 + size + 2;
    // This test keeps every index below inside the input. A size of 0 stops here too, since a body
    // has at least its kind, which body[0] relies on.
    if (size == 0 || bytes.size() - at < recordBytes) {
      // Written only in part: what stands before it holds.
      reading.torn = true;
      break;
    }
    const std::span<const std::uint8_t> record = bytes.subspan(at, 1 + size);
    const unsigned check = bytes[at + 1 + size] | (bytes[at + 2 + size] << 8);
    if (check != JournalCheck(record)) {
      // The last record, broken as a write that was cut off leaves one;
      // anywhere else the file is broken.
      if (at + recordBytes == bytes.size()) {
        reading.torn = true;
      } else {
        reading.problem = JournalProblem::Corrupt;
      }
      break;
    }
    const std::span<const std::uint8_t> body = record.subspan(1);
    const Fields fields(body.subspan(1));
    bool fits = false;
    if (!started) {
      // The first record has to be a start record. A second one matches none of the branches below
      // and leaves fits false.
      fits = body[0] == StartKind && ReadStart(fields, reading);
      // Leaves at once, or the test below would turn OtherVersion into Corrupt.
      if (!fits && reading.problem == JournalProblem::OtherVersion) return reading;
      started = fits;
    } else if (reading.journal.ended) {
      fits = false;  // nothing follows the end
    } else if (body[0] == ClockKind) {
      fits = ReadClock(fields, reading.journal);
    } else if (body[0] == TakeKind) {
      fits = ReadTake(fields, reading.journal, takesInAll);
    } else if (body[0] == EndKind) {
      fits = size == 1;
      reading.journal.ended = fits;
    }
    if (!fits) {
      reading.problem = JournalProblem::Corrupt;
      break;
    }
    // Moves on only past an accepted record, so wholeBytes is the length that can be kept. After
    // the magic (8 bytes) and a start record with version "1.0" (10 bytes) it is 18; with 2 of an
    // end record's 4 bytes behind that, the journal is torn and wholeBytes stays 18.
    at += recordBytes;
    reading.wholeBytes = at;
  }
  if (reading.problem == JournalProblem::None && !started) {
    // The magic alone, or a start record cut off: a journal begun but
    // holding nothing yet.
    reading.torn = reading.torn || at < bytes.size();
  }
  return reading;
}

JournalReading ReadJournal(std::string_view bytes) {
  return ReadJournal(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string DescribeProblem(const JournalReading& reading) {
  switch (reading.problem) {
    case JournalProblem::None: return "";
    case JournalProblem::Foreign: return "not a journal of this game";
    case JournalProblem::OtherVersion:
      return "a journal of format " + std::to_string(reading.formatVersion) + ", which this version does not read";
    case JournalProblem::Corrupt: return "the journal is broken after " + std::to_string(reading.wholeBytes) + " bytes";
    case JournalProblem::TooLarge: return "the journal is larger than a game can make it";
  }
  return "";
}

std::string JournalWriter::Begin(const JournalStart& start) {
  Body body(StartKind);
  body.U8(JournalFormatVersion);
  body.U8(static_cast<unsigned>(start.mouse));
  body.Text(start.programVersion.substr(0, MaxVersionLength));
  return std::string(JournalMagic) + body.Framed();
}

std::string JournalWriter::ClockReading(const WallClockTime& time) {
  Body body(ClockKind);
  body.U16(static_cast<unsigned>(time.year));
  body.U8(static_cast<unsigned>(time.month));
  body.U8(static_cast<unsigned>(time.day));
  body.U8(static_cast<unsigned>(time.hour));
  body.U8(static_cast<unsigned>(time.minute));
  std::uint64_t secondBits = 0;
  std::memcpy(&secondBits, &time.second, sizeof secondBits);
  body.U64(secondBits);
  return body.Framed();
}

std::string JournalWriter::Take(const JournalTake& take) {
  Body body(TakeKind);
  // The distance from the last take written: 8 after 3 is stored as 5. A number below lastTake
  // would wrap round to a huge distance, which ReadTake refuses.
  body.Varint(take.number - lastTake);
  // A longer wait is cut to the limit, because ReadTake rejects a record that exceeds it.
  body.Varint(std::min(take.delayCentiseconds, MaxDelayCentiseconds));
  lastTake = take.number;
  // The order of the fields in each event must stay that of ReadTake.
  for (const JournalEvent& event : take.events) {
    switch (event.kind) {
      case JournalEvent::Kind::Key:
        body.U8(KeyEvent);
        body.U8(event.key.character);
        body.U8(event.key.scanCode);
        break;
      case JournalEvent::Kind::Mouse:
        body.U8(MouseEvent);
        body.U16(static_cast<unsigned>(event.x));
        body.U16(static_cast<unsigned>(event.y));
        body.U8(static_cast<unsigned>(event.buttons));
        break;
      case JournalEvent::Kind::ShiftFlags:
        body.U8(FlagsEvent);
        body.U8(event.shiftFlags);
        break;
    }
  }
  return body.Framed();
}

std::string JournalWriter::End() { return Body(EndKind).Framed(); }

}  // namespace Pc
