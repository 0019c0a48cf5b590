#include "base/number_parser.h"

#include <cmath>

#include "base/blanks.h"
#include "base/string_table.h"

namespace base {
namespace {

NumberParse Fail(NumberError error, std::size_t index) {
  return NumberParse{0.0, error, static_cast<int>(index) + 1};
}

// String-table ids of the number error texts.
constexpr int kBadStartAllowed = 1;
constexpr int kBadStartDigitsOnly = 2;
constexpr int kSignOnlyText = 3;
constexpr int kBadCharacterAllowed = 4;
constexpr int kBadCharacterDigitsOnly = 5;
constexpr int kTooManyDecimalsText = 6;
constexpr int kAllowedHere = 7;
constexpr int kNoDecimals = 8;
constexpr int kOneDecimal = 9;
constexpr int kUpToDecimalsBefore = 10;
constexpr int kUpToDecimalsAfter = 11;
constexpr int kDotsAllowed = 12;
constexpr int kCaption = 13;

}  // namespace

NumberParse ParseNumber(std::string_view text, int decimals) {
  if (decimals < 0) decimals = 0;
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (begin == end) return {};

  std::size_t i = begin;
  bool negative = false;
  const char first = text[i];
  if (first == '+' || first == '-') {
    negative = first == '-';
    ++i;
  } else if (first != ',' && !IsDigit(first)) {
    return Fail(NumberError::kBadStart, i);
  }

  // The digits are gathered as one whole number and divided once by a power of ten:
  // every input up to 15 significant digits then reads as the double nearest to it, so
  // "999999,99" compares equal to the literal 999999.99 in the checks.
  double mantissa = 0.0;
  bool inDecimals = false;
  bool anyDigit = false;
  int decimalCount = 0;
  std::size_t firstExcessDecimal = 0;
  for (; i < end; ++i) {
    const char c = text[i];
    const char previous = i > begin ? text[i - 1] : '\0';
    if (IsDigit(c)) {
      mantissa = mantissa * 10.0 + (c - '0');
      // Hundreds of digits would overflow to infinity, which no check rejects.
      if (!std::isfinite(mantissa)) return Fail(NumberError::kBadCharacter, i);
      anyDigit = true;
      if (inDecimals && ++decimalCount == decimals + 1) firstExcessDecimal = i;
    } else if (c == '.') {
      // A thousands dot stands after a digit of the whole part; one after the comma would
      // silently shift the value, so it is refused.
      if (inDecimals || !IsDigit(previous) || i + 1 == end) {
        return Fail(NumberError::kBadCharacter, i);
      }
    } else if (c == ',') {
      if (inDecimals || previous == '.') return Fail(NumberError::kBadCharacter, i);
      inDecimals = true;
    } else {
      return Fail(NumberError::kBadCharacter, i);
    }
  }
  if (!anyDigit) return Fail(NumberError::kSignOnly, end);
  if (decimalCount > decimals) return Fail(NumberError::kTooManyDecimals, firstExcessDecimal);

  double scale = 1.0;  // exact up to 1e22
  for (int k = 0; k < decimalCount; ++k) scale *= 10.0;
  double value = mantissa / scale;
  if (negative && value != 0.0) value = -value;  // "-0" reads as plain 0
  return NumberParse{value, NumberError::kNone, 0};
}

std::string NumberErrorText(NumberError error, int decimals, bool dots) {
  std::string text;
  switch (error) {
    case NumberError::kNone:
      return {};
    case NumberError::kBadStart:
      text = StringText(dots ? kBadStartAllowed : kBadStartDigitsOnly);
      break;
    case NumberError::kSignOnly:
      text = StringText(kSignOnlyText);
      break;
    case NumberError::kBadCharacter:
      text = StringText(dots ? kBadCharacterAllowed : kBadCharacterDigitsOnly);
      break;
    case NumberError::kTooManyDecimals:
      text = StringText(kTooManyDecimalsText);
      break;
  }
  text += StringText(kAllowedHere);
  if (decimals <= 0) {
    text += StringText(kNoDecimals);
  } else if (decimals == 1) {
    text += StringText(kOneDecimal);
  } else {
    text += StringText(kUpToDecimalsBefore);
    text += std::to_string(decimals);
    text += StringText(kUpToDecimalsAfter);
  }
  if (dots) text += StringText(kDotsAllowed);
  return text;
}

std::string NumberErrorCaption() {
  return StringText(kCaption);
}

}  // namespace base
