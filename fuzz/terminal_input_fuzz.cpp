// Feeds arbitrary streams of terminal input, as ncurses hands it over, to
// the decoding that turns it into BIOS keystrokes and mouse buttons. Nothing
// may crash, and what comes out must be a keystroke a PC keyboard can make.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "hosts/terminal/input_characters.h"
#include "hosts/terminal/key_decoder.h"
#include "hosts/terminal/mouse_report.h"

namespace {

void Check(const std::vector<Pc::BiosKey>& keys) {
  for (const Pc::BiosKey& key : keys) {
    // An extended key is character 0 with a scan code; nothing else has 0.
    if (key.character == 0 && key.scanCode == 0) std::abort();
  }
}

}  // namespace

// The terminal's characters as the game's players mostly have them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Hosts::CharacterAssembler characters;
  Hosts::KeyDecoder decoder;
  int buttons = 0;
  double nowSeconds = 0;
  // Each record: a kind byte, two value bytes and a time step byte.
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    const std::uint8_t kind = data[i];
    const int value = data[i + 1] | (data[i + 2] << 8);
    nowSeconds += data[i + 3] / 1000.0;
    const bool numLock = (kind & 0x10) != 0;
    switch (kind & 0x03) {
      case 0: {
        // A byte, as the host reads them, put together into characters.
        const Hosts::AssembledCharacter assembled = characters.Feed(static_cast<unsigned char>(value & 0xFF));
        if (assembled.dropped) Check(decoder.InputDrained());
        if (assembled.character) {
          Check(decoder.Feed(Hosts::TerminalKey{false, static_cast<int>(*assembled.character)}, nowSeconds, numLock));
        }
        break;
      }
      case 1:
        Check(decoder.Feed(Hosts::TerminalKey{false, value}, nowSeconds, numLock));
        break;
      case 2:
        characters.Reset();
        Check(decoder.Feed(Hosts::TerminalKey{true, value}, nowSeconds, numLock));
        break;
      default: {
        const unsigned long bstate = static_cast<unsigned long>(value) * 2654435761UL;
        const Hosts::ButtonChange change = Hosts::ButtonsAfter(buttons, bstate);
        if ((change.now | change.afterwards) & ~7) std::abort();
        buttons = change.afterwards;
        Check(decoder.InputDrained());
        break;
      }
    }
  }
  Check(decoder.InputDrained());
  return 0;
}
