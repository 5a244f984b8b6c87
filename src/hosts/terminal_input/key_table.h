// The byte sequences terminals send for keys, as data: every common form of
// each key whatever the terminal description says (xterm, VT220, rxvt, the
// Linux console, PuTTY, tmux), and the terminal description's own strings
// for the keys it names. Each stands for a PC key.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/input_queue.h"
#include "pc/keystrokes.h"

namespace Hosts {

// A key of the PC a sequence stands for: a named key or a keypad key, with
// the modifiers the form itself carries (rxvt's shifted arrows).
struct SequenceKey {
  enum class Kind { Named, Keypad };
  Kind kind = Kind::Named;
  Pc::NamedKey named = Pc::NamedKey::Esc;
  Pc::KeypadKey keypad = Pc::KeypadKey::Enter;
  Pc::Modifiers modifiers;
  bool operator==(const SequenceKey&) const = default;
};

// A sequence in its plain form: xterm's modifier parameter left out, so
// that ESC [ 1 ; 5 A is looked up as ESC [ A with Ctrl, ESC [ 3 ; 5 ~ as
// ESC [ 3 ~ with Ctrl, ESC O 5 P as ESC O P with Ctrl.
struct KeySequence {
  std::string_view bytes;
  SequenceKey key;
};

// The terminal description's capabilities that name keys, by their terminfo
// names (standard and the extended ones of xterm's keypad).
struct KeyCapability {
  const char* name;
  SequenceKey key;
};
std::span<const KeyCapability> KeyCapabilities();

// The sequences of one terminal, looked up by their bytes.
class KeyMap {
 public:
  KeyMap();  // the common forms
  // A sequence of the terminal's description. A common form keeps its
  // meaning; a string that is no escape sequence is left out.
  void Add(std::string_view bytes, SequenceKey key);
  std::optional<SequenceKey> Find(std::string_view bytes) const;

 private:
  std::vector<std::pair<std::string, SequenceKey>> entries;
};

// xterm's modifier parameter: 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl and
// 8 for Meta (taken as Alt). None for a number that is no such parameter.
std::optional<Pc::Modifiers> ModifiersOfParameter(int parameter);

// The keystroke of a sequence's key sent with modifiers; for the keypad its
// place, which the machine types with its own Num Lock. The keypad keys are
// the same with any modifier.
std::optional<Pc::KeyReport> KeystrokeOfSequence(const SequenceKey& key, Pc::Modifiers modifiers);

}  // namespace Hosts
