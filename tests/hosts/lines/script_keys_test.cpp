// A script's bytes to the keys handed to the game, and the fixed clock of
// the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/lines/lines_host.h"
#include "hosts/lines/script_keys.h"
#include "pc/scan_codes.h"

namespace {

using Pc::BiosKey;

// Each key is a pair of character and scan code. A cursor key such as Up has no character, so its
// first member is 0 and the scan code alone tells it apart.
constexpr BiosKey Enter{13, Pc::ScanCode::Enter};
constexpr BiosKey Esc{27, Pc::ScanCode::Esc};
constexpr BiosKey Up{0, 72};
constexpr BiosKey Backspace{8, Pc::ScanCode::Backspace};

// Lists are compared as text so that a failure prints both in full: Enter alone reads "(13,28)".
// An empty list becomes "nothing", which keeps it visible in the message.
std::string Describe(const std::vector<BiosKey>& keys) {
  std::string text;
  for (const BiosKey& key : keys) text += "(" + std::to_string(key.character) + "," + std::to_string(key.scanCode) + ")";
  return text.empty() ? "nothing" : text;
}

// The reads in order, a second apart, then the end of the script.
std::vector<BiosKey> KeysOf(const std::vector<std::string>& reads) {
  Hosts::ScriptKeys script;
  double seconds = 0;
  // Read times rise by 0.001 from 0.001, and Expire is not called here, so an ESC left pending is
  // settled by later bytes or by End.
  for (const std::string& bytes : reads) script.Feed(bytes, seconds += 0.001);
  // End has to come before the keys are drained: with "1\x1b" it settles the last byte, which
  // until then could still begin a sequence.
  script.End();
  std::vector<BiosKey> keys;
  while (const auto key = script.Next()) keys.push_back(*key);
  return keys;
}

TEST(ScriptKeysTest, LinesEndWithEnterAndSequencesAreKeys) {
  const BiosKey one{'1', Pc::ScanCode::Digit1};
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::vector<BiosKey> keys;
  };
  const Case cases[] = {
      {"a line feed", {"1\n"}, {one, Enter}},
      {"a carriage return and line feed, one Enter", {"1\r\n"}, {one, Enter}},
      {"the two in different reads", {"1\r", "\n"}, {one, Enter}},
      {"an empty line", {"\n\n"}, {Enter, Enter}},
      {"a carriage return alone", {"\r\r"}, {Enter, Enter}},
      {"a cursor key's sequence", {"\x1b[A"}, {Up}},
      {"a sequence across reads", {"\x1b[", "A"}, {Up}},
      {"Backspace as terminals send it", {"\x7f"}, {Backspace}},
      {"an ESC at the very end is the Esc key", {"1\x1b"}, {one, Esc}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(KeysOf(c.reads)), Describe(c.keys)) << c.name;
  }
}

TEST(ScriptKeysTest, AnEscThatNothingFollowsIsEscOnceItsWaitIsOver) {
  Hosts::ScriptKeys script;
  script.Feed("\x1b", 10);
  ASSERT_TRUE(script.Deadline().has_value());
  // Expiring at the very time of the feed must release nothing, so the deadline has to lie later
  // than 10.
  script.Expire(10);
  EXPECT_FALSE(script.Next().has_value()) << "before the wait is over";
  // The deadline itself already counts as over; no later time is needed.
  script.Expire(*script.Deadline());
  EXPECT_EQ(script.Next(), Esc);
}

TEST(LinesSettingsTest, TheTestClockParsesOrIsNone) {
  const auto time = Hosts::ParseWallClockTime("1991-06-15 14:30:07");
  ASSERT_TRUE(time.has_value());
  EXPECT_EQ(time->year, 1991);
  EXPECT_EQ(time->month, 6);
  EXPECT_EQ(time->day, 15);
  EXPECT_DOUBLE_EQ(time->SecondsSinceMidnight(), 14 * 3600 + 30 * 60 + 7);
  // Either a space or a T may stand between date and time.
  EXPECT_TRUE(Hosts::ParseWallClockTime("2026-12-21T09:05:00").has_value());
  // Each text breaks the form in its own way: nothing at all, no time, month 13, hour 24, a
  // character left over, a wrong separator, and plain words.
  for (const char* bad : {"", "1991-06-15", "1991-13-15 14:30:07", "1991-06-15 24:00:00", "1991-06-15 14:30:07x",
                          "1991-06-15_14:30:07", "tomorrow"}) {
    EXPECT_FALSE(Hosts::ParseWallClockTime(bad).has_value()) << bad;
  }
}

}  // namespace
