/*
 * Converts field values between text, whole numbers, doubles and dates, and answers a status when
 * a conversion is impossible. Whole-number targets share one path: Integral picks the member that
 * the kind names, ParseNumber turns text into a double, and Round brings the result into the
 * target's range. Dates convert only from and to text, through DateToText and ParseDateText. An
 * output argument is written only on success, and the blank flag is not looked at, so callers must
 * test it first.
 */
#include "store/field_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/date_number.h"

namespace store {

namespace {

bool ParseNumber(std::string_view text, double* out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars takes a leading minus but no plus, so the plus is removed here and "+5" reads as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must use up the whole text, so "12a" fails. from_chars also accepts "inf" and
  // "nan", which the finite test turns away.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

template <class T>
TDbStatus Round(double v, T* out) {
  // A NaN compares false against both limits below and would reach the cast, so it is refused
  // first.
  if (!std::isfinite(v)) return kDbWrongKind;
  // Rounding comes before the range test: for a short, 32767.4 becomes 32767 and fits, while
  // 32767.5 becomes 32768 and is refused. The test must stay ahead of the cast, because casting a
  // double outside the target's range is undefined.
  const double r = std::round(v);
  if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
      r > static_cast<double>(std::numeric_limits<T>::max())) {
    return kDbWrongKind;
  }
  *out = static_cast<T>(r);
  return kDbOk;
}

template <class T>
TDbStatus Integral(const TFieldValue& v, T* out) {
  switch (v.kind) {
    case TFieldValue::Kind::kShort:
      return Round<T>(v.shortValue, out);
    case TFieldValue::Kind::kLong:
      return Round<T>(v.longValue, out);
    case TFieldValue::Kind::kDouble:
      return Round<T>(v.doubleValue, out);
    case TFieldValue::Kind::kText: {
      double d = 0;
      // Text goes through a double, so a fraction is accepted and rounded: "2.5" gives 3.
      if (!ParseNumber(v.text, &d)) return kDbWrongKind;
      return Round<T>(d, out);
    }
    case TFieldValue::Kind::kDate:
      return kDbWrongKind;
  }
  return kDbWrongKind;
}

bool Digits(std::string_view s, int* out) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  *out = v;
  return true;
}

}  // namespace

TDbStatus ToText(const TFieldValue& v, std::string* out) {
  switch (v.kind) {
    case TFieldValue::Kind::kText:
      *out = v.text;
      return kDbOk;
    case TFieldValue::Kind::kShort:
      *out = std::to_string(v.shortValue);
      return kDbOk;
    case TFieldValue::Kind::kLong:
      *out = std::to_string(v.longValue);
      return kDbOk;
    case TFieldValue::Kind::kDouble: {
      char buffer[64];
      const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v.doubleValue);
      if (ec != std::errc()) return kDbWrongKind;
      // to_chars writes no terminating zero, so the text has to be bounded by the end it returns.
      out->assign(buffer, end);
      return kDbOk;
    }
    case TFieldValue::Kind::kDate:
      *out = DateToText(v.date);
      return kDbOk;
  }
  return kDbWrongKind;
}

TDbStatus ToShort(const TFieldValue& v, std::int16_t* out) {
  return Integral(v, out);
}
TDbStatus ToLong(const TFieldValue& v, std::int32_t* out) {
  return Integral(v, out);
}

TDbStatus ToDouble(const TFieldValue& v, double* out) {
  switch (v.kind) {
    case TFieldValue::Kind::kShort:
      *out = v.shortValue;
      return kDbOk;
    case TFieldValue::Kind::kLong:
      *out = v.longValue;
      return kDbOk;
    case TFieldValue::Kind::kDouble:
      *out = v.doubleValue;
      return kDbOk;
    case TFieldValue::Kind::kText:
      return ParseNumber(v.text, out) ? kDbOk : kDbWrongKind;
    case TFieldValue::Kind::kDate:
      return kDbWrongKind;
  }
  return kDbWrongKind;
}

TDbStatus ToDate(const TFieldValue& v, base::TDate* out) {
  switch (v.kind) {
    case TFieldValue::Kind::kDate:
      *out = v.date;
      return kDbOk;
    case TFieldValue::Kind::kText:
      return ParseDateText(v.text, out);
    default:
      return kDbWrongKind;
  }
}

std::string DateToText(const base::TDate& date) {
  char text[16];
  // The month comes first: 5 March 1999 gives "03/05/1999".
  std::snprintf(text, sizeof text, "%02u/%02u/%04u", unsigned{date.month}, unsigned{date.day},
                unsigned{date.year});
  return text;
}

TDbStatus ParseDateText(std::string_view text, base::TDate* out) {
  if (text.size() < 6) return kDbBadDateText;
  const auto isSeparator = [](char c) { return c == '-' || c == '.' || c == '/'; };
  const std::size_t first = text.find_first_of("-./");
  // The separator's position equals the number of characters in the month, so it must be 1 or 2.
  // In "3/15/99" the separators stand at 1 and 4, which leaves two characters for the day.
  if (first == std::string_view::npos || first < 1 || first > 2) return kDbBadDateText;
  const std::size_t second = text.find_first_of("-./", first + 1);
  if (second == std::string_view::npos || second - first - 1 < 1 || second - first - 1 > 2) {
    return kDbBadDateText;
  }
  if (!isSeparator(text[first]) || !isSeparator(text[second])) return kDbBadDateText;
  const std::string_view yearText = text.substr(second + 1);
  if (yearText.size() != 2 && yearText.size() != 4) return kDbBadDateText;
  int month = 0, day = 0, year = 0;
  if (!Digits(text.substr(0, first), &month) ||
      !Digits(text.substr(first + 1, second - first - 1), &day) || !Digits(yearText, &year)) {
    return kDbBadDateText;
  }
  for (char c : text) {
    if (!(c >= '0' && c <= '9') && !isSeparator(c)) return kDbBadDateText;
  }
  // The length of the year's text decides, not its value: "99" becomes 1999, while "0099" stays
  // year 99.
  if (yearText.size() == 2) year += 1900;
  std::int32_t number = 0;
  // The encoded number is not used further; the call is made to learn whether the day exists, so
  // "02/30/1999" is refused. It also has to precede the narrowing casts below.
  if (engine::PXDateEncode(month, day, year, &number) != engine::kOk) return kDbBadDateText;
  *out = base::TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                     static_cast<std::uint16_t>(year)};
  return kDbOk;
}

bool CutText(std::string& text, int characters) {
  // No more bytes than characters allowed: nothing to count (every read of a record
  // passes each of its texts through here).
  if (characters >= 0 && text.size() <= static_cast<std::size_t>(characters)) return false;
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The cut falls
    // just before the first byte of a character, so none is split: "aéb" has 4 bytes, and cut to 2
    // characters it keeps the 3 bytes of "aé".
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == characters) {
        text.resize(i);
        return true;
      }
      ++count;
    }
  }
  return false;
}

}  // namespace store
