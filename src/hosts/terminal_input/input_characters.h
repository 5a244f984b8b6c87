// The characters in the terminal's input bytes, in the locale's character
// set. ncurses' wget_wch throws away everything that follows a byte that is
// no character, up to the end of what it can read at once; here a byte that
// starts or continues nothing is dropped alone, and what follows it counts.
#pragma once

#include <cwchar>
#include <optional>

namespace Hosts {

struct AssembledCharacter {
  // Bytes that were no character went, just before the character if there
  // is one: what came before them and what comes after are not neighbours.
  bool dropped = false;
  std::optional<wchar_t> character;
};

class CharacterAssembler {
 public:
  // What this byte completes or drops. A character may come in several
  // reads.
  AssembledCharacter Feed(unsigned char byte);
  // A key code came between: an unfinished character is given up.
  void Reset();
  // A character has begun and not ended.
  bool Unfinished() const { return unfinished; }

 private:
  std::mbstate_t state{};
  bool unfinished = false;
};

}  // namespace Hosts
