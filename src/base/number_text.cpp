/*
 * Builds the German text from decimal digits held as strings, not from arithmetic on the double.
 * std::to_chars supplies the shortest digits of the absolute value, which are cut or padded to the
 * wanted decimals and then rounded by a carry done by hand. Sign, dots and comma come last,
 * because rounding can lengthen the whole part or leave nothing but zeros.
 */
#include "base/number_text.h"

#include <charconv>
#include <cmath>

namespace base {
namespace {

constexpr int kMaxDecimals = 20;

}  // namespace

std::string FormatNumber(double value, int decimals, bool thousands) {
  if (!std::isfinite(value)) return {};
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;

  // The largest double has 309 whole digits; its shortest fixed form fits with room.
  char buffer[400];
  const auto [last, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  if (ec != std::errc{}) return {};
  const std::string_view shortest(buffer, static_cast<std::size_t>(last - buffer));
  const std::size_t point = shortest.find('.');
  std::string whole(shortest.substr(0, point));
  std::string fraction =
      point == std::string_view::npos ? std::string() : std::string(shortest.substr(point + 1));

  // Round half away from zero on the decimal digits: the first dropped digit decides.
  bool carry = fraction.size() > static_cast<std::size_t>(decimals) &&
               fraction[static_cast<std::size_t>(decimals)] >= '5';
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  // The carry runs left through nines and on into the whole part: 9.996 with 2 decimals keeps
  // "99", turns it into "00", turns "9" into "0" and gets a new leading 1, so "10,00".
  for (std::size_t i = fraction.size(); carry && i > 0; --i) {
    if (fraction[i - 1] == '9') {
      fraction[i - 1] = '0';
    } else {
      ++fraction[i - 1];
      carry = false;
    }
  }
  for (std::size_t i = whole.size(); carry && i > 0; --i) {
    if (whole[i - 1] == '9') {
      whole[i - 1] = '0';
    } else {
      ++whole[i - 1];
      carry = false;
    }
  }
  if (carry) whole.insert(whole.begin(), '1');

  const bool zero = whole.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  std::string text;
  text.reserve(whole.size() + whole.size() / 3 + fraction.size() + 2);
  if (value < 0 && !zero) text += '-';
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A dot goes in where a multiple of three digits is left: "1234567" gets one before index 1
    // and one before index 4.
    if (thousands && i > 0 && (whole.size() - i) % 3 == 0) text += '.';
    text += whole[i];
  }
  if (decimals > 0) {
    text += ',';
    text += fraction;
  }
  return text;
}

}  // namespace base
