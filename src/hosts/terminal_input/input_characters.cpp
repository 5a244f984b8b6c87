#include "hosts/terminal_input/input_characters.h"

namespace Hosts {

AssembledCharacter CharacterAssembler::Feed(unsigned char byte) {
  AssembledCharacter assembled;
  const char asChar = static_cast<char>(byte);
  // A byte that breaks off an unfinished character may start the next one:
  // it is tried once more on its own.
  for (int tries = 0; tries < 2; ++tries) {
    wchar_t character = 0;
    const std::size_t result = std::mbrtowc(&character, &asChar, 1, &state);
    if (result == static_cast<std::size_t>(-2)) {
      unfinished = true;
      return assembled;
    }
    if (result != static_cast<std::size_t>(-1)) {
      unfinished = false;
      assembled.character = character;
      return assembled;
    }
    assembled.dropped = true;
    const bool brokeOff = unfinished;
    Reset();
    if (!brokeOff) break;
  }
  return assembled;
}

void CharacterAssembler::Reset() {
  state = std::mbstate_t{};
  unfinished = false;
}

}  // namespace Hosts
