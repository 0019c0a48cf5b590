#include "statements/statement_amount.h"

#include <cstdlib>

namespace statements {

std::optional<std::int64_t> ParseCents(std::string_view text, char separator,
                                       std::string& problem) {
  const char other = separator == ',' ? '.' : ',';
  const std::string quoted = "\"" + std::string(text) + "\"";
  if (text.empty()) {
    problem = "der Betrag fehlt";
    return std::nullopt;
  }
  std::int64_t whole = 0;
  int wholeDigits = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    whole = whole * 10 + (text[i] - '0');
    if (++wholeDigits > 13) {
      problem = "der Betrag " + quoted + " ist zu groß";
      return std::nullopt;
    }
  }
  std::int64_t cents = 0;
  if (i < text.size() && text[i] == separator) {
    ++i;
    int decimals = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (++decimals > 2) {
        problem = "der Betrag " + quoted + " hat mehr als zwei Nachkommastellen";
        return std::nullopt;
      }
      cents = cents * 10 + (text[i] - '0');
    }
    if (decimals == 1) cents *= 10;
  }
  if (i < text.size() && text[i] == other) {
    problem = "der Betrag " + quoted + " enthält " +
              (other == '.' ? "einen Punkt; das Dezimalzeichen ist hier das Komma, "
                              "Tausenderpunkte gibt es nicht"
                            : "ein Komma; das Dezimalzeichen ist hier der Punkt");
    return std::nullopt;
  }
  if (i != text.size() || wholeDigits == 0) {
    problem = "der Betrag " + quoted + " ist keine Zahl";
    return std::nullopt;
  }
  return whole * 100 + cents;
}

std::string CentsText(std::int64_t cents) {
  const bool negative = cents < 0;
  const std::uint64_t value =
      negative ? static_cast<std::uint64_t>(-cents) : static_cast<std::uint64_t>(cents);
  std::string whole = std::to_string(value / 100);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) {
    whole.insert(static_cast<std::size_t>(at), ".");
  }
  const unsigned rest = static_cast<unsigned>(value % 100);
  return (negative ? "-" : "") + whole + "," + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace statements
