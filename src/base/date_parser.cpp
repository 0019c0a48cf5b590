#include "base/date_parser.h"

#include "base/blanks.h"
#include "base/periods.h"
#include "base/string_table.h"

namespace base {
namespace {

// Any part above this is wrong for every field; stopping there keeps "99999999999"
// from overflowing.
constexpr int kPartLimit = 100000;

// String-table ids of the date error texts.
constexpr int kDayText = 14;
constexpr int kMonthText = 15;
constexpr int kYearText = 16;
constexpr int kSeparatorText = 17;
constexpr int kSlashOrDot = 18;
constexpr int kTrailingText = 19;
constexpr int kAllowedHere = 20;
constexpr int kFirstForm = 21;
constexpr int kCaption = 25;

constexpr int kMaxYear = 2999;

// The characters of the trimmed text with their place in the text as given.
class Cursor {
public:
  Cursor(std::string_view text, std::size_t begin, std::size_t end)
      : m_text(text), m_index(begin), m_end(end) {}

  bool AtEnd() const { return m_index == m_end; }
  char Peek() const { return AtEnd() ? '\0' : m_text[m_index]; }
  void Skip() { ++m_index; }
  int Position() const { return static_cast<int>(m_index) + 1; }

  // A run of digits as a number, -1 when there is none.
  int ReadPart() {
    if (AtEnd() || !IsDigit(Peek())) return -1;
    int value = 0;
    while (!AtEnd() && IsDigit(Peek())) {
      if (value < kPartLimit) value = value * 10 + (Peek() - '0');
      Skip();
    }
    return value;
  }

private:
  std::string_view m_text;
  std::size_t m_index;
  std::size_t m_end;
};

DateParse Fail(DateError error, int position) {
  DateParse result;
  result.error = error;
  result.position = position;
  return result;
}

}  // namespace

DateParse ParseDate(std::string_view text, DateFormat format) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  if (begin == end) return {};

  Cursor cursor(text, begin, end);
  int day = 1;
  const int dayPosition = cursor.Position();
  if (HasDay(format)) {
    day = cursor.ReadPart();
    if (cursor.Peek() != '.') return Fail(DateError::kSeparator, cursor.Position());
    cursor.Skip();
  }
  const int monthPosition = cursor.Position();
  const int month = cursor.ReadPart();
  const char separator = cursor.Peek();  // '\0' at the end
  if (separator != '.' && (HasDay(format) || separator != '/')) {
    return Fail(DateError::kSeparator, cursor.Position());
  }
  cursor.Skip();
  const int yearPosition = cursor.Position();
  int year = cursor.ReadPart();
  const bool shortYear = cursor.Position() - yearPosition <= 2;

  // The two-digit pivot reads "00" as 2000; a year written out ("0000") is taken as
  // written, and year 0 lies outside 1 ... 2999.
  if (year < 0 || year > kMaxYear || (year == 0 && !shortYear)) {
    return Fail(DateError::kYear, yearPosition);
  }
  if (year < 100) year += year < kTwoDigitYearPivot ? 2000 : 1900;
  if (month < 1 || month > 12) return Fail(DateError::kMonth, monthPosition);
  if (day < 1 || day > DaysInMonth(month, year)) return Fail(DateError::kDay, dayPosition);
  if (!cursor.AtEnd()) return Fail(DateError::kTrailing, cursor.Position());

  DateParse result;
  result.date = TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                      static_cast<std::uint16_t>(year)};
  return result;
}

std::string DateErrorText(DateError error, DateFormat format) {
  std::string text;
  switch (error) {
    case DateError::kNone:
      return {};
    case DateError::kDay:
      text = StringText(kDayText);
      break;
    case DateError::kMonth:
      text = StringText(kMonthText);
      break;
    case DateError::kYear:
      text = StringText(kYearText) + (HasShortYear(format) ? "1-99)!" : "1-2999)!");
      break;
    case DateError::kSeparator:
      text =
          StringText(kSeparatorText) + (HasDay(format) ? "'.' erlaubt!" : StringText(kSlashOrDot));
      break;
    case DateError::kTrailing:
      text = StringText(kTrailingText);
      break;
  }
  return text + StringText(kAllowedHere) + DateFormatForm(format);
}

std::string DateErrorCaption() {
  return StringText(kCaption);
}

std::string DateFormatForm(DateFormat format) {
  int index = static_cast<int>(format);
  if (index < 0 || index > 3) index = 0;
  return StringText(kFirstForm + index);
}

}  // namespace base
