#include "statements/qif_reader.h"

#include <cctype>
#include <string>

#include "base/cp1252.h"
#include "base/utf8.h"
#include "statements/statement_amount.h"
#include "statements/statement_date.h"

namespace statements {
namespace {

std::string Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

std::optional<base::TDate> QifDate(std::string_view text) {
  // The numbers in order, blanks dropped (" 1/ 5'96").
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int n = 0;
  char first = 0;
  for (const char c : text) {
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      if (n > 2) return std::nullopt;
      parts[n] = parts[n] * 10 + (c - '0');
      ++digits[n];
    } else if (c == '.' || c == '/' || c == '\'' || c == '-') {
      if (first == 0) first = c;
      if (++n > 2) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (n != 2 || digits[0] == 0 || digits[1] == 0 || (digits[2] != 2 && digits[2] != 4)) {
    return std::nullopt;
  }
  int year = parts[2];
  if (digits[2] == 2) year += year >= 70 ? 1900 : 2000;
  return first == '/' ? MakeDate(parts[1], parts[0], year) : MakeDate(parts[0], parts[1], year);
}

std::optional<std::int64_t> QifAmount(std::string_view text, std::string& problem) {
  const std::string quoted = "\"" + std::string(text) + "\"";
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t lastMark = text.find_last_of(".,");
  std::string plain;
  char decimal = ',';
  if (lastMark != std::string_view::npos) {
    const std::size_t after = text.size() - lastMark - 1;
    const char mark = text[lastMark];
    const bool bothKinds = text.find(mark == '.' ? ',' : '.') != std::string_view::npos;
    const bool single = text.find(mark) == lastMark;
    if (after == 3 && single && !bothKinds) {
      problem =
          "der Betrag " + quoted + " ist mehrdeutig (Tausenderzeichen oder drei Nachkommastellen?)";
      return std::nullopt;
    }
    const bool isDecimal = after <= 2 && (single || bothKinds);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '.' || c == ',') {
        if (isDecimal && i == lastMark) {
          plain += ',';
          continue;
        }
        // A thousands mark: three digits follow before the next mark or the end.
        const std::size_t next = text.find_first_of(".,", i + 1);
        const std::size_t group = (next == std::string_view::npos ? text.size() : next) - i - 1;
        if (group != 3 || i == 0) {
          problem = "der Betrag " + quoted + " ist keine Zahl";
          return std::nullopt;
        }
        continue;
      }
      plain += c;
    }
  } else {
    plain = std::string(text);
  }
  std::string inner;
  const std::optional<std::int64_t> cents = ParseCents(plain, decimal, inner);
  if (!cents) {
    problem = "der Betrag " + quoted + " ist keine Zahl";
    return std::nullopt;
  }
  return negative ? -*cents : *cents;
}

class TQifReader {
public:
  ReadResult Read(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) {
      return Fail(LineOf(bytes, bytes.find('\0')), "die Datei enthält ein Nullzeichen");
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::string text =
        base::IsValidUtf8(bytes) ? std::string(bytes) : base::Cp1252ToUtf8(bytes);
    m_result.Read.emplace();
    m_result.Read->Format = StatementFormat::kQif;
    std::size_t at = 0;
    int number = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + at, end - at);
      at = end + 1;
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (Trim(line).empty()) continue;
      if (!Take(line, number)) {
        m_result.Read.reset();
        return std::move(m_result);
      }
    }
    if (m_open) return Fail(number, "der letzte Eintrag ist nicht mit \"^\" abgeschlossen");
    if (!m_anySection) return Fail(1, "die Datei hat keinen Abschnitt !Type:Bank oder !Type:Cash");
    return std::move(m_result);
  }

private:
  static int LineOf(std::string_view bytes, std::size_t pos) {
    int line = 1;
    for (std::size_t i = 0; i < pos; ++i) line += bytes[i] == '\n';
    return line;
  }
  ReadResult Fail(int line, const std::string& text) {
    m_result.Read.reset();
    m_result.Error = "Zeile " + std::to_string(line) + ": " + text;
    return std::move(m_result);
  }
  bool Error(int line, const std::string& text) {
    m_result.Error = "Zeile " + std::to_string(line) + ": " + text;
    return false;
  }

  bool Take(std::string_view line, int number) {
    if (line.front() == '!') {
      if (m_open) return Error(number, "der Eintrag davor ist nicht mit \"^\" abgeschlossen");
      const std::string header = Trim(line);
      if (header.starts_with("!Option") || header.starts_with("!Clear")) return true;
      m_reading = header == "!Type:Bank" || header == "!Type:Cash";
      m_anySection = m_anySection || m_reading;
      return true;
    }
    if (!m_reading) return true;
    const char code = line.front();
    const std::string value = Trim(line.substr(1));
    if (code == '^') {
      if (!m_open) return true;
      m_open = false;
      return Finish(number);
    }
    if (!m_open) {
      m_open = true;
      m_line = StatementLine{};
      m_line.Where = number;
      m_hasDate = m_hasAmount = false;
    }
    std::string problem;
    switch (code) {
      case 'D': {
        const std::optional<base::TDate> date = QifDate(value);
        if (!date) return Error(number, "das Datum \"" + value + "\" ist ungültig");
        m_line.Date = *date;
        m_hasDate = true;
        return true;
      }
      case 'T':
      case 'U': {
        const std::optional<std::int64_t> cents = QifAmount(value, problem);
        if (!cents) return Error(number, problem);
        m_line.Cents = *cents;
        m_hasAmount = true;
        return true;
      }
      case 'P':
        m_line.Name = value;
        return true;
      case 'M':
        m_line.Text = value;
        return true;
      case 'N':
        m_line.Reference = value;
        return true;
      case 'L':
        m_line.Category = value;
        return true;
      case 'S':
        m_line.Splits.push_back({value, 0, {}});
        return true;
      case 'E':
        if (m_line.Splits.empty()) return Error(number, "\"E\" ohne vorangehendes \"S\"");
        m_line.Splits.back().Memo = value;
        return true;
      case '$': {
        if (m_line.Splits.empty()) return Error(number, "\"$\" ohne vorangehendes \"S\"");
        const std::optional<std::int64_t> cents = QifAmount(value, problem);
        if (!cents) return Error(number, problem);
        m_line.Splits.back().Cents = *cents;
        return true;
      }
      default:
        return true;  // C (cleared), A (address), ... say nothing the booking needs
    }
  }

  bool Finish(int number) {
    if (!m_hasDate) return Error(m_line.Where, "dem Eintrag fehlt das Datum (D)");
    if (!m_hasAmount) return Error(m_line.Where, "dem Eintrag fehlt der Betrag (T)");
    if (!m_line.Splits.empty()) {
      std::int64_t sum = 0;
      for (const StatementSplit& s : m_line.Splits) sum += s.Cents;
      if (sum != m_line.Cents) {
        return Error(number, "die Splitter ergeben " + CentsText(sum) + ", der Betrag ist " +
                                 CentsText(m_line.Cents));
      }
    }
    m_result.Read->Lines.push_back(std::move(m_line));
    return true;
  }

  ReadResult m_result;
  StatementLine m_line;
  bool m_reading = false;
  bool m_anySection = false;
  bool m_open = false;
  bool m_hasDate = false;
  bool m_hasAmount = false;
};

}  // namespace

ReadResult ReadQif(std::string_view bytes) {
  return TQifReader().Read(bytes);
}

bool LooksLikeQif(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  while (!bytes.empty() &&
         (bytes.front() == ' ' || bytes.front() == '\r' || bytes.front() == '\n')) {
    bytes.remove_prefix(1);
  }
  return bytes.starts_with("!");
}

}  // namespace statements
