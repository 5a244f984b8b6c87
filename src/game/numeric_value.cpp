#include <charconv>
#include <limits>
#include <system_error>
#include <string>
#include <string_view>

#include "game/game.h"

namespace Zifferon {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;

  // The longest leading part that forms a number, rewritten without its sign
  // and with the exponent letter as e. from_chars reads it the same in every
  // locale.
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string number;
  bool anyDigit = false;
  while (i < text.size() && IsDigit(text[i])) {
    number += text[i++];
    anyDigit = true;
  }
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && IsDigit(text[i])) {
      number += text[i++];
      anyDigit = true;
    }
  }
  if (!anyDigit) return 0;

  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    bool exponentDigit = false;
    while (j < text.size() && IsDigit(text[j])) {
      exponent += text[j++];
      exponentDigit = true;
    }
    // A letter without digits behind it is not part of the number.
    if (exponentDigit) number += exponent;
  }
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // Out of range: from_chars leaves value alone; the number is too large or
  // too small to matter, so take its sign with the largest or no magnitude.
  if (result.ec == std::errc::result_out_of_range) {
    const bool tiny = number.find("e-") != std::string::npos;
    value = tiny ? 0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

bool GuessAcceptable(std::string_view text) { return NumericValue(text) > 11 && text.size() == 3; }

}  // namespace Zifferon
