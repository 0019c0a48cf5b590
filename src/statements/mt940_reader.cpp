#include "statements/mt940_reader.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "statements/statement_amount.h"
#include "statements/statement_date.h"
#include "statements/statement_encoding.h"

namespace statements {
namespace {

struct Field {
  std::string Tag;    // "61", "60F", ...
  std::string Value;  // continuation lines joined with '\n'
  int Line = 0;
};

std::string Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
  return std::string(text);
}

std::string WithoutBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '\n') out += c;
  }
  return out;
}

double DigitsValue(std::string_view text) {
  if (text.empty() || text.size() > 13) return 0.0;
  double value = 0.0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0.0;
    value = value * 10 + (c - '0');
  }
  return value;
}

class TMt940Reader {
public:
  ReadResult Read(std::string_view bytes) {
    int where = 0;
    if (bytes.find('\0') != std::string_view::npos) {
      int line = 1;
      for (std::size_t i = 0; bytes[i] != '\0'; ++i) line += bytes[i] == '\n';
      return Fail(line, "die Datei enthält ein Nullzeichen; sie ist keine MT940-Datei");
    }
    const std::optional<StatementCharset> charset = DetectMt940Charset(bytes, where);
    if (!charset) {
      return Fail(where,
                  "die Datei ist in UTF-8 geschrieben; MT940-Dateien der Banken sind in "
                  "ISO-8859-1 oder Codepage 850");
    }
    const std::string text =
        *charset == StatementCharset::kCp850 ? Cp850ToUtf8(bytes) : Latin1ToUtf8(bytes);
    if (!Split(text)) return Failed();
    m_result.Read.emplace();
    m_result.Read->Format = StatementFormat::kMt940;
    for (const Field& f : m_fields) {
      if (!Take(f)) return Failed();
    }
    if (m_open && !EndStatement(m_lastLine)) return Failed();
    if (m_statements == 0) return Fail(1, "die Datei enthält keinen Auszug (Feld :20:)");
    return std::move(m_result);
  }

private:
  ReadResult Fail(int line, const std::string& text) {
    m_result.Read.reset();
    m_result.Error = "Zeile " + std::to_string(line) + ": " + text;
    return std::move(m_result);
  }
  bool Error(int line, const std::string& text) {
    m_result.Error = "Zeile " + std::to_string(line) + ": " + text;
    return false;
  }
  ReadResult Failed() {
    m_result.Read.reset();
    return std::move(m_result);
  }

  // The file as fields: a line ":TAG:" begins one, other lines go on the one before.
  bool Split(const std::string& text) {
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + at, end - at);
      at = end + 1;
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      m_lastLine = number;
      if (line.empty()) continue;
      if (line == "-" || line.starts_with("-}") || line.starts_with("{") || line == "$") {
        m_fields.push_back({"-", "", number});
        continue;
      }
      if (line.front() == ':') {
        const std::size_t close = line.find(':', 1);
        if (close != std::string_view::npos && close >= 3 && close <= 4) {
          m_fields.push_back({std::string(line.substr(1, close - 1)),
                              std::string(line.substr(close + 1)), number});
          continue;
        }
      }
      if (m_fields.empty() || m_fields.back().Tag == "-") {
        return Error(number, "\"" + std::string(line.substr(0, 30)) +
                                 "\" gehört zu keinem Feld (ein Feld beginnt mit :NN:)");
      }
      m_fields.back().Value += '\n';
      m_fields.back().Value += line;
    }
    return true;
  }

  bool Take(const Field& f) {
    if (f.Tag == "-") return !m_open || EndStatement(f.Line);
    if (f.Tag == "20") {
      if (m_open && !EndStatement(f.Line)) return false;
      m_open = true;
      m_start = f.Line;
      m_opening = m_closing = false;
      ++m_statements;
      return true;
    }
    if (!m_open) return Error(f.Line, "das Feld :" + f.Tag + ": steht vor dem Feld :20:");
    if (f.Tag == "25") return Account(f);
    if (f.Tag == "60F" || f.Tag == "60M") return Balance(f, true);
    if (f.Tag == "62F" || f.Tag == "62M") return Balance(f, false);
    if (f.Tag == "61") return Line61(f);
    if (f.Tag == "86") return Line86(f);
    return true;  // 28C, 64, 65 and the rest say nothing the bookings need
  }

  bool EndStatement(int line) {
    m_open = false;
    if (!m_opening) {
      return Error(line, "dem Auszug ab Zeile " + std::to_string(m_start) +
                             " fehlt der Anfangssaldo (Feld :60F:)");
    }
    if (!m_closing) {
      return Error(line, "dem Auszug ab Zeile " + std::to_string(m_start) +
                             " fehlt der Schlusssaldo (Feld :62F:)");
    }
    return true;
  }

  bool Account(const Field& f) {
    Statement& s = *m_result.Read;
    const std::string value = Trim(WithoutBreaks(f.Value));
    std::string iban;
    double bankCode = 0.0;
    double accountNo = 0.0;
    const std::size_t slash = value.find('/');
    if (slash != std::string::npos) {
      bankCode = DigitsValue(value.substr(0, slash));
      std::string number = value.substr(slash + 1);
      // Some banks put the currency behind the account number ("0532013000EUR").
      while (!number.empty() && (number.back() < '0' || number.back() > '9')) number.pop_back();
      accountNo = DigitsValue(number);
      if (bankCode == 0.0 || accountNo == 0.0) {
        return Error(f.Line, "das Konto \"" + value +
                                 "\" im Feld :25: ist weder BLZ/Kontonummer noch eine IBAN");
      }
    } else if (value.size() >= 15 && std::isalpha(static_cast<unsigned char>(value[0])) &&
               std::isalpha(static_cast<unsigned char>(value[1]))) {
      iban = value;
      while (!iban.empty() && std::isalpha(static_cast<unsigned char>(iban.back())) &&
             iban.size() > 22) {
        iban.pop_back();
      }
    } else {
      return Error(f.Line, "das Konto \"" + value +
                               "\" im Feld :25: ist weder BLZ/Kontonummer noch eine IBAN");
    }
    if (m_accountSeen && (iban != s.Iban || bankCode != s.BankCode || accountNo != s.AccountNo)) {
      return Error(f.Line,
                   "die Datei enthält Auszüge mehrerer Konten; lesen Sie jedes Konto für sich ein");
    }
    m_accountSeen = true;
    s.Iban = iban;
    s.BankCode = bankCode;
    s.AccountNo = accountNo;
    return true;
  }

  // C|D YYMMDD CUR amount
  bool Balance(const Field& f, bool opening) {
    Statement& s = *m_result.Read;
    const std::string value = Trim(WithoutBreaks(f.Value));
    const char* name = opening ? "Anfangssaldo" : "Schlusssaldo";
    if (value.size() < 11 || (value[0] != 'C' && value[0] != 'D')) {
      return Error(f.Line, std::string("der ") + name + " \"" + value +
                               "\" hat nicht die Form C/D, JJMMTT, Währung, Betrag");
    }
    const std::optional<base::TDate> date = ParseYyMmDd(std::string_view(value).substr(1, 6));
    if (!date) return Error(f.Line, std::string("das Datum des ") + name + "s ist ungültig");
    const std::string currency = value.substr(7, 3);
    if (!s.Currency.empty() && currency != s.Currency) {
      return Error(f.Line, "die Währung wechselt von " + s.Currency + " zu " + currency);
    }
    s.Currency = currency;
    std::string problem;
    const std::optional<std::int64_t> cents = ParseCents(value.substr(10), ',', problem);
    if (!cents) return Error(f.Line, std::string("im ") + name + ": " + problem);
    const std::int64_t signedCents = value[0] == 'D' ? -*cents : *cents;
    if (opening) {
      m_opening = true;
      if (!s.OpeningCents) s.OpeningCents = signedCents;
    } else {
      m_closing = true;
      s.ClosingCents = signedCents;
      s.ClosingDate = *date;
    }
    return true;
  }

  bool Line61(const Field& f) {
    Statement& s = *m_result.Read;
    const std::size_t firstBreak = f.Value.find('\n');
    const std::string_view v = std::string_view(f.Value).substr(0, firstBreak);
    const std::optional<base::TDate> valueDate = ParseYyMmDd(v);
    if (!valueDate) return Error(f.Line, "das Valutadatum im Feld :61: ist ungültig");
    std::size_t at = 6;
    base::TDate date = *valueDate;
    if (v.size() >= at + 4 && std::isdigit(static_cast<unsigned char>(v[at])) &&
        std::isdigit(static_cast<unsigned char>(v[at + 1])) &&
        std::isdigit(static_cast<unsigned char>(v[at + 2])) &&
        std::isdigit(static_cast<unsigned char>(v[at + 3]))) {
      const int month = (v[at] - '0') * 10 + (v[at + 1] - '0');
      const int day = (v[at + 2] - '0') * 10 + (v[at + 3] - '0');
      int year = valueDate->year;
      // The booking date lies a few days from the value date, across a year's end too.
      if (month == 12 && valueDate->month == 1) --year;
      if (month == 1 && valueDate->month == 12) ++year;
      const std::optional<base::TDate> entry = MakeDate(day, month, year);
      if (!entry) return Error(f.Line, "das Buchungsdatum im Feld :61: ist ungültig");
      date = *entry;
      at += 4;
    }
    bool debit = false;
    if (v.substr(at, 2) == "RC") {
      debit = true;  // the reversal of a credit takes money off the account
      at += 2;
    } else if (v.substr(at, 2) == "RD") {
      at += 2;
    } else if (at < v.size() && (v[at] == 'C' || v[at] == 'D')) {
      debit = v[at] == 'D';
      ++at;
    } else {
      return Error(f.Line, "im Feld :61: fehlt das Kennzeichen C (Haben) oder D (Soll)");
    }
    if (at < v.size() && std::isalpha(static_cast<unsigned char>(v[at]))) ++at;  // funds code
    std::size_t amountEnd = at;
    while (amountEnd < v.size() && (std::isdigit(static_cast<unsigned char>(v[amountEnd])) ||
                                    v[amountEnd] == ',' || v[amountEnd] == '.')) {
      ++amountEnd;
    }
    std::string problem;
    const std::optional<std::int64_t> cents =
        ParseCents(v.substr(at, amountEnd - at), ',', problem);
    if (!cents) return Error(f.Line, "im Feld :61: " + problem);
    StatementLine line;
    line.Date = date;
    line.Cents = debit ? -*cents : *cents;
    line.Where = f.Line;
    // Then the type (N + three characters), the customer's reference and "//" with the bank's.
    const std::size_t bank = v.find("//", amountEnd);
    if (bank != std::string_view::npos) {
      std::string reference = Trim(v.substr(bank + 2));
      if (reference != "NONREF") line.Reference = reference;
    }
    s.Lines.push_back(std::move(line));
    m_lineOpen = true;
    return true;
  }

  bool Line86(const Field& f) {
    if (!m_lineOpen) return Error(f.Line, "das Feld :86: folgt keinem Feld :61:");
    m_lineOpen = false;
    StatementLine& line = m_result.Read->Lines.back();
    const std::string value = WithoutBreaks(f.Value);
    const bool structured = value.size() >= 4 &&
                            std::isdigit(static_cast<unsigned char>(value[0])) &&
                            std::isdigit(static_cast<unsigned char>(value[1])) &&
                            std::isdigit(static_cast<unsigned char>(value[2])) &&
                            !std::isalnum(static_cast<unsigned char>(value[3])) && value[3] != ' ';
    if (!structured) {
      line.Text = Trim(value);
      return true;
    }
    const char separator = value[3];
    std::string postingText, purpose, name, bankCode, account;
    std::size_t at = 3;
    while (at < value.size()) {
      const std::size_t next = value.find(separator, at + 1);
      const std::string_view part(value.data() + at + 1,
                                  (next == std::string::npos ? value.size() : next) - at - 1);
      at = next == std::string::npos ? value.size() : next;
      if (part.size() < 2 || !std::isdigit(static_cast<unsigned char>(part[0])) ||
          !std::isdigit(static_cast<unsigned char>(part[1]))) {
        return Error(f.Line, "im Feld :86: steht nach \"" + std::string(1, separator) +
                                 "\" keine zweistellige Feldnummer");
      }
      const int code = (part[0] - '0') * 10 + (part[1] - '0');
      const std::string_view content = part.substr(2);
      if (code == 0) {
        postingText += content;
      } else if ((code >= 20 && code <= 29) || (code >= 60 && code <= 63)) {
        purpose += content;
      } else if (code == 30) {
        bankCode += content;
      } else if (code == 31) {
        account += content;
      } else if (code == 32 || code == 33) {
        name += content;
      }
    }
    line.Text = Trim(purpose.empty() ? postingText : purpose);
    line.Name = Trim(name);
    line.CounterBankCode = DigitsValue(Trim(bankCode));
    line.CounterAccountNo = DigitsValue(Trim(account));
    return true;
  }

  ReadResult m_result;
  std::vector<Field> m_fields;
  bool m_open = false;
  bool m_opening = false;
  bool m_closing = false;
  bool m_lineOpen = false;
  bool m_accountSeen = false;
  int m_start = 0;
  int m_statements = 0;
  int m_lastLine = 0;
};

}  // namespace

ReadResult ReadMt940(std::string_view bytes) {
  return TMt940Reader().Read(bytes);
}

bool LooksLikeMt940(std::string_view bytes) {
  const std::string_view head = bytes.substr(0, 4096);
  return head.starts_with(":20:") || head.find("\n:20:") != std::string_view::npos;
}

}  // namespace statements
