/*
 * Turns terminal input into PC keys, chiefly by settling whether an ESC is the Esc key, an Alt
 * prefix or the start of a sequence. The state and the time of the last byte carry over between
 * calls to Feed; InputDrained settles what is pending once the input runs dry.
 */
#include "hosts/terminal/key_decoder.h"

namespace Hosts {

namespace {
constexpr int Escape = 27;
constexpr Pc::BiosKey AltShiftO{0, 24};
// A key code whose number happens to equal the character does not count.
bool IsCharacter(TerminalKey key, int character) { return !key.isKeyCode && key.value == character; }
}  // namespace

std::vector<Pc::BiosKey> KeyDecoder::Feed(TerminalKey key, double nowSeconds, bool numLock) {
  std::vector<Pc::BiosKey> keys;
  Decode(key, nowSeconds, numLock, keys);
  return keys;
}

std::vector<Pc::BiosKey> KeyDecoder::InputDrained() {
  std::vector<Pc::BiosKey> keys;
  if (state == State::Escape) keys.push_back(EscKey);
  // ESC O with nothing after it was Alt+Shift+O.
  if (state == State::ShiftThree) keys.push_back(AltShiftO);
  // An unfinished sequence may go on in the next read.
  if (state != State::ControlSequence) state = State::Ground;
  return keys;
}

void KeyDecoder::Decode(TerminalKey key, double nowSeconds, bool numLock,
                        std::vector<Pc::BiosKey>& keys) {
  const double sinceLast = nowSeconds - lastSeconds;
  // Leaving the switch by break has the key decoded afresh below; a return means it was used up
  // here.
  switch (state) {
    case State::Ground:
      break;
    case State::Escape:
      if (sinceLast > FollowSeconds) {
        // Too late to belong to the ESC: Esc is given first, then this key by itself, so one call
        // can yield two keys.
        keys.push_back(EscKey);
        break;
      }
      state = State::Ground;
      if (key.isKeyCode) break;  // Alt with a special key: the key alone
      if (key.value == Escape) {
        keys.push_back(EscKey);
        break;
      }
      lastSeconds = nowSeconds;
      if (key.value == '[') {
        state = State::ControlSequence;
      } else if (key.value == 'O') {
        state = State::ShiftThree;
      } else if (const auto alt = AltKeyOf(key.value)) {
        keys.push_back(*alt);
      }
      return;
    case State::ControlSequence:
      if (sinceLast > SequenceSeconds || key.isKeyCode || key.value < 0x20 || key.value > 0x7E) break;
      lastSeconds = nowSeconds;
      // In ESC [1;5A the bytes 1, ; and 5 lie below 0x40 and keep the sequence going, A ends it,
      // and no key comes out.
      if (key.value >= 0x40) state = State::Ground;  // the final byte
      return;
    case State::ShiftThree:
      if (sinceLast > FollowSeconds || key.isKeyCode || key.value < 0x20 || key.value > 0x7E) break;
      state = State::Ground;
      return;
  }
  state = State::Ground;
  if (IsCharacter(key, Escape)) {
    state = State::Escape;
    lastSeconds = nowSeconds;
    return;
  }
  if (const auto decoded = DecodeKey(key, numLock)) keys.push_back(*decoded);
}

}  // namespace Hosts
