// The line-input field: its keys, its two modes and what it leaves behind.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "input/input.h"
#include "pc/keystrokes.h"
#include "pc/scan_codes.h"
#include "support/game_test.h"

namespace {

using Hosts::MouseSetup;
using Testing::Ended;
using namespace Zifferon;

constexpr int FieldRow = 10;
constexpr int FieldColumn = 20;

// Keys written as text, with the keys that have no character in angle
// brackets: <Home> <Left> <Right> <End> <Ins> <Del> <Up> <PgDn> <F1> (extended
// keys) and <BS> <Esc> <Tab> (control characters).
std::vector<Pc::BiosKey> ParseKeys(const std::string& keys) {
  namespace Scan = Pc::ScanCode;
  struct Named {
    const char* name;
    Pc::BiosKey key;
  };
  const Named named[] = {
      {"Home", {0, Scan::Home}}, {"Left", {0, Scan::Left}}, {"Right", {0, Scan::Right}},
      {"End", {0, Scan::End}},   {"Ins", {0, Scan::Insert}}, {"Del", {0, Scan::Delete}},
      {"Up", {0, Scan::Up}},     {"PgDn", {0, Scan::PageDown}}, {"F1", {0, Scan::F1}},
      {"BS", {8, Scan::Backspace}}, {"Esc", {27, Scan::Esc}}, {"Tab", {9, Scan::Tab}},
  };
  std::vector<Pc::BiosKey> parsed;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] != '<') {
      parsed.push_back({static_cast<std::uint8_t>(keys[i]), 0});
      continue;
    }
    const std::size_t end = keys.find('>', i);
    const std::string name = keys.substr(i + 1, end - i - 1);
    bool found = false;
    for (const Named& n : named)
      if (name == n.name) {
        parsed.push_back(n.key);
        found = true;
      }
    EXPECT_TRUE(found) << name;
    i = end;
  }
  return parsed;
}

class EditFieldTest : public Testing::GameTest {
 protected:
  Ended Type(const std::string& keys, int width) {
    for (const Pc::BiosKey& key : ParseKeys(keys)) Host().BiosKeystroke(key);
    return Run([width] { EditField(FieldRow, FieldColumn, width, 0, 7); });
  }
  int CursorPos() { return Host().Cursor().column - FieldColumn + 1; }
  int Clicks() {
    int clicks = 0;
    for (const Pc::Note& note : Host().Tones()) clicks += note.frequencyHz == 400 ? 1 : 0;
    return clicks;
  }
};

TEST_F(EditFieldTest, KeysEditTheTextAndClickAtTheLimits) {
  struct Case {
    const char* keys;  // Enter follows
    int width;
    const char* text;
    int cursorPos;
    int clicks;
  };
  const Case cases[] = {
      {"", 3, "", 1, 0},
      {"Ab", 3, "Ab", 3, 0},
      {"12345", 3, "125", 3, 2},  // past the width the last character is replaced
      {"abcdefghij", 8, "abcdefgj", 8, 2},
      // Overwrite and insert.
      {"abc<Home>x", 8, "xbc", 2, 0},
      {"abc<Home><Ins>x", 8, "xabc", 2, 0},
      {"abc<Home><Ins>x<Ins>y", 8, "xybc", 3, 0},
      {"abc<Left><Ins>x", 3, "axb", 3, 0},  // a full field loses its last character
      {"ab<Home><Ins>x", 3, "xab", 2, 0},
      {"abc<Ins>d", 3, "abd", 3, 1},  // the last cell is overwritten in insert mode too
      // Backspace and Del.
      {"abc<BS>", 8, "ab", 3, 0},
      {"abc<BS>", 3, "ac", 2, 0},
      {"abc<Home><BS>", 8, "abc", 1, 1},
      {"<BS>", 8, "", 1, 1},
      {"abc<Del>", 8, "abc", 4, 0},
      {"abc<Home><Del>", 8, "bc", 1, 0},
      {"abc<Del>", 3, "ab", 3, 0},  // on the last cell of a full field Del takes the last character
      // Moves.
      {"<Home><Left>", 8, "", 1, 2},
      {"ab<Right>", 8, "ab", 3, 1},
      {"ab<Home><Right><Right><Right>", 8, "ab", 3, 1},
      {"abc<Right>", 3, "abc", 3, 1},
      {"<End>", 8, "", 1, 1},
      {"abc<Home><End>", 8, "abc", 4, 0},
      {"abc<Home><Right><End>", 8, "abc", 4, 0},
      {"abc<Left><End>", 8, "abc", 3, 1},  // on the last character End stays
      {"abc<Home><End>", 3, "abc", 3, 0},
      // Esc clears without a sound.
      {"abc<Esc>", 8, "", 1, 0},
      {"abc<Esc>d", 8, "d", 2, 0},
      // Keys without a meaning here.
      {"a<Tab>\x01\x7f\xe0\xff<Up><PgDn><F1>b", 8, "ab", 3, 0},
      // Ctrl+H and Ctrl+[ are Backspace and Esc.
      {"ab\x08", 8, "a", 2, 0},
      {"ab\x1b", 8, "", 1, 0},
  };
  for (const Case& c : cases) {
    Restart(MouseSetup::None);
    ASSERT_EQ(Type(std::string(c.keys) + "\r", c.width), Ended::Returned) << c.keys;
    EXPECT_EQ(Input.FieldText, c.text) << c.keys;
    EXPECT_EQ(CursorPos(), c.cursorPos) << c.keys;
    EXPECT_EQ(Clicks(), c.clicks) << c.keys;
    // The field shows the text, padded, in the field colours.
    EXPECT_EQ(Text(FieldRow, FieldColumn, c.width), std::string(c.text) + std::string(c.width - std::string(c.text).size(), ' '))
        << c.keys;
    for (int i = 0; i < c.width; ++i) {
      EXPECT_EQ(Fg(FieldRow, FieldColumn + i), 0) << c.keys;
      EXPECT_EQ(Bg(FieldRow, FieldColumn + i), 7) << c.keys;
    }
  }
}

TEST_F(EditFieldTest, CursorShowsTheModeWhileTypingAndIsHiddenUnderlinedAfterwards) {
  ASSERT_EQ(Type("ab<Ins>", 8), Ended::ScriptSpent);
  EXPECT_TRUE(Host().Cursor().visible);
  EXPECT_EQ(Host().Cursor().row, FieldRow);
  EXPECT_EQ(CursorPos(), 3);
  EXPECT_EQ(Host().Cursor().startLine, 4);
  EXPECT_EQ(Host().Cursor().stopLine, 7);

  Restart(MouseSetup::None);
  ASSERT_EQ(Type("ab<Ins><Ins>", 8), Ended::ScriptSpent);
  EXPECT_EQ(Host().Cursor().startLine, 6);

  // Enter in insert mode: hidden and underlined; the next field starts in
  // overwrite mode.
  Restart(MouseSetup::None);
  ASSERT_EQ(Type("<Ins>\r", 8), Ended::Returned);
  EXPECT_FALSE(Host().Cursor().visible);
  EXPECT_EQ(Host().Cursor().startLine, 6);
  EXPECT_EQ(Host().Cursor().stopLine, 7);
  ASSERT_EQ(Type("ab<Home>x\r", 8), Ended::Returned);
  EXPECT_EQ(Input.FieldText, "xb");
}

TEST_F(EditFieldTest, StartsEmptyLosesTypeAheadAndEndsAtTheFirstEnter) {
  Input.FieldText = "old";
  Machine().keyboard.Push({'q', 16});
  ASSERT_EQ(Type("ab\rcd", 3), Ended::Returned);
  EXPECT_EQ(Input.FieldText, "ab");
  EXPECT_TRUE(Host().ScriptLeft());
}

TEST_F(EditFieldTest, CtrlEnterNeitherTakesAHalfTypedTextNorTypesIntoIt) {
  const std::optional<Pc::BiosKey> ctrlEnter = Pc::KeystrokeOf(Pc::NamedKey::Enter, {false, true, false});
  ASSERT_TRUE(ctrlEnter.has_value());
  struct Case {
    const char* name;
    const char* typed;
    int width;
  };
  const Case cases[] = {{"a guess", "12", 3}, {"a name", "Ann", 8}};
  for (const Case& c : cases) {
    Restart(MouseSetup::None);
    Host().Keys(c.typed).BiosKeystroke(*ctrlEnter).Key('\r');
    const int width = c.width;
    ASSERT_EQ(Run([width] { EditField(FieldRow, FieldColumn, width, 0, 7); }), Ended::Returned) << c.name;
    // Only the Enter after it took the text, as it was typed.
    EXPECT_FALSE(Host().ScriptLeft()) << c.name;
    EXPECT_EQ(Input.FieldText, c.typed) << c.name;
  }
}

TEST_F(EditFieldTest, MouseIsIgnored) {
  Restart(MouseSetup::Mouse);
  MouseDetect();
  Host().Key('a').Click(FieldRow, FieldColumn + 5).Press(2).Release().Key('b').Key('\r');
  ASSERT_EQ(Run([] { EditField(FieldRow, FieldColumn, 8, 0, 7); }), Ended::Returned);
  EXPECT_EQ(Input.FieldText, "ab");
  EXPECT_FALSE(Host().ScriptLeft());
}

TEST_F(EditFieldTest, AnyKeySequenceKeepsTextAndCursorInsideTheField) {
  std::mt19937 random(1234);
  for (int run = 0; run < 300; ++run) {
    Restart(MouseSetup::None);
    const int width = run % 2 == 0 ? 3 : 8;
    for (int k = 0; k < 40; ++k) {
      // Mostly the field's own keys, now and then any code at all.
      const int pick = static_cast<int>(random() % 10);
      Pc::BiosKey key;
      if (pick < 4) {
        key = {static_cast<std::uint8_t>('a' + random() % 26), 0};
      } else if (pick < 8) {
        const std::uint8_t own[] = {71, 75, 77, 79, 82, 83};
        key = {0, own[random() % 6]};
      } else if (pick < 9) {
        key = {static_cast<std::uint8_t>(random() % 256), 0};
      } else {
        key = {0, static_cast<std::uint8_t>(random() % 256)};
      }
      if (key.character == 13 || (key.character == 0 && key.scanCode == 13)) continue;
      Host().BiosKeystroke(key);
    }
    Host().Key('\r');
    ASSERT_EQ(Run([width] { EditField(FieldRow, FieldColumn, width, 0, 7); }), Ended::Returned);
    const int length = static_cast<int>(Input.FieldText.size());
    ASSERT_LE(length, width) << run;
    for (const char c : Input.FieldText) ASSERT_TRUE(c >= 32 && c <= 126) << run;
    ASSERT_GE(CursorPos(), 1) << run;
    ASSERT_LE(CursorPos(), std::min(width, length + 1)) << run;
    ASSERT_EQ(Text(FieldRow, FieldColumn, width), Input.FieldText + std::string(width - length, ' ')) << run;
  }
}

}  // namespace
