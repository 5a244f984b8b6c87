// Turns the bytes the terminal sends into the PC's keystrokes and into
// mouse and focus reports. Escape sequences in every common form are
// decoded here (ncurses' own key translation is not used): keys by the key
// table, mouse reports in all their encodings whatever was asked for,
// focus reports; control strings (OSC, DCS, APC, PM, SOS) are swallowed
// whole, whatever their length. The terminal's answers to the program's
// questions are kept apart, never typed. An ESC that nothing follows within
// the escape wait is the Esc key; ESC and a character are Alt with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal_input/input_characters.h"
#include "hosts/terminal_input/key_table.h"
#include "hosts/terminal_input/mouse_report.h"
#include "pc/input_queue.h"
#include "pc/keyboard.h"

namespace Hosts {

struct InputEvent {
  enum class Kind { Key, Mouse, FocusIn, FocusOut };
  Kind kind = Kind::Key;
  // For a key: the keystroke typed, or for the keypad its place, which the
  // machine types with its own Num Lock.
  Pc::KeyReport key;
  MouseReport mouse;  // for a mouse report
  bool operator==(const InputEvent&) const = default;
};

// What the terminal answered to the program's questions.
struct TerminalAnswers {
  // Primary device attributes reports (CSI ? ... c), which every terminal
  // gives, in the order asked, after whatever it answers before.
  int deviceAttributes = 0;
  // The settings of valid DECRQSS reports (DCS 1 $ r ... ST), the text
  // between "$r" and the string's end; a few at most.
  std::vector<std::string> statusStrings;
  bool operator==(const TerminalAnswers&) const = default;
};

class InputDecoder {
 public:
  // The wait for the rest of a sequence after its ESC: short at home, so
  // that Esc answers at once; longer over a network link, whose delays
  // would otherwise split a cursor key into Esc and letters.
  static constexpr double LocalEscapeWaitSeconds = 0.025;
  static constexpr double RemoteEscapeWaitSeconds = 0.1;
  // A report's settings longer than this are no answer to this program.
  static constexpr std::size_t MaxStatusStringBytes = 48;
  static constexpr std::size_t MaxStatusStrings = 4;

  explicit InputDecoder(KeyMap keys = {}, double escapeWaitSeconds = LocalEscapeWaitSeconds);

  // Bytes read at nowSeconds; the events they complete are appended.
  void Feed(std::string_view bytes, double nowSeconds, std::vector<InputEvent>& events);
  // When an unfinished sequence is to be given up (an ESC alone becomes
  // Esc), if one is waiting.
  std::optional<double> Deadline() const;
  // Gives up what has waited past its deadline.
  void Expire(double nowSeconds, std::vector<InputEvent>& events);
  // The answers decoded since the last call.
  TerminalAnswers TakeAnswers();

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, MouseBytes, ControlString, ControlStringEscape };

  void Byte(unsigned char byte, double nowSeconds, std::vector<InputEvent>& events);
  void Ground(unsigned char byte, std::vector<InputEvent>& events);
  void Escape(unsigned char byte, std::vector<InputEvent>& events);
  // Collects a parameter byte; false when the byte is no parameter byte.
  bool Parameter(unsigned char byte);
  void DispatchCsi(unsigned char final, std::vector<InputEvent>& events);
  void DispatchSs3(unsigned char final, std::vector<InputEvent>& events);
  void MouseByte(unsigned char byte, std::vector<InputEvent>& events);
  void MouseValue(int value, std::vector<InputEvent>& events);
  void GiveUp(std::vector<InputEvent>& events);
  // A control string ended: keeps it if it is an answer.
  void EndControlString();
  void Start(State next);
  void Key(const std::optional<Pc::KeyReport>& key, std::vector<InputEvent>& events);
  void SequenceKey(std::string_view plainForm, int modifierParameter, Pc::Modifiers formModifiers,
                   std::vector<InputEvent>& events);
  double WaitSeconds() const;

  static constexpr std::size_t MaxParameters = 16;
  static constexpr std::size_t MaxSequenceBytes = 64;

  KeyMap keys;
  double escapeWaitSeconds;
  CharacterAssembler characters;
  State state = State::Ground;
  double lastSeconds = 0;  // when the current sequence's last byte came
  std::string sequence;  // its bytes from the ESC, up to MaxSequenceBytes
  bool malformed = false;
  char privateMarker = 0;
  bool intermediate = false;
  int parameters[MaxParameters] = {};
  std::size_t parameterCount = 0;
  int mouseValues[3] = {};
  int mouseCount = 0;
  int utf8Lead = 0;  // the first byte of a two-byte mouse coordinate
  char stringOpener = 0;
  std::size_t stringBytes = 0;
  // Of a DCS, the body as far as an answer's goes; cleared when longer.
  std::string stringBody;
  bool stringTooLong = false;
  TerminalAnswers answers;
};

}  // namespace Hosts
