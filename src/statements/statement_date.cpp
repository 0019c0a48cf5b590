#include "statements/statement_date.h"

#include "base/periods.h"

namespace statements {
namespace {

std::optional<int> Digits(std::string_view text, std::size_t from, std::size_t count) {
  if (text.size() < from + count) return std::nullopt;
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<base::TDate> MakeDate(int day, int month, int year) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > base::DaysInMonth(month, year)) {
    return std::nullopt;
  }
  return base::TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                     static_cast<std::uint16_t>(year)};
}

std::optional<base::TDate> ParseYyMmDd(std::string_view text) {
  const auto yy = Digits(text, 0, 2);
  const auto mm = Digits(text, 2, 2);
  const auto dd = Digits(text, 4, 2);
  if (!yy || !mm || !dd) return std::nullopt;
  return MakeDate(*dd, *mm, *yy >= 70 ? 1900 + *yy : 2000 + *yy);
}

std::optional<base::TDate> ParseIsoDate(std::string_view text) {
  const auto yyyy = Digits(text, 0, 4);
  const auto mm = Digits(text, 5, 2);
  const auto dd = Digits(text, 8, 2);
  if (!yyyy || !mm || !dd || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (text.size() > 10 && text[10] != 'T') return std::nullopt;
  return MakeDate(*dd, *mm, *yyyy);
}

}  // namespace statements
