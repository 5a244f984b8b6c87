#include "hosts/terminal_input/input_decoder.h"

#include <algorithm>
#include <string>
#include <utility>

#include "pc/cp437.h"

namespace Hosts {

namespace {

constexpr unsigned char Esc = 0x1B;
constexpr unsigned char Bell = 0x07;
constexpr unsigned char Cancel = 0x18;
constexpr unsigned char Substitute = 0x1A;
constexpr int MaxParameterValue = 65535;
// After its ESC, the rest of a sequence may come this much later than the
// escape wait.
constexpr double SequenceWaitFactor = 4;

bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool OpensControlString(unsigned char byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

}  // namespace

InputDecoder::InputDecoder(KeyMap keyMap, double escapeWait) : keys(std::move(keyMap)), escapeWaitSeconds(escapeWait) {}

void InputDecoder::Feed(std::string_view bytes, double nowSeconds, std::vector<InputEvent>& events) {
  for (const char byte : bytes) Byte(static_cast<unsigned char>(byte), nowSeconds, events);
}

double InputDecoder::WaitSeconds() const {
  return state == State::Escape ? escapeWaitSeconds : escapeWaitSeconds * SequenceWaitFactor;
}

std::optional<double> InputDecoder::Deadline() const {
  if (state == State::Ground) return std::nullopt;
  return lastSeconds + WaitSeconds();
}

void InputDecoder::Expire(double nowSeconds, std::vector<InputEvent>& events) {
  if (state != State::Ground && nowSeconds >= lastSeconds + WaitSeconds()) GiveUp(events);
}

void InputDecoder::Key(const std::optional<Pc::KeyReport>& key, std::vector<InputEvent>& events) {
  if (!key) return;
  InputEvent event;
  event.key = *key;
  events.push_back(event);
}

void InputDecoder::Start(State next) {
  state = next;
  malformed = false;
  privateMarker = 0;
  intermediate = false;
  parameterCount = 0;
  std::fill(std::begin(parameters), std::end(parameters), 0);
}

// What a sequence still waiting for its end means when nothing more comes.
void InputDecoder::GiveUp(std::vector<InputEvent>& events) {
  const State was = state;
  state = State::Ground;
  if (was == State::Escape) {
    Key(Pc::KeystrokeOf(Pc::NamedKey::Esc), events);
  } else if (was == State::Ss3 && sequence.size() == 2) {
    Key(Pc::AltKeystrokeOf('O'), events);  // Alt+Shift+O
  } else if (was == State::ControlString && stringBytes == 0) {
    Key(Pc::AltKeystrokeOf(stringOpener), events);  // Alt+Shift+P, Alt+Shift+X
  }
}

void InputDecoder::EndControlString() {
  state = State::Ground;
  // DECRQSS's report of a valid request: DCS 1 $ r, the setting, ST.
  if (stringOpener != 'P' || stringTooLong || !stringBody.starts_with("1$r")) return;
  if (answers.statusStrings.size() < MaxStatusStrings) answers.statusStrings.push_back(stringBody.substr(3));
}

TerminalAnswers InputDecoder::TakeAnswers() { return std::exchange(answers, TerminalAnswers{}); }

void InputDecoder::Byte(unsigned char byte, double nowSeconds, std::vector<InputEvent>& events) {
  if (state != State::Ground && nowSeconds - lastSeconds > WaitSeconds()) GiveUp(events);
  lastSeconds = nowSeconds;
  if (state != State::Ground) {
    if (sequence.size() < MaxSequenceBytes) {
      sequence += static_cast<char>(byte);
    } else {
      malformed = true;
    }
  }
  switch (state) {
    case State::Ground:
      Ground(byte, events);
      return;
    case State::Escape:
      Escape(byte, events);
      return;
    case State::Csi:
      if (Parameter(byte)) return;
      if (IsIntermediate(byte)) {
        // rxvt ends its shifted keys with $ (ESC [ 2 $): a final here.
        if (byte == '$' && privateMarker == 0 && !intermediate && parameterCount == 1) {
          DispatchCsi(byte, events);
          return;
        }
        intermediate = true;
        return;
      }
      if (IsFinal(byte)) {
        DispatchCsi(byte, events);
        return;
      }
      break;
    case State::Ss3:
      if (Parameter(byte)) return;
      if (IsFinal(byte)) {
        DispatchSs3(byte, events);
        return;
      }
      Key(Pc::AltKeystrokeOf('O'), events);
      break;
    case State::LinuxFunction:
      if (byte >= 'A' && byte <= 'E') {
        state = State::Ground;
        SequenceKey(sequence, 1, {}, events);
        return;
      }
      break;
    case State::MouseBytes:
      if (byte >= 0x20) {
        MouseByte(byte, events);
        return;
      }
      break;
    case State::ControlString:
      // Only the time-out ends a string that never finishes; of its body no
      // more is kept than an answer needs.
      if (byte == Esc) {
        state = State::ControlStringEscape;
      } else if (byte == Bell) {
        EndControlString();
      } else if (byte == Cancel || byte == Substitute) {
        state = State::Ground;
      } else {
        ++stringBytes;
        if (stringOpener == 'P' && !stringTooLong) {
          stringTooLong = stringBody.size() >= MaxStatusStringBytes + 3;
          if (stringTooLong) {
            stringBody.clear();
          } else {
            stringBody += static_cast<char>(byte);
          }
        }
      }
      return;
    case State::ControlStringEscape:
      if (byte == '\\') {
        EndControlString();  // the string terminator
        return;
      }
      // Another sequence ends the string and begins.
      sequence = "\033";
      sequence += static_cast<char>(byte);
      state = State::Escape;
      Escape(byte, events);
      return;
  }
  // A byte that cannot go on the sequence: the sequence is dropped, and the
  // byte counts on its own.
  state = State::Ground;
  Ground(byte, events);
}

void InputDecoder::Ground(unsigned char byte, std::vector<InputEvent>& events) {
  if (byte == Esc) {
    characters.Reset();
    state = State::Escape;
    sequence = "\033";
    return;
  }
  const AssembledCharacter assembled = characters.Feed(byte);
  if (!assembled.character) return;
  const auto character = static_cast<char32_t>(*assembled.character);
  if (character < 0x80) {
    Key(Pc::CharacterKeystroke(static_cast<char>(character)), events);
  } else if (character < 0xA0) {
    // A C1 control: the ESC sequence it stands for (CSI for ESC [ ...).
    state = State::Escape;
    sequence = "\033";
    const auto seven = static_cast<unsigned char>(character - 0x40);
    sequence += static_cast<char>(seven);
    Escape(seven, events);
  } else if (const auto code = Pc::UnicodeToCp437(character)) {
    Key(Pc::BiosKey{*code, 0}, events);
  }
}

void InputDecoder::Escape(unsigned char byte, std::vector<InputEvent>& events) {
  if (byte == '[') {
    Start(State::Csi);
  } else if (byte == 'O') {
    Start(State::Ss3);
  } else if (OpensControlString(byte)) {
    state = State::ControlString;
    stringOpener = static_cast<char>(byte);
    stringBytes = 0;
    stringBody.clear();
    stringTooLong = false;
  } else if (byte == Esc) {
    // ESC ESC: the first is the Esc key, the second may begin a sequence.
    Key(Pc::KeystrokeOf(Pc::NamedKey::Esc), events);
    sequence = "\033";
  } else if (byte >= 0x20 && byte < 0x7F) {
    state = State::Ground;
    Key(Pc::AltKeystrokeOf(static_cast<char>(byte)), events);
  } else if (byte >= 0x80) {
    // No character of the US keyboard: the ESC was the Esc key.
    state = State::Ground;
    Key(Pc::KeystrokeOf(Pc::NamedKey::Esc), events);
    Ground(byte, events);
  } else {
    state = State::Ground;  // Alt with a control character: no key
  }
}

bool InputDecoder::Parameter(unsigned char byte) {
  if (byte < 0x30 || byte > 0x3F) return false;
  if (intermediate) {
    malformed = true;
  } else if (byte >= '<') {
    // A private marker, only as the first byte.
    if (parameterCount != 0 || privateMarker != 0 || sequence.size() != 3) malformed = true;
    privateMarker = static_cast<char>(byte);
  } else if (byte == ';') {
    if (parameterCount == 0) parameterCount = 1;
    if (parameterCount >= MaxParameters) {
      malformed = true;
    } else {
      ++parameterCount;
    }
  } else if (byte == ':') {
    malformed = true;  // sub-parameters: no key or report this program knows
  } else {
    if (parameterCount == 0) parameterCount = 1;
    int& value = parameters[parameterCount - 1];
    value = std::min(MaxParameterValue, value * 10 + (byte - '0'));
  }
  return true;
}

void InputDecoder::SequenceKey(std::string_view plainForm, int modifierParameter, Pc::Modifiers formModifiers,
                               std::vector<InputEvent>& events) {
  const auto key = keys.Find(plainForm);
  const auto modifiers = ModifiersOfParameter(modifierParameter);
  if (!key || !modifiers) return;
  const Pc::Modifiers held{modifiers->shift || formModifiers.shift, modifiers->ctrl || formModifiers.ctrl,
                           modifiers->alt || formModifiers.alt};
  Key(KeystrokeOfSequence(*key, held), events);
}

void InputDecoder::DispatchCsi(unsigned char final, std::vector<InputEvent>& events) {
  state = State::Ground;
  if (privateMarker == '?' && final == 'c') {
    // The primary device attributes, however many: an answer, not a key.
    if (answers.deviceAttributes < MaxParameterValue) ++answers.deviceAttributes;
    return;
  }
  if (malformed) return;
  const std::size_t count = parameterCount;
  if (privateMarker == '<') {
    if ((final != 'M' && final != 'm') || count != 3 || intermediate) return;
    InputEvent event;
    event.kind = InputEvent::Kind::Mouse;
    event.mouse = MouseReport{parameters[0], final == 'm', true, parameters[1], parameters[2]};
    events.push_back(event);
    return;
  }
  if (privateMarker != 0 || intermediate) return;
  if (final == '[' && count == 0) {
    state = State::LinuxFunction;  // ESC [ [ A: the Linux console's F1
    return;
  }
  if (final == 'M' && count == 0) {
    Start(State::MouseBytes);  // the old form: three bytes follow
    mouseCount = 0;
    utf8Lead = 0;
    return;
  }
  if (final == 'M' && count == 3) {
    // urxvt's form: the old form's numbers in decimal.
    if (parameters[0] < 32) return;
    InputEvent event;
    event.kind = InputEvent::Kind::Mouse;
    event.mouse = MouseReport{parameters[0] - 32, false, false, parameters[1], parameters[2]};
    events.push_back(event);
    return;
  }
  if ((final == 'I' || final == 'O') && count == 0) {
    InputEvent event;
    event.kind = final == 'I' ? InputEvent::Kind::FocusIn : InputEvent::Kind::FocusOut;
    events.push_back(event);
    return;
  }
  // The description's own strings, exactly as sent.
  if (const auto exact = keys.Find(sequence)) {
    Key(KeystrokeOfSequence(*exact, {}), events);
    return;
  }
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    // ESC [ n ~ with xterm's modifier after the number, or rxvt's Shift ($),
    // Ctrl (^) and both (@) in place of the ~.
    if (count == 0 || count > 2) return;
    const Pc::Modifiers form{final == '$' || final == '@', final == '^' || final == '@', false};
    if (final != '~' && count != 1) return;
    SequenceKey("\033[" + std::to_string(parameters[0]) + "~", count == 2 ? parameters[1] : 1, form, events);
    return;
  }
  // ESC [ A, or ESC [ 1 ; m A with a modifier.
  int modifier = 1;
  if (count == 2 && parameters[0] <= 1) {
    modifier = parameters[1];
  } else if (count == 1 && parameters[0] > 1) {
    return;
  } else if (count > 2) {
    return;
  }
  SequenceKey(std::string("\033[") + static_cast<char>(final), modifier, {}, events);
}

void InputDecoder::DispatchSs3(unsigned char final, std::vector<InputEvent>& events) {
  state = State::Ground;
  if (malformed || privateMarker != 0 || parameterCount > 2) return;
  // ESC O 5 P and ESC O 1 ; 5 P: F1 with Ctrl in older forms.
  const int modifier = parameterCount == 0 ? 1 : parameters[parameterCount - 1];
  SequenceKey(std::string("\033O") + static_cast<char>(final), modifier, {}, events);
}

void InputDecoder::MouseByte(unsigned char byte, std::vector<InputEvent>& events) {
  // The old form's bytes are 32 plus the value; with mode 1005 a value of
  // 96 or more comes as a two-byte UTF-8 character instead.
  if (utf8Lead != 0) {
    const int lead = utf8Lead;
    utf8Lead = 0;
    if (byte >= 0x80 && byte <= 0xBF) {
      MouseValue(((lead & 0x1F) << 6) | (byte & 0x3F), events);
      return;
    }
    MouseValue(lead, events);
    if (state != State::MouseBytes) {
      // The lead byte completed a report; this byte counts on its own.
      Ground(byte, events);
      return;
    }
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8Lead = byte;
    return;
  }
  MouseValue(byte, events);
}

void InputDecoder::MouseValue(int value, std::vector<InputEvent>& events) {
  mouseValues[mouseCount++] = value - 32;
  if (mouseCount < 3) return;
  state = State::Ground;
  if (mouseValues[1] < 1 || mouseValues[2] < 1) return;  // beyond what the form can say
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.mouse = MouseReport{mouseValues[0], false, false, mouseValues[1], mouseValues[2]};
  events.push_back(event);
}

}  // namespace Hosts
