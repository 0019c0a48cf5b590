/*
 * Parses the semicolon-separated category source into rows and notes each fault with its line
 * number. ParseCategorySource skips empty lines and comments, takes the first line left as the
 * header and gives each later line with the right number of fields to a RowParser of its own. The
 * parser reads the fields by position, and only a row without a fault is added. The checks look at
 * one row at a time; how rows refer to each other is not examined here.
 */
#include "install/dataset/category_source.h"

#include <charconv>
#include <limits>
#include <optional>
#include <utility>

#include "base/blanks.h"
#include "base/empty_values.h"
#include "base/text_lines.h"
#include "base/utf8.h"

namespace dataset {

namespace {

constexpr std::size_t kColumnCount = 11;

// A whole decimal number (optional '-', digits only) within [low, high].
std::optional<long long> ParseWhole(std::string_view text, long long low, long long high) {
  long long value = 0;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character that does not fit, so `ptr` must have reached the end:
  // "12a" yields 12 but stops at the "a" and is refused. Blanks in front and a "+" are refused
  // too, and overflow comes back in `ec`.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// A decimal number with a decimal point, or EmptyDouble for an empty field.
std::optional<double> ParseAmount(std::string_view text) {
  if (text.empty()) return base::EmptyDouble;
  double value = 0.0;
  const char* end = text.data() + text.size();
  // The fixed format knows no exponent: "1e3" stops at the "e" and is refused, as "19,5" is at the
  // comma.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool IsCode(std::string_view code) {
  if (code.empty() || code.size() > kCategoryCodeCapacity) return false;
  for (const char c : code) {
    if (c < 'A' || c > 'Z') return false;
  }
  return true;
}

bool IsAsciiAlnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Checks one field; an empty answer means it is good.
std::string CheckName(std::string_view name) {
  // The order matters: front() below needs a name that is not empty, and characters are counted
  // only once the bytes are known to be UTF-8. The first fault found is the one reported.
  if (name.empty()) return "NAME is empty";
  if (!base::IsValidUtf8(name)) return "NAME is not valid UTF-8";
  if (base::Utf8Length(name) > kCategoryNameCapacity) return "NAME is longer than 64 characters";
  // The tree reads the sons of a category in the name range chr(1) ... chr(127).
  if (!IsAsciiAlnum(name.front())) return "NAME must begin with an ASCII letter or digit";
  if (base::TrimBlanks(name).size() != name.size()) return "NAME has leading or trailing blanks";
  for (const char c : name) {
    // Where char is signed, the bytes of an umlaut are negative (0xC3 is -61) and would count as
    // below 0x20 without the cast.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "NAME holds a control character";
  }
  return {};
}

// Serves one row only, since `m_good` never returns to true. The fields are views into the source
// text, which must outlive the parser.
class RowParser {
public:
  RowParser(std::vector<std::string_view> fields, int line, std::vector<SourceError>* errors)
      : m_fields(std::move(fields)), m_line(line), m_errors(errors) {}

  // Every field is checked even after a fault, so a row with three bad fields gives three errors.
  // On false `row` is only partly filled and must be dropped.
  bool Parse(CategoryRow* row) {
    row->Line = m_line;
    Whole(0, "INDEX", 1, std::numeric_limits<std::int32_t>::max(), &row->Index);
    Whole(1, "FATHERINDEX", 0, std::numeric_limits<std::int32_t>::max(), &row->FatherIndex);
    Whole(2, "NUMSONS", 0, 255, &row->NumSons);
    row->AlphaIndex = std::string(m_fields[3]);
    if (!IsCode(m_fields[3])) Fail("ALPHAINDEX must be 1 to 16 letters A-Z");
    row->Name = std::string(m_fields[4]);
    if (const std::string fault = CheckName(m_fields[4]); !fault.empty()) Fail(fault);
    Whole(5, "PRIVAT", 0, 1, &row->Privat);
    Whole(6, "STEUERRELEVANT", 0, 1, &row->SteuerRelevant);
    Whole(7, "BUDGETART", 0, 2, &row->BudgetArt);
    Amount(8, "STEUERSATZ", &row->SteuerSatz);
    Amount(9, "ZAHLUNGSEITRA", &row->ZahlungsEitra);
    Amount(10, "BUDGET", &row->Budget);
    return m_good;
  }

private:
  // The range is checked as long long before the cast, so `low` and `high` must themselves fit
  // into T. On a fault `out` keeps its old value.
  template <typename T>
  void Whole(std::size_t column, const char* name, long long low, long long high, T* out) {
    const auto value = ParseWhole(m_fields[column], low, high);
    if (!value) {
      Fail(std::string(name) + " must be a whole number from " + std::to_string(low) + " to " +
           std::to_string(high));
      return;
    }
    *out = static_cast<T>(*value);
  }

  void Amount(std::size_t column, const char* name, double* out) {
    const auto value = ParseAmount(m_fields[column]);
    if (!value) {
      Fail(std::string(name) + " must be a number with a decimal point, or empty");
      return;
    }
    *out = *value;
  }

  void Fail(std::string reason) {
    m_errors->push_back({m_line, std::move(reason)});
    m_good = false;
  }

  std::vector<std::string_view> m_fields;
  int m_line;
  std::vector<SourceError>* m_errors;
  bool m_good = true;
};

}  // namespace

bool ParseCategorySource(std::string_view text, std::vector<CategoryRow>* rows,
                         std::vector<SourceError>* errors) {
  rows->clear();
  const std::size_t errorsBefore = errors->size();
  bool headerSeen = false;
  base::TextLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    const int lineNumber = lines.Number();
    // Skipped lines still count in the line numbers. Only a "#" in the first column makes a
    // comment.
    if (line.empty() || line.front() == '#') continue;
    if (!headerSeen) {
      headerSeen = true;
      // A wrong header is reported but does not stop the run: the rows below are still checked by
      // position, and the error count makes the result false.
      if (line != kCategoryColumns) {
        errors->push_back({lineNumber, "the header line must be " + std::string(kCategoryColumns)});
      }
      continue;
    }
    std::vector<std::string_view> fields = base::SplitFields(line, ';');
    // RowParser reads fields 0 to 10 without a bounds check and relies on this test.
    if (fields.size() != kColumnCount) {
      errors->push_back({lineNumber, "expected 11 fields separated by ';', found " +
                                         std::to_string(fields.size())});
      continue;
    }
    CategoryRow row;
    if (RowParser(std::move(fields), lineNumber, errors).Parse(&row)) rows->push_back(row);
  }
  // Reached by a source that is empty or holds only comments. A header without rows passes and
  // leaves `rows` empty.
  if (!headerSeen) errors->push_back({0, "no header line and no rows"});
  return errors->size() == errorsBefore;
}

}  // namespace dataset
