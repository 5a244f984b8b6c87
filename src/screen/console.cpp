#include "screen/console.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <type_traits>

#include "pc/machine.h"

namespace Zifferon {

namespace {
Pc::Machine& Machine() { return Pc::TheMachine(); }
// The only way from the game to the host: the waits, the clock, the bell
// and the lock toggles go through here, to the machine's, which reach it.
Pc::Machine& Host() { return Pc::TheMachine(); }

void WriteShiftFlags(std::uint8_t flags) {
  Machine().keyboard.WriteShiftFlags(flags);
  Host().ShiftFlagsWritten(flags);
}
}  // namespace

void ClearScreen() { Machine().screen.Clear(); }

void Locate(int row, int column) { Machine().screen.MoveCursor(row, column); }

void SetCursorVisible(bool on) { Machine().screen.SetCursorVisible(on); }

void SetCursorShape(int startLine, int stopLine) {
  Machine().screen.SetCursorShape(startLine, stopLine);
}

void SetColor(int foreground, int background, int border) {
  Pc::TextScreen& screen = Machine().screen;
  if (foreground != KeepColor) screen.foreground = foreground & 0x0F;
  if (background != KeepColor) screen.background = background & 0x07;
  if (border != KeepColor) screen.SetBorderColor(border);
}

void PrintText(std::string_view text) {
  Pc::TextScreen& screen = Machine().screen;
  for (const char c : text) screen.Write(static_cast<unsigned char>(c));
}

void PrintSpaces(int count) {
  for (int i = 0; i < count; ++i) Machine().screen.Write(' ');
}

std::string FormatNumber(double value) {
  char digits[64];
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(value));
  } else {
    std::snprintf(digits, sizeof digits, "%.7g", std::fabs(value));
  }
  return std::string(value < 0 ? "-" : " ") + digits + " ";
}

void PrintNumber(double value) { PrintText(FormatNumber(value)); }

namespace {

// A field's text right-aligned in its width, or marked with % when it does
// not fit (never cut).
std::string Fitted(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return "%" + text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// One field of a format, a run of # with an optional decimal point inside,
// for a whole number: its digits, and the decimals as zeros.
std::string FieldText(long long value, int width, int decimals) {
  char digits[24];
  char* first = std::end(digits);
  // Negated as unsigned, so that the smallest value has its digits too.
  unsigned long long magnitude = value < 0 ? 0 - static_cast<unsigned long long>(value) : value;
  do {
    *--first = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::string text = value < 0 ? "-" : "";
  text.append(first, std::end(digits));
  if (decimals > 0) text += "." + std::string(static_cast<std::size_t>(decimals), '0');
  return Fitted(text, width);
}

std::string FieldText(double value, int width, int decimals) {
  // Round half away from zero, as the PC's number formatting does, not to even.
  if (decimals == 0) {
    const double rounded = std::round(value);
    // Whole numbers as integers: formatting a double costs many times more,
    // and the computer's turn prints one for every index it draws.
    if (std::fabs(rounded) < 0x1p62) return FieldText(static_cast<long long>(rounded), width, 0);
  }
  char text[64];
  const double scale = std::pow(10.0, decimals);
  double rounded = std::round(value * scale) / scale;
  if (rounded == 0) rounded = 0;  // no "-0.00"
  std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
  return Fitted(text, width);
}

template <typename Value>
std::string Formatted(std::string_view format, std::initializer_list<Value> values) {
  std::string out;
  auto value = values.begin();
  std::size_t i = 0;
  while (i < format.size()) {
    const bool fieldStarts =
        format[i] == '#' || (format[i] == '.' && i + 1 < format.size() && format[i + 1] == '#');
    if (!fieldStarts) {
      out += format[i++];
      continue;
    }
    int width = 0;
    int decimals = 0;
    bool afterPoint = false;
    while (i < format.size()) {
      if (format[i] == '#') {
        ++width;
        if (afterPoint) ++decimals;
      } else if (format[i] == '.' && !afterPoint && i + 1 < format.size() && format[i + 1] == '#') {
        ++width;
        afterPoint = true;
      } else {
        break;
      }
      ++i;
    }
    if (value == values.end()) break;  // no value left: output stops here
    using Whole = std::conditional_t<std::is_integral_v<Value>, long long, double>;
    out += FieldText(static_cast<Whole>(*value++), width, decimals);
  }
  return out;
}

}  // namespace

std::string FormatUsing(std::string_view format, std::initializer_list<double> values) {
  return Formatted(format, values);
}

std::string FormatUsing(std::string_view format, std::initializer_list<int> values) {
  return Formatted(format, values);
}

void PrintUsing(std::string_view format, std::initializer_list<double> values) {
  PrintText(FormatUsing(format, values));
}

void PrintUsing(std::string_view format, std::initializer_list<int> values) {
  PrintText(FormatUsing(format, values));
}

std::string ReadKey() {
  const auto key = Machine().keyboard.Take();
  if (!key) return "";
  if (key->character == 0) return std::string(1, '\0') + static_cast<char>(key->scanCode);
  return std::string(1, static_cast<char>(key->character));
}

bool KeyWaiting() { return Machine().keyboard.KeyWaiting(); }

void DiscardTypeAhead() {
  Host().TakeWaitingInput();  // what was typed but not yet taken in goes too
  Machine().keyboard.DiscardTypeAhead();
}

void KeyboardTogglesOff() { WriteShiftFlags(0); }

void NumLockOn() { WriteShiftFlags(Pc::ToggleBits::NumLock); }

void HaltUntilInput() { Host().WaitForInput(); }

void Tone(double frequencyHz, double durationTicks) {
  Pc::Speaker& speaker = Machine().speaker;
  const double roomAt = speaker.RoomAt(Host().MonotonicSeconds());
  if (roomAt > Host().MonotonicSeconds()) Host().WaitUntil(roomAt);
  speaker.Queue(frequencyHz, durationTicks, Host().MonotonicSeconds());
  // A tone marks a moment the player should see: show the screen as it is.
  Host().ShowScreen();
}

void Beep() {
  // The BIOS beep: about 800 Hz for a quarter of a second.
  constexpr double BeepFrequencyHz = 800;
  constexpr double BeepTicks = 0.25 * Pc::Speaker::TicksPerSecond;
  if (Machine().speaker.audible) {
    Tone(BeepFrequencyHz, BeepTicks);
  } else {
    Host().Bell();
  }
}

double Timer() { return Host().LocalTime().SecondsSinceMidnight(); }

std::string TimeString() {
  const Pc::WallClockTime now = Host().LocalTime();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour % 100, now.minute % 100,
                static_cast<int>(now.second) % 100);
  return text;
}

std::string DateString() {
  const Pc::WallClockTime now = Host().LocalTime();
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month % 100, now.day % 100,
                now.year % 10000);
  return text;
}

double Random() { return Machine().random.Next(); }

void Randomize(double seed) { Machine().random.Seed(seed); }

}  // namespace Zifferon
