// The characters in the terminal's input bytes, in the locale's character
// set. ncurses' wget_wch throws away everything that follows a byte that is
// no character, up to the end of what it can read at once; here a byte that
// starts or continues nothing is dropped alone, and what follows it counts.
#pragma once

#include <cwchar>
#include <optional>

namespace Hosts {

class CharacterAssembler {
 public:
  // The character this byte completes, if any. A character may come in
  // several reads.
  std::optional<wchar_t> Feed(unsigned char byte);
  // A key code came between: an unfinished character is given up.
  void Reset();

 private:
  std::mbstate_t state{};
  bool unfinished = false;
};

}  // namespace Hosts
