#include <locale.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "game/game.h"

namespace Zifferon {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C library's conversion in the C locale, whatever locale the program
// runs in: a point is the decimal point.
double ConvertDecimal(const std::string& number, bool& outOfRange) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  errno = 0;
  const double value = strtod_l(number.c_str(), nullptr, cLocale);
  outOfRange = errno == ERANGE;
  return value;
}

}  // namespace

double NumericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;

  // The longest leading part that forms a number, rewritten without its sign
  // and with the exponent letter as e.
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
  bool outOfRange = false;
  double value = ConvertDecimal(number, outOfRange);
  // Out of range: the number is too large or too small to matter, so take
  // its sign with the largest or no magnitude.
  if (outOfRange) {
    const bool tiny = number.find("e-") != std::string::npos;
    value = tiny ? 0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -value : value;
}

bool GuessAcceptable(std::string_view text) { return NumericValue(text) > 11 && text.size() == 3; }

}  // namespace Zifferon
