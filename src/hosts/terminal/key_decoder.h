// Turns the stream of ncurses key results into BIOS keystrokes, sorting out
// what an ESC means: the Esc key, Alt with the next key, or the start of a
// sequence ncurses did not know (which is dropped).
#pragma once

#include <vector>

#include "hosts/terminal/key_table.h"
#include "pc/keyboard.h"

namespace Hosts {

class KeyDecoder {
 public:
  // ncurses hands over an ESC and the bytes the terminal sent with it in one
  // go; a byte that comes later than this belongs to a new key.
  static constexpr double FollowSeconds = 0.025;
  // An unknown sequence still unfinished after this is given up.
  static constexpr double SequenceSeconds = 0.1;

  // One key code or character of the input, read at nowSeconds.
  std::vector<Pc::BiosKey> Feed(TerminalKey key, double nowSeconds, bool numLock);
  // ncurses has nothing more buffered (it has already waited its ESC delay):
  // an ESC still waiting for a partner is the Esc key.
  std::vector<Pc::BiosKey> InputDrained();

 private:
  enum class State { Ground, Escape, ControlSequence, ShiftThree };

  void Decode(TerminalKey key, double nowSeconds, bool numLock, std::vector<Pc::BiosKey>& keys);

  State state = State::Ground;
  double lastSeconds = 0;  // when the current ESC or sequence byte came
};

}  // namespace Hosts
