#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/date.h"
#include "store/db_status.h"

namespace store {

// One field value in one of the kinds the layer hands out: text, short, long, number
// or date. Used where a value changes kind between a record's member and a table field.
struct TFieldValue {
  enum class Kind : std::uint8_t { kText, kShort, kLong, kDouble, kDate };
  Kind kind = Kind::kText;
  bool blank = false;
  std::string text;
  std::int16_t shortValue = 0;
  std::int32_t longValue = 0;
  double doubleValue = 0.0;
  base::TDate date{};

  static TFieldValue Text(std::string_view v) {
    TFieldValue f;
    f.kind = Kind::kText;
    f.text = std::string(v);
    return f;
  }
  static TFieldValue Short(std::int16_t v) {
    TFieldValue f;
    f.kind = Kind::kShort;
    f.shortValue = v;
    return f;
  }
  static TFieldValue Long(std::int32_t v) {
    TFieldValue f;
    f.kind = Kind::kLong;
    f.longValue = v;
    return f;
  }
  static TFieldValue Double(double v) {
    TFieldValue f;
    f.kind = Kind::kDouble;
    f.doubleValue = v;
    return f;
  }
  static TFieldValue Date(const base::TDate& v) {
    TFieldValue f;
    f.kind = Kind::kDate;
    f.date = v;
    return f;
  }
};

// Conversions between the kinds: numbers and text through the standard decimal text
// form (shortest text that reads back as the same number; '.' as decimal point);
// short, long and number into each other by widening or rounding half away from zero
// (30 when the value does not fit); a date as text "MM/DD/YYYY"; text to date as month,
// separator, day, separator, year (see ParseDateText). A conversion that is not possible
// answers 30 (a date from or to a number). Blank values are the caller's business.
TDbStatus ToText(const TFieldValue& v, std::string* out);
TDbStatus ToShort(const TFieldValue& v, std::int16_t* out);
TDbStatus ToLong(const TFieldValue& v, std::int32_t* out);
TDbStatus ToDouble(const TFieldValue& v, double* out);
TDbStatus ToDate(const TFieldValue& v, base::TDate* out);

// "MM/DD/YYYY", each part zero-padded.
std::string DateToText(const base::TDate& date);
// Month (one or two digits), a separator '-', '.' or '/', day (one or two digits), a
// separator, and a year of two digits (1900 is added) or four; the whole at least 6
// characters and a day that exists (checked by the engine's date encoding). 73 otherwise.
TDbStatus ParseDateText(std::string_view text, base::TDate* out);

// Cuts a UTF-8 text to `characters` code points; true when something was cut.
bool CutText(std::string& text, int characters);

}  // namespace store
