// Terminal input bytes to the PC's keystrokes and to mouse and focus
// reports: every common form of each key, modifiers, the keypad with Num
// Lock on and off, what an ESC means and when, control strings, and every
// mouse encoding.
#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "hosts/terminal_input/input_decoder.h"

namespace {

using Hosts::InputDecoder;
using Hosts::InputEvent;
using Hosts::MouseReport;
using Pc::BiosKey;

// A key without a character is told by its scan code alone, with 0 as its character: Extended(72)
// is {0, 72}, the cursor key Up. The cast is there because braces refuse to narrow an int, and it
// would silently wrap a code above 255.
constexpr BiosKey Extended(int scanCode) { return BiosKey{0, static_cast<std::uint8_t>(scanCode)}; }
constexpr BiosKey EscKey{27, 1};

// Bytes that arrive together, at a time.
struct Read {
  std::string bytes;
  // A point on the decoder's clock, not a delay since the read before, so the reads of a case must
  // be in ascending order.
  double seconds = 0;
};

class InputDecoderTest : public ::testing::Test {
 protected:
  // The name setlocale returns may be overwritten by its next call, so it is copied into a string
  // before the locale is changed. The locale belongs to the whole process, which is why it has to
  // be put back after each test.
  void SetUp() override { previous = std::setlocale(LC_CTYPE, nullptr); std::setlocale(LC_CTYPE, "C.UTF-8"); }
  void TearDown() override { std::setlocale(LC_CTYPE, previous.c_str()); }

  // The reads in order, then everything left waiting given up.
  static std::vector<InputEvent> Decode(const std::vector<Read>& reads,
                                        double escapeWait = InputDecoder::LocalEscapeWaitSeconds) {
    // A new decoder with no added key forms for each call, so nothing left unfinished by one case
    // can reach the next.
    InputDecoder decoder({}, escapeWait);
    std::vector<InputEvent> events;
    for (const Read& read : reads) {
      // Time is told before the bytes, so that an ESC whose wait has run out is settled before
      // anything can join it: ESC at 0 and x at twice the wait must give Esc and x, not Alt+X.
      decoder.Expire(read.seconds, events);
      decoder.Feed(read.bytes, read.seconds, events);
    }
    // Far beyond every time used in the cases, so that a lone ESC at the end comes out as a key
    // and an unfinished sequence is dropped.
    decoder.Expire(1e9, events);
    return events;
  }
  // The keystrokes, the keypad's typed by the machine with its Num Lock.
  static std::vector<BiosKey> Keys(const std::vector<InputEvent>& events, bool numLock = false) {
    std::vector<BiosKey> keys;
    for (const InputEvent& event : events) {
      if (event.kind != InputEvent::Kind::Key) continue;
      // Num Lock is applied here and not while decoding, so the same events can be read both ways.
      // A key may have no keystroke, as keypad 5 without Num Lock, and is then left out, which
      // makes the result shorter than the events.
      const auto key = event.key.Keystroke(numLock ? Pc::ToggleBits::NumLock : 0);
      if (key) keys.push_back(*key);
    }
    return keys;
  }
  static std::string Describe(const std::vector<BiosKey>& keys) {
    std::string text;
    for (const BiosKey& key : keys) text += "(" + std::to_string(key.character) + "," + std::to_string(key.scanCode) + ")";
    return text.empty() ? "nothing" : text;
  }

  struct KeyCase {
    const char* name;
    // A plain literal ends at its first zero byte when it becomes a string, so a case with NUL has
    // to build its bytes with a count.
    std::string bytes;
    std::vector<BiosKey> expected;
    bool numLock = false;
  };
  static void CheckKeys(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
      const std::vector<InputEvent> events = Decode({{c.bytes, 0}});
      const std::vector<BiosKey> keys = Keys(events, c.numLock);
      EXPECT_EQ(keys, c.expected) << c.name << ": got " << Describe(keys) << ", expected " << Describe(c.expected);
      // Keys leaves out mouse and focus events and keys without a keystroke, so comparing
      // keystrokes alone would miss them. Equal counts also mean that a case expecting nothing
      // must produce no event at all.
      EXPECT_EQ(keys.size(), events.size()) << c.name << ": not only keys";
    }
  }

 private:
  std::string previous;
};

TEST_F(InputDecoderTest, CharactersAndControlKeys) {
  // Literals are split where a hex escape is followed by a hex digit, since "\xffb" would be read
  // as one escape. A character outside ASCII is looked up in code page 437 and has scan code 0:
  // the bytes C3 A9 are U+00E9, which gives {130, 0}.
  CheckKeys({
      {"letter", "a", {{'a', 30}}},
      {"capital", "Q", {{'Q', 16}}},
      {"shifted digit", "#", {{'#', 4}}},
      {"Enter", "\r", {{13, 28}}},
      {"Backspace as DEL and as ^H", "\x7f\b", {{8, 14}, {8, 14}}},
      {"Tab", "\t", {{9, 15}}},
      {"Ctrl+S and Ctrl+Q reach the game", "\x13\x11", {{19, 31}, {17, 16}}},
      {"e acute is code page 437 130", "\xc3\xa9", {{130, 0}}},
      {"a character code page 437 lacks", "\xe2\x82\xac", {}},
      {"a byte that is no character is dropped alone", "\xff" "b", {{'b', 48}}},
      {"NUL", std::string(1, '\0'), {}},
  });
}

// Each key in every form terminals send it: xterm in normal and application
// mode, VT220, rxvt, the Linux console, PuTTY.
TEST_F(InputDecoderTest, EveryFormOfEachKey) {
  // Neither numbering is even, so one can't be worked out from the other by adding a constant: 15~
  // is F5 (63) but F6 (64) is 17~, and F10 is scan code 68 while F11 is 133. The Linux console's
  // second bracket matters too: ESC [ A is Up, ESC [ [ A is F1.
  CheckKeys({
      {"Up CSI", "\x1b[A", {Extended(72)}},         {"Up SS3", "\x1bOA", {Extended(72)}},
      {"Down CSI", "\x1b[B", {Extended(80)}},       {"Down SS3", "\x1bOB", {Extended(80)}},
      {"Right CSI", "\x1b[C", {Extended(77)}},      {"Right SS3", "\x1bOC", {Extended(77)}},
      {"Left CSI", "\x1b[D", {Extended(75)}},       {"Left SS3", "\x1bOD", {Extended(75)}},
      {"Home 1~", "\x1b[1~", {Extended(71)}},       {"Home 7~", "\x1b[7~", {Extended(71)}},
      {"Home CSI H", "\x1b[H", {Extended(71)}},     {"Home SS3 H", "\x1bOH", {Extended(71)}},
      {"End 4~", "\x1b[4~", {Extended(79)}},        {"End 8~", "\x1b[8~", {Extended(79)}},
      {"End CSI F", "\x1b[F", {Extended(79)}},      {"End SS3 F", "\x1bOF", {Extended(79)}},
      {"Ins", "\x1b[2~", {Extended(82)}},           {"Del", "\x1b[3~", {Extended(83)}},
      {"PgUp", "\x1b[5~", {Extended(73)}},          {"PgDn", "\x1b[6~", {Extended(81)}},
      {"Shift+Tab", "\x1b[Z", {Extended(15)}},
      {"F1 SS3", "\x1bOP", {Extended(59)}},         {"F1 VT220", "\x1b[11~", {Extended(59)}},
      {"F1 Linux", "\x1b[[A", {Extended(59)}},      {"F4 SS3", "\x1bOS", {Extended(62)}},
      {"F4 VT220", "\x1b[14~", {Extended(62)}},     {"F5 Linux", "\x1b[[E", {Extended(63)}},
      {"F5", "\x1b[15~", {Extended(63)}},           {"F6", "\x1b[17~", {Extended(64)}},
      {"F10", "\x1b[21~", {Extended(68)}},          {"F11", "\x1b[23~", {Extended(133)}},
      {"F12", "\x1b[24~", {Extended(134)}},
      {"8-bit CSI as UTF-8", "\xc2\x9b" "A", {Extended(72)}},
  });
}

TEST_F(InputDecoderTest, ModifiedKeysAreThePcsKeys) {
  // xterm's modifier number is 1 plus Shift 1, Alt 2, Ctrl 4 and Meta 8: 5 is Ctrl, 9 is Meta and
  // counts as Alt, 6 is Ctrl with Shift and counts as Ctrl. Shift alone changes only the function
  // keys here: Shift+F1 is 84, yet Shift+Up stays 72. rxvt changes the last byte instead, with $
  // for Shift, ^ for Ctrl and @ for both; its 28~ is already Shift+F5, so 28^ holds both and Ctrl
  // wins with 98.
  CheckKeys({
      {"Ctrl+Down", "\x1b[1;5B", {Extended(145)}},
      {"Alt+Up", "\x1b[1;3A", {Extended(152)}},
      {"Ctrl+Right", "\x1b[1;5C", {Extended(116)}},
      {"Ctrl+Left", "\x1b[1;5D", {Extended(115)}},
      {"Ctrl+Home", "\x1b[1;5H", {Extended(119)}},
      {"Ctrl+End", "\x1b[1;5F", {Extended(117)}},
      {"Ctrl+PgUp", "\x1b[5;5~", {Extended(132)}},
      {"Ctrl+PgDn", "\x1b[6;5~", {Extended(118)}},
      {"Ctrl+Ins", "\x1b[2;5~", {Extended(146)}},
      {"Ctrl+Del", "\x1b[3;5~", {Extended(147)}},
      {"Alt+Del", "\x1b[3;3~", {Extended(163)}},
      {"Alt+Home", "\x1b[1;3H", {Extended(151)}},
      {"Alt+PgDn", "\x1b[6;3~", {Extended(161)}},
      {"Meta+Left is Alt+Left", "\x1b[1;9D", {Extended(155)}},
      {"Shift+Up is Up", "\x1b[1;2A", {Extended(72)}},
      {"Shift+Home is Home", "\x1b[1;2H", {Extended(71)}},
      {"Shift+End is End", "\x1b[1;2F", {Extended(79)}},
      {"Shift+Ins is Ins", "\x1b[2;2~", {Extended(82)}},
      {"Shift+Del is Del", "\x1b[3;2~", {Extended(83)}},
      {"Ctrl+Shift+Up is Ctrl+Up", "\x1b[1;6A", {Extended(141)}},
      {"Ctrl+F1", "\x1b[1;5P", {Extended(94)}},
      {"Ctrl+F1, the older SS3 form", "\x1bO5P", {Extended(94)}},
      {"Shift+F1", "\x1b[1;2P", {Extended(84)}},
      {"Alt+F4", "\x1b[1;3S", {Extended(107)}},
      {"Shift+F5", "\x1b[15;2~", {Extended(88)}},
      {"Ctrl+F10", "\x1b[21;5~", {Extended(103)}},
      {"Alt+F10", "\x1b[21;3~", {Extended(113)}},
      {"Shift+F11", "\x1b[23;2~", {Extended(135)}},
      {"Ctrl+F12", "\x1b[24;5~", {Extended(138)}},
      {"Alt+F12", "\x1b[24;3~", {Extended(140)}},
      {"rxvt Shift+Up", "\x1b[a", {Extended(72)}},
      {"rxvt Ctrl+Up", "\x1bOa", {Extended(141)}},
      {"rxvt Shift+Del", "\x1b[3$", {Extended(83)}},
      {"rxvt Ctrl+Del", "\x1b[3^", {Extended(147)}},
      {"rxvt Ctrl+Shift+PgUp", "\x1b[5@", {Extended(132)}},
      {"rxvt and the console's Shift+F3", "\x1b[25~", {Extended(86)}},
      {"rxvt and the console's Shift+F10", "\x1b[34~", {Extended(93)}},
      {"rxvt Ctrl+Shift+F5 is Ctrl+F5", "\x1b[28^", {Extended(98)}},
      {"a modifier no keyboard has", "\x1b[1;99A", {}},
      {"an unknown key number", "\x1b[99~", {}},
  });
}

TEST_F(InputDecoderTest, TheKeypadWithNumLockOnAndOff) {
  struct Case {
    const char* name;
    std::string bytes;
    BiosKey on;
    // A list, because keypad 5 types nothing without Num Lock. The other digits and the point keep
    // their scan code and lose their character: {'8', 72} becomes {0, 72}. The operators and Enter
    // are the same either way.
    std::vector<BiosKey> off;
  };
  const Case cases[] = {
      {"keypad 0", "\x1bOp", {'0', 82}, {Extended(82)}}, {"keypad 1", "\x1bOq", {'1', 79}, {Extended(79)}},
      {"keypad 2", "\x1bOr", {'2', 80}, {Extended(80)}}, {"keypad 3", "\x1bOs", {'3', 81}, {Extended(81)}},
      {"keypad 4", "\x1bOt", {'4', 75}, {Extended(75)}}, {"keypad 5", "\x1bOu", {'5', 76}, {}},
      {"keypad 6", "\x1bOv", {'6', 77}, {Extended(77)}}, {"keypad 7", "\x1bOw", {'7', 71}, {Extended(71)}},
      {"keypad 8", "\x1bOx", {'8', 72}, {Extended(72)}}, {"keypad 9", "\x1bOy", {'9', 73}, {Extended(73)}},
      {"keypad .", "\x1bOn", {'.', 83}, {Extended(83)}}, {"keypad *", "\x1bOj", {'*', 55}, {{'*', 55}}},
      {"keypad +", "\x1bOk", {'+', 78}, {{'+', 78}}},    {"keypad -", "\x1bOm", {'-', 74}, {{'-', 74}}},
      {"keypad /", "\x1bOo", {'/', 53}, {{'/', 53}}},    {"keypad Enter", "\x1bOM", {13, 28}, {{13, 28}}},
      {"keypad 5, xterm's normal mode", "\x1b[E", {'5', 76}, {}},
      {"keypad 5, PuTTY's and the console's", "\x1b[G", {'5', 76}, {}},
  };
  // CheckKeys would not do for these: without Num Lock keypad 5 is still an event but no
  // keystroke, so its comparison of the two counts would fail.
  for (const Case& c : cases) {
    const std::vector<BiosKey> on = Keys(Decode({{c.bytes, 0}}), true);
    const std::vector<BiosKey> off = Keys(Decode({{c.bytes, 0}}), false);
    EXPECT_EQ(on, std::vector<BiosKey>{c.on}) << c.name << " with Num Lock: got " << Describe(on);
    EXPECT_EQ(off, c.off) << c.name << " without Num Lock: got " << Describe(off);
  }
  // The cursor keys proper stay cursor keys with Num Lock.
  EXPECT_EQ(Keys(Decode({{"\x1b[H", 0}}), true), std::vector<BiosKey>{Extended(71)});
}

TEST_F(InputDecoderTest, TheTerminalDescriptionAddsItsOwnForms) {
  Hosts::KeyMap keys;
  keys.Add("\x1b[1~", Hosts::SequenceKey{});  // a common form keeps its meaning
  keys.Add("\x1b[99z", Hosts::SequenceKey{Hosts::SequenceKey::Kind::Keypad, Pc::NamedKey::Esc, Pc::KeypadKey::Digit4, {}});
  keys.Add("x", Hosts::SequenceKey{});  // no escape sequence
  InputDecoder decoder(keys);
  std::vector<InputEvent> events;
  // One feed tries all three additions: 1~ is still Home, the added 99z is keypad 4, and x is
  // still the letter. Each is complete when its last byte arrives, so no Expire is needed.
  decoder.Feed("\x1b[1~\x1b[99zx", 0, events);
  EXPECT_EQ(Keys(events, true), (std::vector<BiosKey>{Extended(71), {'4', 75}, {'x', 45}}));
}

TEST_F(InputDecoderTest, WhatAnEscMeansAndWhen) {
  constexpr double Wait = InputDecoder::LocalEscapeWaitSeconds;
  struct Case {
    const char* name;
    std::vector<Read> reads;
    std::vector<BiosKey> expected;
    // Left out by all cases but the remote one, where the same bytes 30 ms late must still join
    // the ESC.
    double escapeWait = Wait;
  };
  // ESC O and ESC P also begin longer sequences, so they can be taken as Alt with a capital only
  // once nothing more has come. What is given up is dropped and not typed: ESC [ 1 followed a
  // second later by q gives q alone, without a [ or a 1. In the last case the mouse report is an
  // event too, but Keys skips it, so only Esc is compared.
  const Case cases[] = {
      {"Esc alone", {{"\x1b", 0}}, {EscKey}},
      {"Alt+X", {{"\x1bx", 0}}, {Extended(45)}},
      {"Alt+2", {{"\x1b", 0}, {"2", Wait / 2}}, {Extended(121)}},
      {"Alt+0, Alt+-, Alt+=", {{"\x1b" "0\x1b-\x1b=", 0}}, {Extended(129), Extended(130), Extended(131)}},
      {"Esc, then x after the wait", {{"\x1b", 0}, {"x", Wait * 2}}, {EscKey, {'x', 45}}},
      {"Esc twice", {{"\x1b\x1b", 0}}, {EscKey, EscKey}},
      {"Alt+punctuation is dropped", {{"\x1b!", 0}}, {}},
      {"ESC O alone is Alt+Shift+O", {{"\x1bO", 0}}, {Extended(24)}},
      {"ESC P alone is Alt+Shift+P", {{"\x1bP", 0}}, {Extended(25)}},
      {"an unknown sequence is dropped, what follows counts", {{"\x1b[200~a", 0}}, {{'a', 30}}},
      {"an unfinished sequence is given up", {{"\x1b[1", 0}, {"q", 1}}, {{'q', 16}}},
      {"a sequence in two reads", {{"\x1b[", 0}, {"A", Wait / 2}}, {Extended(72)}},
      {"a sequence's rest 30 ms late at home: Esc and letters",
       {{"\x1b", 0}, {"OB", 0.03}}, {EscKey, {'O', 24}, {'B', 48}}},
      {"the same over a remote link: the key",
       {{"\x1b", 0}, {"OB", 0.03}}, {Extended(80)}, InputDecoder::RemoteEscapeWaitSeconds},
      {"an ESC before a mouse report is Esc", {{"\x1b\x1b[<0;1;1M", 0}}, {EscKey}},
  };
  for (const Case& c : cases) {
    const std::vector<BiosKey> keys = Keys(Decode(c.reads, c.escapeWait));
    EXPECT_EQ(keys, c.expected) << c.name << ": got " << Describe(keys) << ", expected " << Describe(c.expected);
  }
}

TEST_F(InputDecoderTest, ControlStringsAreSwallowedWhole) {
  const std::string yes(5000, 'y');
  const std::string clipboard = "52;c;" + std::string(200000, 'A');  // OSC 52, base64
  // An ESC inside a string ends it either way: with a backslash it is the terminator, with
  // anything else it starts a sequence that must still count, as the cursor key does here. The
  // long bodies show that length alone doesn't end a string; if it did, the rest would come out as
  // typed letters.
  CheckKeys({
      {"OSC to BEL", "a\x1b]11;rgb:0000/0000/0000\x07" "b", {{'a', 30}, {'b', 48}}},
      {"OSC to ST", "\x1b]0;title\x1b\\c", {{'c', 46}}},
      {"DCS", "\x1bP1$r0m\x1b\\d", {{'d', 32}}},
      {"APC", "\x1b_anything\x07" "e", {{'e', 18}}},
      {"PM", "\x1b^private\x1b\\f", {{'f', 33}}},
      {"SOS", "\x1bXstring\x1b\\g", {{'g', 34}}},
      {"8-bit OSC as UTF-8", "\xc2\x9d" "0;t\x07h", {{'h', 35}}},
      {"a string cut off by another sequence", "\x1b]0;ti\x1b[A", {Extended(72)}},
      {"CAN ends a string", "\x1b]0;x\x18i", {{'i', 23}}},
      {"a 5000-byte OSC", "\x1b]" + yes + "\x07n", {{'n', 49}}},
      {"a 5000-byte DCS", "\x1bP" + yes + "\x1b\\n", {{'n', 49}}},
      {"a long APC cut off by another sequence", "\x1b_" + yes + "\x1b[A", {Extended(72)}},
      {"an OSC 52 clipboard body", "\x1b]" + clipboard + "\x1b\\", {}},
      {"a string with no end, however long", "\x1b]" + yes + yes, {}},
  });
  // Only a pause ends a string that never does; what follows counts.
  const std::vector<BiosKey> keys = Keys(Decode({{"\x1b]" + yes, 0}, {yes, 0.01}, {"n", 1}}));
  // The second 5000 bytes come 10 ms after the first and still belong to the string, so not one y
  // may appear.
  EXPECT_EQ(keys, (std::vector<BiosKey>{{'n', 49}})) << Describe(keys);
}

// The answers to the program's questions are kept apart from the keys, in
// every form the terminals send them.
TEST_F(InputDecoderTest, TheTerminalsAnswersAreNoKeys) {
  struct Case {
    const char* name;
    std::vector<Read> reads;
    // First 1 if the terminal's attributes (ESC [ ? up to c) came and 0 if not, then the text of
    // each setting reported, from after 1$r up to the terminator. A reply that begins with 0$r is
    // a refusal and adds no setting.
    Hosts::TerminalAnswers expected;
  };
  // The case in pieces also cuts the terminator in two, with the ESC at the end of one read and
  // the backslash at the start of the next; that ESC must not be taken for the Esc key.
  const Case cases[] = {
      {"xterm: 24-bit, then its attributes", {{"\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", 0}},
       {1, {"0;48:2::1:2:3m"}}},
      {"the answers in pieces", {{"\x1bP1$r48;2;1;2", 0}, {";3m\x1b", 0.01}, {"\\\x1b[?6", 0.02}, {"2c", 0.03}},
       {1, {"48;2;1;2;3m"}}},
      {"8-bit forms as UTF-8", {{"\xc2\x90" "1$r48:2:1:2:3m\x1b\\\xc2\x9b?1;2c", 0}}, {1, {"48:2:1:2:3m"}}},
      {"ended by BEL", {{"\x1bP1$r0m\x07", 0}}, {0, {"0m"}}},
      {"attributes alone", {{"\x1b[?1;2c", 0}}, {1, {}}},
      {"a refused request is no setting", {{"\x1bP0$r\x1b\\\x1b[?6c", 0}}, {1, {}}},
      {"attributes with more numbers than a key has", {{"\x1b[?1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18c", 0}},
       {1, {}}},
      {"a DCS too long for an answer", {{"\x1bP1$r" + std::string(100, '1') + "m\x1b\\", 0}}, {0, {}}},
      {"an unfinished report is given up", {{"\x1bP1$r48;2;1;2;3m", 0}, {"x", 1}}, {0, {}}},
  };
  for (const Case& c : cases) {
    // The loop of Decode is repeated here because the answers are asked of the decoder itself,
    // which Decode doesn't hand back.
    InputDecoder decoder;
    std::vector<InputEvent> events;
    for (const Read& read : c.reads) {
      decoder.Expire(read.seconds, events);
      decoder.Feed(read.bytes, read.seconds, events);
    }
    decoder.Expire(1e9, events);
    const std::vector<BiosKey> keys = Keys(events);
    const bool typedX = keys == std::vector<BiosKey>{{'x', 45}};
    // Only the unfinished report types anything: the x that comes after its pause, which must be
    // neither swallowed nor joined to the report.
    EXPECT_TRUE(events.empty() || typedX) << c.name << ": typed " << Describe(keys);
    EXPECT_EQ(decoder.TakeAnswers(), c.expected) << c.name;
    // Taking the answers also empties them, so a second call must find none.
    EXPECT_EQ(decoder.TakeAnswers(), Hosts::TerminalAnswers{}) << c.name << ": taken twice";
  }
}

TEST_F(InputDecoderTest, EveryMouseEncodingAtAllTimes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<MouseReport> expected;
  };
  // The old and urxvt forms can't say which button was released: a release is code 3, and the
  // released flag stays false. The third value is true only for SGR reports.
  const auto old = [](int code, int column, int row) { return MouseReport{code, false, false, column, row}; };
  // The old form adds 32 to each value: # P + are 35, 80 and 43, so code 3, column 48, row 11. Its
  // UTF-8 variant writes larger values as characters: C2 80 is 128, so column 96. urxvt sends
  // decimals and adds 32 to the code alone: 67;5;6 is code 35 at 5, 6. Positions count from 1, so
  // a space as a coordinate, 32 less 32, is no position and the report is dropped.
  const Case cases[] = {
      {"SGR press and release", "\x1b[<0;40;12M\x1b[<0;40;12m",
       {MouseReport{0, false, true, 40, 12}, MouseReport{0, true, true, 40, 12}}},
      {"SGR far beyond the old form", "\x1b[<1;300;250M", {MouseReport{1, false, true, 300, 250}}},
      {"old form", "\x1b[M !!", {old(0, 1, 1)}},
      {"old form release", "\x1b[M#P+", {old(3, 48, 11)}},
      {"UTF-8 form beyond column 95", "\x1b[M \xc2\x80+", {old(0, 96, 11)}},
      {"urxvt form", "\x1b[32;40;12M", {old(0, 40, 12)}},
      {"urxvt motion with none held", "\x1b[67;5;6M", {old(35, 5, 6)}},
      {"old form cut off by a key", "\x1b[M !\x1b[A", {}},
      {"SGR with a coordinate no terminal sends", "\x1b[<0;40;-1M", {}},
      {"old form coordinate 0 is dropped", "\x1b[M  !", {}},
  };
  for (const Case& c : cases) {
    std::vector<MouseReport> reports;
    for (const InputEvent& event : Decode({{c.bytes, 0}})) {
      if (event.kind == InputEvent::Kind::Mouse) reports.push_back(event.mouse);
    }
    EXPECT_EQ(reports, c.expected) << c.name;
  }
  // A key after a report in the old form is a key.
  EXPECT_EQ(Keys(Decode({{"\x1b[M !!k", 0}})), (std::vector<BiosKey>{BiosKey{'k', 37}}));
  // Focus reports.
  const std::vector<InputEvent> focus = Decode({{"\x1b[O\x1b[I", 0}});
  // An ASSERT, since the lines after it index both events and must not run on a shorter list.
  ASSERT_EQ(focus.size(), 2u);
  EXPECT_EQ(focus[0].kind, InputEvent::Kind::FocusOut);
  EXPECT_EQ(focus[1].kind, InputEvent::Kind::FocusIn);
}

// Any stream of bytes, however garbled, gives only well-formed keys and
// leaves the decoder able to read the next key typed after a pause.
TEST_F(InputDecoderTest, GarbageNeverBreaksTheDecoder) {
  // A fixed seed, so that a failing round can be run again with the same bytes.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> pick(0, 9);
  std::uniform_int_distribution<int> byte(0, 255);
  // One decoder for all rounds, so that state left behind by one round would show in the next.
  InputDecoder decoder;
  std::vector<InputEvent> events;
  double seconds = 0;
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 50; ++i) {
      const int kind = pick(random);
      std::string bytes;
      // Three reads in ten are a bare ESC, one opens a CSI, one an OSC string and five are a
      // random byte. Purely random bytes would seldom get as far as the inside of a sequence.
      if (kind < 3) bytes = "\x1b";
      else if (kind < 4) bytes = "\x1b[";
      else if (kind < 5) bytes = "\x1b]";
      else bytes = std::string(1, static_cast<char>(byte(random)));
      seconds += pick(random) * 0.002;
      decoder.Feed(bytes, seconds, events);
    }
    for (const InputEvent& event : events) {
      if (event.kind == InputEvent::Kind::Key) {
        const auto key = event.key.Keystroke(0);
        // A key without a keystroke is allowed, but one that claims a keystroke must have a
        // character or a scan code; {0, 0} would be neither.
        EXPECT_TRUE(!key || key->character != 0 || key->scanCode != 0);
      }
    }
    seconds += 10;  // a pause: whatever waited is given up
    decoder.Expire(seconds, events);
    // Whatever the pause brought out is removed, so that k is compared alone.
    events.clear();
    decoder.Feed("k", seconds, events);
    EXPECT_EQ(Keys(events), (std::vector<BiosKey>{BiosKey{'k', 37}})) << "round " << round;
    events.clear();
  }
}

}  // namespace
