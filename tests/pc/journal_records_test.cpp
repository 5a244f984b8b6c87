/*
 * Writes journals in memory with JournalWriter, damages or forges them, and checks how ReadJournal
 * judges the bytes. SmallJournal gives a good journal with the end offset of each record, which
 * the damage tests use to aim their cuts and flips. Record frames a hand-made body with a right
 * length and check, so that a refusal comes from the fields and not from the framing. The line the
 * tests hold is between a torn last record, which leaves the earlier ones usable, and a fault with
 * whole records after it, which is corrupt.
 */
#include "pc/journal_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

namespace {

using Pc::Journal;
using Pc::JournalEvent;
using Pc::JournalProblem;
using Pc::JournalTake;
using Pc::JournalWriter;
using Pc::ReadJournal;

// The first entry of recordEnds takes in the magic and the start record together, so the entry
// before the last is the offset where the last record begins.
struct Written {
  std::string bytes;
  std::vector<std::size_t> recordEnds;  // after the magic and start, each record's end
};

// A small journal: the start, three clock readings, takes with every kind
// of event, and (where asked) the end.
Written SmallJournal(bool ended) {
  // One writer makes every record of the journal, in file order: start, clock readings, takes,
  // end.
  JournalWriter writer;
  Written written;
  written.bytes = writer.Begin({"v1.5", Pc::JournalMouse::Mouse});
  written.recordEnds.push_back(written.bytes.size());
  for (int i = 0; i < 3; ++i) {
    // The seconds come to 7.25, 8.25 and 9.25, which a double holds exactly, so the reader's test
    // can compare them with plain equality.
    written.bytes += writer.ClockReading({2026, 12, 21, 14, 30, 7.25 + i});
    written.recordEnds.push_back(written.bytes.size());
  }
  // Take numbers rise but may leave gaps, as from 3 to 700, and the first may be 0. Delays such as
  // 400 and 6500 are over 127 and so do not fit in one seven-bit varint byte.
  const std::vector<JournalTake> takes = {
      {0, 0, {JournalEvent::MouseAt(100, 50, 0)}},
      {2, 12, {JournalEvent::Keystroke({'n', 0x31})}},
      {3, 400, {JournalEvent::Keystroke({'1', 2}), JournalEvent::Keystroke({0, 0x48})}},
      {700, 6500, {JournalEvent::MouseAt(639, 199, 1), JournalEvent::Flags(0x20)}},
      {701, 5, {JournalEvent::MouseAt(639, 199, 0)}},
  };
  for (const JournalTake& take : takes) {
    written.bytes += writer.Take(take);
    written.recordEnds.push_back(written.bytes.size());
  }
  if (ended) {
    written.bytes += writer.End();
    written.recordEnds.push_back(written.bytes.size());
  }
  return written;
}

TEST(JournalRecords, WhatIsWrittenReadsBackAsItWas) {
  const Written written = SmallJournal(true);
  const Pc::JournalReading reading = ReadJournal(written.bytes);
  ASSERT_EQ(reading.problem, JournalProblem::None);
  EXPECT_FALSE(reading.torn);
  EXPECT_EQ(reading.wholeBytes, written.bytes.size());
  const Journal& journal = reading.journal;
  EXPECT_EQ(journal.start.programVersion, "v1.5");
  EXPECT_EQ(journal.start.mouse, Pc::JournalMouse::Mouse);
  ASSERT_EQ(journal.clockReadings.size(), 3u);
  EXPECT_EQ(journal.clockReadings[2].second, 9.25);
  EXPECT_EQ(journal.clockReadings[0].day, 21);
  ASSERT_EQ(journal.takes.size(), 5u);
  EXPECT_EQ(journal.takes[0].number, 0u);
  EXPECT_EQ(journal.takes[3].number, 700u);
  EXPECT_EQ(journal.takes[3].delayCentiseconds, 6500u);
  EXPECT_EQ(journal.takes[2].events[1], JournalEvent::Keystroke({0, 0x48}));
  EXPECT_EQ(journal.takes[3].events[0], JournalEvent::MouseAt(639, 199, 1));
  EXPECT_EQ(journal.takes[3].events[1], JournalEvent::Flags(0x20));
  EXPECT_TRUE(journal.ended);
}

// Power lost in a write: whatever part of the last record was written, the
// takes before it hold.
TEST(JournalRecords, ATornLastRecordLeavesTheWholeOnesBeforeIt) {
  const Written written = SmallJournal(false);
  // Without an end record the last one is the take numbered 701, so four of the five takes must
  // survive every cut.
  const std::size_t lastStart = written.recordEnds[written.recordEnds.size() - 2];
  // A cut at lastStart itself would leave only whole records and nothing torn, so the first cut
  // keeps one byte of the last record.
  for (std::size_t cut = lastStart + 1; cut < written.bytes.size(); ++cut) {
    const Pc::JournalReading reading = ReadJournal(std::string_view(written.bytes).substr(0, cut));
    ASSERT_EQ(reading.problem, JournalProblem::None) << cut;
    EXPECT_TRUE(reading.torn);
    EXPECT_EQ(reading.wholeBytes, lastStart);
    EXPECT_EQ(reading.journal.takes.size(), 4u);
  }
  // Garbage of a whole record's length in its place: torn as well.
  std::string garbled = written.bytes;
  // The last two bytes are the check, so this flips a bit in the body's last byte: the length
  // still fits and only the check fails.
  garbled[garbled.size() - 3] ^= 0x40;
  const Pc::JournalReading reading = ReadJournal(garbled);
  EXPECT_EQ(reading.problem, JournalProblem::None);
  EXPECT_TRUE(reading.torn);
  EXPECT_EQ(reading.journal.takes.size(), 4u);
  // The magic alone, or a start cut off: a journal begun, holding nothing.
  EXPECT_EQ(ReadJournal(std::string_view(written.bytes).substr(0, 8)).problem, JournalProblem::None);
  // Twelve bytes are the eight of the magic and four of the start record.
  EXPECT_TRUE(ReadJournal(std::string_view(written.bytes).substr(0, 12)).torn);
}

// A broken byte before the last record: the file is corrupt, or (a size
// broken to reach past the end) torn before it; never read as whole.
TEST(JournalRecords, ABrokenRecordBeforeTheLastIsNeverTakenForWhole) {
  const Written written = SmallJournal(true);
  // Starts after the magic, whose damage would make the file foreign instead, and stops where the
  // last record begins.
  for (std::size_t at = 8; at < written.recordEnds[written.recordEnds.size() - 2]; ++at) {
    std::string broken = written.bytes;
    broken[at] = static_cast<char>(broken[at] ^ 0x21);
    const Pc::JournalReading reading = ReadJournal(broken);
    const bool corrupt = reading.problem == JournalProblem::Corrupt;
    // The wholeBytes bound matters for a torn result: no record at or after the broken byte may be
    // counted as whole.
    EXPECT_TRUE(corrupt || (reading.torn && reading.wholeBytes <= at)) << "byte " << at;
  }
}

// A record of a kind there is, checked as a whole, whose fields cannot be.
std::string Record(std::initializer_list<unsigned> body) {
  // The length byte counts the body alone, neither itself nor the two check bytes. The body {'Z',
  // 1} becomes five bytes: 2, 'Z', 1 and the check.
  std::string record(1, static_cast<char>(body.size()));
  for (const unsigned byte : body) record += static_cast<char>(byte);
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(record.data()), record.size());
  // The check covers the length byte as well as the body and is stored low byte first.
  const std::uint16_t check = Pc::JournalCheck(bytes);
  record += static_cast<char>(check & 0xFF);
  record += static_cast<char>(check >> 8);
  return record;
}

TEST(JournalRecords, RecordsThatCannotBeAreCorrupt) {
  const std::string start = JournalWriter().Begin({"v1.5", Pc::JournalMouse::None});
  const std::string take = JournalWriter().Take({1, 0, {JournalEvent::Keystroke({'a', 0x1E})}});
  // Each case breaks one rule. The pointer's 0x80, 0x02 is 640 with the low byte first, one past
  // the 639 that reads back well. The delay's 0xFF, 0xFF, 0x7F is 2097151 centiseconds, nearly six
  // hours. Take 0 is good as a first take but not after another.
  const struct {
    const char* what;
    std::string after;
  } cases[] = {
      {"an unknown kind", Record({'Z', 1})},
      {"a take with no event", Record({'T', 1, 0})},
      {"an unknown event", Record({'T', 1, 0, 'Q', 1})},
      {"a pointer off the screen", Record({'T', 1, 0, 'M', 0x80, 0x02, 0, 0, 0})},
      {"buttons the driver has not", Record({'T', 1, 0, 'M', 0, 0, 0, 0, 9})},
      {"a mouse cut short", Record({'T', 1, 0, 'M', 0, 0, 0})},
      {"a second take 0", take + Record({'T', 0, 0, 'F', 1})},
      {"a take too far from the one before", Record({'T', 0xFF, 0xFF, 0x7F, 0, 'F', 1})},
      {"a delay of hours", Record({'T', 1, 0xFF, 0xFF, 0x7F, 'F', 1})},
      {"a varint without end", Record({'T', 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 0, 'F', 1})},
      {"month 13", Record({'C', 0xEA, 0x07, 13, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"a clock cut short", Record({'C', 0xEA, 0x07, 12, 1, 0, 0})},
      {"a record after the end", Record({'E'}) + take},
      {"an end with a payload", Record({'E', 1}) + take},
      {"a second start", start.substr(8) + take},
  };
  for (const auto& c : cases) {
    // Followed by a whole take, so that the record is not the last.
    EXPECT_EQ(ReadJournal(start + c.after + take).problem, JournalProblem::Corrupt) << c.what;
  }
  std::string secondBits(8, '\0');
  const std::uint64_t infinity = std::bit_cast<std::uint64_t>(1.0 / 0.0);
  for (int i = 0; i < 8; ++i) secondBits[static_cast<std::size_t>(i)] = static_cast<char>(infinity >> (8 * i));
  std::string clock = Record({'C', 0xEA, 0x07, 12, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The seconds start at offset 8, after the length, the kind, two bytes of year, and one each for
  // month, day, hour and minute.
  clock.replace(8, 8, secondBits);
  const std::span bytes(reinterpret_cast<const std::uint8_t*>(clock.data()), clock.size() - 2);
  // The check must be made anew over the changed bytes, or the record would be refused for its
  // check and the infinite second never looked at.
  const std::uint16_t check = Pc::JournalCheck(bytes);
  clock[clock.size() - 2] = static_cast<char>(check & 0xFF);
  clock[clock.size() - 1] = static_cast<char>(check >> 8);
  EXPECT_EQ(ReadJournal(start + clock + take).problem, JournalProblem::Corrupt) << "an endless second";
}

TEST(JournalRecords, ForeignFilesOtherVersionsAndHugeOnesAreToldApart) {
  EXPECT_EQ(ReadJournal(std::string_view("")).problem, JournalProblem::Foreign);
  EXPECT_EQ(ReadJournal(std::string_view("#!/bin/sh\necho hello\n")).problem, JournalProblem::Foreign);
  // Seven bytes, one fewer than the magic has.
  EXPECT_EQ(ReadJournal(std::string_view("ZIFFJRN")).problem, JournalProblem::Foreign);
  const std::string later = std::string(Pc::JournalMagic) + Record({'S', 2, 0, 0});
  const Pc::JournalReading reading = ReadJournal(later);
  EXPECT_EQ(reading.problem, JournalProblem::OtherVersion);
  EXPECT_NE(Pc::DescribeProblem(reading).find("format 2"), std::string::npos);
  const std::string first = std::string(Pc::JournalMagic) + Record({'T', 1, 0, 'F', 1});
  EXPECT_EQ(ReadJournal(first).problem, JournalProblem::Corrupt) << "a take before the start";
  std::string huge = SmallJournal(false).bytes;
  // The added bytes are zeros; one byte over the limit is enough for TooLarge, whatever the
  // content.
  huge.resize(Pc::MaxJournalBytes + 1);
  EXPECT_EQ(ReadJournal(huge).problem, JournalProblem::TooLarge);
}

}  // namespace
