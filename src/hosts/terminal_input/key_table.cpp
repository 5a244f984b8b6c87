/*
 * Turns key sequences into PC keys in two steps: KeyMap finds the SequenceKey for a sequence's
 * bytes, and KeystrokeOfSequence makes the key report from it and the modifiers sent with it. Two
 * constant tables supply the data, one of byte strings and one of capability names. A KeyMap
 * starts with its own copy of the first table and can then be extended through Add, which never
 * replaces an entry. ModifiersOfParameter decodes the modifier number separately, so the tables
 * need no entry for each combination of key and modifier.
 */
#include "hosts/terminal_input/key_table.h"

#include <algorithm>

namespace Hosts {

namespace {

using Pc::KeypadKey;
using Pc::NamedKey;

// The keypad member is filler here, as the named one is in Keypad. It is the same fixed value each
// time, so two equal named keys also compare equal under SequenceKey's memberwise comparison.
constexpr SequenceKey Named(NamedKey key, Pc::Modifiers modifiers = {}) {
  return SequenceKey{SequenceKey::Kind::Named, key, Pc::KeypadKey::Enter, modifiers};
}
constexpr SequenceKey Keypad(KeypadKey key) { return SequenceKey{SequenceKey::Kind::Keypad, NamedKey::Esc, key, {}}; }

// The order of the members is Shift, Ctrl, Alt, which is not the bit order of xterm's parameter,
// where Alt comes before Ctrl.
constexpr Pc::Modifiers Shift{true, false, false};
constexpr Pc::Modifiers Ctrl{false, true, false};

// Each byte string may stand here only once: the constructor copies the rows unchecked and Find
// returns the first match, so a later duplicate would never be reached. Case matters, as ESC O A
// is Up but ESC O a is Ctrl+Up. The CSI forms of F1 to F4 are needed for lookups with the
// parameter left out: ESC [ 1 ; 2 P is sought as ESC [ P and, with Shift from the 2, gives
// Shift+F1.
constexpr KeySequence Sequences[] = {
    // Cursor keys, normal (CSI) and application (SS3) mode.
    {"\033[A", Named(NamedKey::Up)},
    {"\033[B", Named(NamedKey::Down)},
    {"\033[C", Named(NamedKey::Right)},
    {"\033[D", Named(NamedKey::Left)},
    {"\033OA", Named(NamedKey::Up)},
    {"\033OB", Named(NamedKey::Down)},
    {"\033OC", Named(NamedKey::Right)},
    {"\033OD", Named(NamedKey::Left)},
    // rxvt's Shift and Ctrl with them.
    {"\033[a", Named(NamedKey::Up, Shift)},
    {"\033[b", Named(NamedKey::Down, Shift)},
    {"\033[c", Named(NamedKey::Right, Shift)},
    {"\033[d", Named(NamedKey::Left, Shift)},
    {"\033Oa", Named(NamedKey::Up, Ctrl)},
    {"\033Ob", Named(NamedKey::Down, Ctrl)},
    {"\033Oc", Named(NamedKey::Right, Ctrl)},
    {"\033Od", Named(NamedKey::Left, Ctrl)},
    // Home and End: xterm's, VT220's (1~ 4~), rxvt's (7~ 8~).
    {"\033[H", Named(NamedKey::Home)},
    {"\033OH", Named(NamedKey::Home)},
    {"\033[1~", Named(NamedKey::Home)},
    {"\033[7~", Named(NamedKey::Home)},
    {"\033[F", Named(NamedKey::End)},
    {"\033OF", Named(NamedKey::End)},
    {"\033[4~", Named(NamedKey::End)},
    {"\033[8~", Named(NamedKey::End)},
    {"\033[2~", Named(NamedKey::Insert)},
    {"\033[3~", Named(NamedKey::Delete)},
    {"\033[5~", Named(NamedKey::PageUp)},
    {"\033[6~", Named(NamedKey::PageDown)},
    {"\033[Z", Named(NamedKey::Tab, Shift)},
    // Function keys: xterm's F1-F4 (SS3, and CSI with a modifier), the
    // VT220 numbers, the Linux console's F1-F5.
    {"\033OP", Named(NamedKey::F1)},
    {"\033OQ", Named(NamedKey::F2)},
    {"\033OR", Named(NamedKey::F3)},
    {"\033OS", Named(NamedKey::F4)},
    {"\033[P", Named(NamedKey::F1)},
    {"\033[Q", Named(NamedKey::F2)},
    {"\033[R", Named(NamedKey::F3)},
    {"\033[S", Named(NamedKey::F4)},
    {"\033[11~", Named(NamedKey::F1)},
    {"\033[12~", Named(NamedKey::F2)},
    {"\033[13~", Named(NamedKey::F3)},
    {"\033[14~", Named(NamedKey::F4)},
    {"\033[15~", Named(NamedKey::F5)},
    {"\033[17~", Named(NamedKey::F6)},
    {"\033[18~", Named(NamedKey::F7)},
    {"\033[19~", Named(NamedKey::F8)},
    {"\033[20~", Named(NamedKey::F9)},
    {"\033[21~", Named(NamedKey::F10)},
    {"\033[23~", Named(NamedKey::F11)},
    {"\033[24~", Named(NamedKey::F12)},
    // VT220's F13-F20, which rxvt and the Linux console send for Shift+F3
    // to Shift+F10 (their Shift+F1 and F2 are F11 and F12).
    {"\033[25~", Named(NamedKey::F3, Shift)},
    {"\033[26~", Named(NamedKey::F4, Shift)},
    {"\033[28~", Named(NamedKey::F5, Shift)},
    {"\033[29~", Named(NamedKey::F6, Shift)},
    {"\033[31~", Named(NamedKey::F7, Shift)},
    {"\033[32~", Named(NamedKey::F8, Shift)},
    {"\033[33~", Named(NamedKey::F9, Shift)},
    {"\033[34~", Named(NamedKey::F10, Shift)},
    {"\033[[A", Named(NamedKey::F1)},
    {"\033[[B", Named(NamedKey::F2)},
    {"\033[[C", Named(NamedKey::F3)},
    {"\033[[D", Named(NamedKey::F4)},
    {"\033[[E", Named(NamedKey::F5)},
    // The keypad in application mode, and its middle key in the forms of
    // normal mode (xterm's E, PuTTY's and the Linux console's G).
    {"\033Op", Keypad(KeypadKey::Digit0)},
    {"\033Oq", Keypad(KeypadKey::Digit1)},
    {"\033Or", Keypad(KeypadKey::Digit2)},
    {"\033Os", Keypad(KeypadKey::Digit3)},
    {"\033Ot", Keypad(KeypadKey::Digit4)},
    {"\033Ou", Keypad(KeypadKey::Digit5)},
    {"\033Ov", Keypad(KeypadKey::Digit6)},
    {"\033Ow", Keypad(KeypadKey::Digit7)},
    {"\033Ox", Keypad(KeypadKey::Digit8)},
    {"\033Oy", Keypad(KeypadKey::Digit9)},
    {"\033On", Keypad(KeypadKey::Decimal)},
    {"\033Oj", Keypad(KeypadKey::Star)},
    {"\033Ok", Keypad(KeypadKey::Plus)},
    {"\033Om", Keypad(KeypadKey::Minus)},
    {"\033Oo", Keypad(KeypadKey::Slash)},
    {"\033OM", Keypad(KeypadKey::Enter)},
    {"\033OE", Keypad(KeypadKey::Digit5)},
    {"\033[E", Keypad(KeypadKey::Digit5)},
    {"\033[G", Keypad(KeypadKey::Digit5)},
};

// These rows hold names, not bytes; the terminal's string for a name has to be passed to
// KeyMap::Add with the row's key. If a description gave ESC [ 2 5 ~ for kf13, Add would leave it
// as Shift+F3 from the table above, not Shift+F1.
constexpr KeyCapability Capabilities[] = {
    {"kcuu1", Named(NamedKey::Up)},
    {"kcud1", Named(NamedKey::Down)},
    {"kcub1", Named(NamedKey::Left)},
    {"kcuf1", Named(NamedKey::Right)},
    {"khome", Named(NamedKey::Home)},
    {"kend", Named(NamedKey::End)},
    {"kpp", Named(NamedKey::PageUp)},
    {"knp", Named(NamedKey::PageDown)},
    {"kich1", Named(NamedKey::Insert)},
    {"kdch1", Named(NamedKey::Delete)},
    {"kcbt", Named(NamedKey::Tab, Shift)},
    {"kf1", Named(NamedKey::F1)},
    {"kf2", Named(NamedKey::F2)},
    {"kf3", Named(NamedKey::F3)},
    {"kf4", Named(NamedKey::F4)},
    {"kf5", Named(NamedKey::F5)},
    {"kf6", Named(NamedKey::F6)},
    {"kf7", Named(NamedKey::F7)},
    {"kf8", Named(NamedKey::F8)},
    {"kf9", Named(NamedKey::F9)},
    {"kf10", Named(NamedKey::F10)},
    {"kf11", Named(NamedKey::F11)},
    {"kf12", Named(NamedKey::F12)},
    // F13-F24 are Shift+F1-F12 as xterm numbers them.
    {"kf13", Named(NamedKey::F1, Shift)},
    {"kf14", Named(NamedKey::F2, Shift)},
    {"kf15", Named(NamedKey::F3, Shift)},
    {"kf16", Named(NamedKey::F4, Shift)},
    {"kf17", Named(NamedKey::F5, Shift)},
    {"kf18", Named(NamedKey::F6, Shift)},
    {"kf19", Named(NamedKey::F7, Shift)},
    {"kf20", Named(NamedKey::F8, Shift)},
    {"kf21", Named(NamedKey::F9, Shift)},
    {"kf22", Named(NamedKey::F10, Shift)},
    {"kf23", Named(NamedKey::F11, Shift)},
    {"kf24", Named(NamedKey::F12, Shift)},
    {"kent", Keypad(KeypadKey::Enter)},
    {"ka1", Keypad(KeypadKey::Digit7)},
    {"ka2", Keypad(KeypadKey::Digit8)},
    {"ka3", Keypad(KeypadKey::Digit9)},
    {"kb1", Keypad(KeypadKey::Digit4)},
    {"kb2", Keypad(KeypadKey::Digit5)},
    {"kb3", Keypad(KeypadKey::Digit6)},
    {"kbeg", Keypad(KeypadKey::Digit5)},
    {"kc1", Keypad(KeypadKey::Digit1)},
    {"kc2", Keypad(KeypadKey::Digit2)},
    {"kc3", Keypad(KeypadKey::Digit3)},
    {"kpZRO", Keypad(KeypadKey::Digit0)},
    {"kpDOT", Keypad(KeypadKey::Decimal)},
    {"kpMUL", Keypad(KeypadKey::Star)},
    {"kpADD", Keypad(KeypadKey::Plus)},
    {"kpSUB", Keypad(KeypadKey::Minus)},
    {"kpDIV", Keypad(KeypadKey::Slash)},
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const KeyCapability> KeyCapabilities() { return Capabilities; }

KeyMap::KeyMap() {
  // The common forms go in before any Add can run, which is what gives them precedence over the
  // description's strings.
  for (const KeySequence& sequence : Sequences) entries.emplace_back(std::string(sequence.bytes), sequence.key);
}

void KeyMap::Add(std::string_view bytes, SequenceKey key) {
  // The length is tested first, so an empty string never has its first byte read. A lone ESC is
  // refused too, having only one byte. The search covers earlier additions as well, so of two
  // capabilities with the same string the first added wins.
  if (bytes.size() < 2 || bytes[0] != '\033' || Find(bytes)) return;
  entries.emplace_back(std::string(bytes), key);
}

std::optional<SequenceKey> KeyMap::Find(std::string_view bytes) const {
  // Only the whole string matches, never a prefix: ESC [ 1 finds nothing although ESC [ 1 ~ is
  // Home.
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == bytes; });
  if (found == entries.end()) return std::nullopt;
  return found->second;
}

std::optional<Pc::Modifiers> ModifiersOfParameter(int parameter) {
  if (parameter < 1 || parameter > 16) return std::nullopt;
  const int bits = parameter - 1;
  // The mask 10 is 2 + 8, so either Alt or Meta sets alt. Parameter 5 leaves bits 4, Ctrl alone; 9
  // leaves 8, Alt; 16 leaves 15, all three.
  return Pc::Modifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

std::optional<Pc::KeyReport> KeystrokeOfSequence(const SequenceKey& key, Pc::Modifiers modifiers) {
  if (key.kind == SequenceKey::Kind::Keypad) return Pc::KeyReport::At(Pc::PlaceOf(key.keypad));
  // Modifiers from the form and from the parameter add up: rxvt's ESC [ a carries Shift, and with
  // Ctrl passed in it becomes Ctrl+Shift+Up.
  const Pc::Modifiers held{modifiers.shift || key.modifiers.shift, modifiers.ctrl || key.modifiers.ctrl,
                           modifiers.alt || key.modifiers.alt};
  const std::optional<Pc::BiosKey> keystroke = Pc::KeystrokeOf(key.named, held);
  // A combination for which KeystrokeOf has no keystroke yields no report, so callers must expect
  // nothing even for a key that was found.
  if (!keystroke) return std::nullopt;
  return Pc::KeyReport(*keystroke);
}

}  // namespace Hosts
