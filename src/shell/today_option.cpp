/*
 * Takes the program's date from a -d: first parameter and falls back to the system date for a
 * missing or unusable one.
 */
#include "shell/today_option.h"

#include "base/date_parser.h"

namespace shell {
namespace {

constexpr std::string_view kPrefix = "-d:";
constexpr std::size_t kMaxDateText = 64;

}  // namespace

std::optional<base::TDate> TodayFromOption(std::string_view firstParameter) {
  if (firstParameter.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  // The prefix matched, so the start lies within the parameter; a bare -d: leaves an empty text,
  // which the next test refuses.
  const std::string_view text = firstParameter.substr(kPrefix.size(), kMaxDateText);
  if (text.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  const base::DateParse parsed = base::ParseDate(text, base::DateFormat::kDayMonthShortYear);
  if (parsed.error != base::DateError::kNone) return std::nullopt;
  return parsed.date;
}

base::TDate TodayFromCommandLine(int argc, const char* const* argv, base::TDate systemDate) {
  if (argc < 2 || argv[1] == nullptr) return systemDate;
  return TodayFromOption(argv[1]).value_or(systemDate);
}

}  // namespace shell
