// The keys of a script read from a pipe or a file, decoded as a terminal's
// keys are (escape sequences included), waiting to be handed to the game
// one at a time. A line's end is the Enter key, whichever way the file
// ends its lines.
#pragma once

#include <deque>
#include <optional>
#include <string_view>

#include "hosts/terminal_input/input_decoder.h"
#include "pc/keyboard.h"

namespace Hosts {

class ScriptKeys {
 public:
  // Bytes read at nowSeconds.
  void Feed(std::string_view bytes, double nowSeconds);
  // When a sequence begun is to be given up (an ESC alone is the Esc key),
  // if one waits.
  std::optional<double> Deadline() const { return decoder.Deadline(); }
  void Expire(double nowSeconds);
  // The script has ended: what waits unfinished is given up.
  void End();

  // The next key, taken from the script.
  std::optional<Pc::BiosKey> Next();

 private:
  void Take(const std::vector<InputEvent>& events);

  InputDecoder decoder;
  std::deque<Pc::BiosKey> keys;
  bool afterReturn = false;  // the last byte was a carriage return
};

}  // namespace Hosts
