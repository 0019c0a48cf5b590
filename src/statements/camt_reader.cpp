#include "statements/camt_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QXmlStreamReader>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "payments/iban.h"
#include "statements/statement_amount.h"
#include "statements/statement_date.h"

namespace statements {
namespace {

struct PendingBalance {
  std::string Type;
  std::string Amount;
  std::string Currency;
  std::string Mark;
  std::string Date;
  int Line = 0;
};

struct PendingEntry {
  std::string Amount, Currency, Mark, Status, BookingDate, ValueDate, Reference, TxReference, Info,
      DebtorName, CreditorName, DebtorIban, CreditorIban, Purpose;
  int TxDetails = 0;
  int Line = 0;
};

class TCamtReader {
public:
  explicit TCamtReader(std::string_view bytes) : m_bytes(bytes) {}

  ReadResult Read() {
    if (!CheckEncoding()) return Failed();
    m_result.Read.emplace();
    m_result.Read->Format = StatementFormat::kCamt;
    QXmlStreamReader xml(
        QByteArray::fromRawData(m_bytes.data(), static_cast<qsizetype>(m_bytes.size())));
    m_xml = &xml;
    while (!xml.atEnd()) {
      const QXmlStreamReader::TokenType token = xml.readNext();
      if (token == QXmlStreamReader::StartDocument) {
        const QString encoding = xml.documentEncoding().toString();
        if (!encoding.isEmpty() && encoding.compare("UTF-8", Qt::CaseInsensitive) != 0) {
          Error("die Datei ist als " + encoding.toStdString() +
                " gekennzeichnet; camt-Dateien sind in UTF-8");
          return Failed();
        }
      } else if (token == QXmlStreamReader::StartElement) {
        if (!Start()) return Failed();
      } else if (token == QXmlStreamReader::EndElement) {
        if (!End()) return Failed();
      }
    }
    if (xml.hasError()) {
      m_result.Error = "Zeile " + std::to_string(xml.lineNumber()) + ", Spalte " +
                       std::to_string(xml.columnNumber()) + ": die XML-Datei ist fehlerhaft (" +
                       xml.errorString().toStdString() + ")";
      return Failed();
    }
    if (m_statements == 0) {
      m_result.Error = "die Datei enthält keinen Auszug (Element <Stmt> oder <Rpt>)";
      return Failed();
    }
    return std::move(m_result);
  }

private:
  bool CheckEncoding() {
    if (m_bytes.starts_with("\xFF\xFE") || m_bytes.starts_with("\xFE\xFF")) {
      m_result.Error = "Zeile 1: die Datei ist in UTF-16 geschrieben; camt-Dateien sind in UTF-8";
      return false;
    }
    int line = 1;
    for (std::size_t i = 0; i < m_bytes.size();) {
      const char c = m_bytes[i];
      if (static_cast<unsigned char>(c) < 0x80) {
        if (c == '\0') {
          m_result.Error = "Zeile " + std::to_string(line) + ": die Datei enthält ein Nullzeichen";
          return false;
        }
        line += c == '\n';
        ++i;
        continue;
      }
      const base::Utf8Sequence s = base::DecodeUtf8At(m_bytes, i);
      if (s.length == 0) {
        m_result.Error = "Zeile " + std::to_string(line) +
                         ": die Datei ist nicht in UTF-8 geschrieben (camt-Dateien sind UTF-8)";
        return false;
      }
      i += s.length;
    }
    return true;
  }

  ReadResult Failed() {
    m_result.Read.reset();
    return std::move(m_result);
  }

  bool Error(const std::string& text) {
    m_result.Error = "Zeile " + std::to_string(m_xml->lineNumber()) + ": " + text;
    return false;
  }

  bool EndsWith(std::initializer_list<const char*> names) const {
    if (names.size() > m_path.size()) return false;
    std::size_t at = m_path.size() - names.size();
    for (const char* n : names) {
      if (m_path[at++] != n) return false;
    }
    return true;
  }
  bool InStatement() const {
    return m_path.size() >= 3 && (m_path[2] == "Stmt" || m_path[2] == "Rpt");
  }

  bool Start() {
    // Element names are ASCII and short: copied without a QString in between, they fit
    // the string's own buffer (the reader goes through every element of the file).
    const QStringView view = m_xml->name();
    std::string name;
    name.reserve(static_cast<std::size_t>(view.size()));
    for (const QChar c : view) name += static_cast<char>(c.unicode() < 0x80 ? c.unicode() : '?');
    if (m_path.empty()) {
      const std::string ns = m_xml->namespaceUri().toString().toStdString();
      if (name != "Document" || (ns.find("camt.053.001.") == std::string::npos &&
                                 ns.find("camt.052.001.") == std::string::npos)) {
        return Error("das Element <" + name + "> (Namensraum \"" + ns +
                     "\") ist kein Kontoauszug camt.053 oder camt.052");
      }
    }
    if (m_path.size() == 2 && (name == "Stmt" || name == "Rpt")) {
      ++m_statements;
    }
    if (name == "Bal" && InStatement()) m_balance = PendingBalance{{}, {}, {}, {}, {}, Line()};
    if (name == "Ntry" && InStatement()) m_entry = PendingEntry{};
    if (name == "Ntry") m_entry.Line = Line();
    if (name == "TxDtls") ++m_entry.TxDetails;
    if (IsLeaf(name)) {
      const QString currency = m_xml->attributes().value("Ccy").toString();
      const int line = Line();
      const std::string text =
          m_xml->readElementText(QXmlStreamReader::IncludeChildElements).trimmed().toStdString();
      if (m_xml->hasError()) return true;  // reported after the loop
      return Leaf(name, text, currency.toStdString(), line);
    }
    m_path.push_back(name);
    return true;
  }

  int Line() const { return static_cast<int>(m_xml->lineNumber()); }

  bool IsLeaf(const std::string& name) const {
    static const char* const kLeaves[] = {"IBAN", "Ccy",   "Cd",   "Amt",         "CdtDbtInd",
                                          "Dt",   "DtTm",  "Sts",  "AcctSvcrRef", "AddtlNtryInf",
                                          "Nm",   "Ustrd", "Prtry"};
    // <Sts> of .001.08 holds <Cd>: read with its children it gives the same text as
    // <Sts> of .001.02. <Dt> of a balance holds the <Dt> or <DtTm> of the date.
    if (name == "Dt" && EndsWith({"Bal"})) return false;
    for (const char* leaf : kLeaves) {
      if (name == leaf) return true;
    }
    if (name == "Id" && EndsWith({"Acct", "Id", "Othr"})) return true;
    return false;
  }

  bool Leaf(const std::string& name, const std::string& text, const std::string& currency,
            int line) {
    if (!InStatement()) return true;
    if (m_path.size() >= 4 && m_path[3] == "Acct") {
      if (name == "IBAN" && EndsWith({"Acct", "Id"}))
        return Account(payments::CompactIban(text), 0.0);
      if (name == "Id" && EndsWith({"Acct", "Id", "Othr"})) {
        double number = 0.0;
        for (const char c : text) {
          if (c < '0' || c > '9' || text.size() > 13) return true;
          number = number * 10 + (c - '0');
        }
        return Account("", number);
      }
      if (name == "Ccy" && EndsWith({"Acct"})) return Currency(text, "Ccy");
      return true;
    }
    if (m_path.size() >= 4 && m_path[3] == "Bal") {
      if (name == "Cd" && EndsWith({"Bal", "Tp", "CdOrPrtry"})) m_balance.Type = text;
      if (name == "Amt" && EndsWith({"Bal"})) {
        m_balance.Amount = text;
        m_balance.Currency = currency;
        m_balance.Line = line;
      }
      if (name == "CdtDbtInd" && EndsWith({"Bal"})) m_balance.Mark = text;
      if ((name == "Dt" || name == "DtTm") && EndsWith({"Bal", "Dt"})) m_balance.Date = text;
      return true;
    }
    if (m_path.size() >= 4 && m_path[3] == "Ntry") {
      PendingEntry& e = m_entry;
      if (EndsWith({"Ntry"})) {
        if (name == "Amt") {
          e.Amount = text;
          e.Currency = currency;
        } else if (name == "CdtDbtInd") {
          e.Mark = text;
        } else if (name == "Sts") {
          e.Status = text;
        } else if (name == "AcctSvcrRef") {
          e.Reference = text;
        } else if (name == "AddtlNtryInf") {
          e.Info = text;
        }
      } else if (name == "Cd" && EndsWith({"Ntry", "Sts"})) {
        e.Status = text;
      } else if ((name == "Dt" || name == "DtTm") && EndsWith({"Ntry", "BookgDt"})) {
        e.BookingDate = text;
      } else if ((name == "Dt" || name == "DtTm") && EndsWith({"Ntry", "ValDt"})) {
        e.ValueDate = text;
      } else if (e.TxDetails == 1) {
        if (name == "AcctSvcrRef" && EndsWith({"TxDtls", "Refs"})) e.TxReference = text;
        if (name == "Nm" &&
            (EndsWith({"RltdPties", "Dbtr"}) || EndsWith({"RltdPties", "Dbtr", "Pty"})))
          e.DebtorName = text;
        if (name == "Nm" &&
            (EndsWith({"RltdPties", "Cdtr"}) || EndsWith({"RltdPties", "Cdtr", "Pty"})))
          e.CreditorName = text;
        if (name == "IBAN" && EndsWith({"RltdPties", "DbtrAcct", "Id"})) e.DebtorIban = text;
        if (name == "IBAN" && EndsWith({"RltdPties", "CdtrAcct", "Id"})) e.CreditorIban = text;
        if (name == "Ustrd" && EndsWith({"RmtInf"})) {
          if (!e.Purpose.empty()) e.Purpose += ' ';
          e.Purpose += text;
        }
      }
    }
    return true;
  }

  bool Account(const std::string& iban, double accountNo) {
    Statement& s = *m_result.Read;
    if (m_accountSeen && (iban != s.Iban || accountNo != s.AccountNo)) {
      return Error(
          "die Datei enthält Auszüge mehrerer Konten (<Acct>); lesen Sie jedes Konto "
          "für sich ein");
    }
    m_accountSeen = true;
    s.Iban = iban;
    s.AccountNo = accountNo;
    return true;
  }

  bool Currency(const std::string& currency, const char* element) {
    Statement& s = *m_result.Read;
    if (currency.empty()) return true;
    if (!s.Currency.empty() && s.Currency != currency) {
      return Error(std::string("die Währung in <") + element + "> ist " + currency +
                   ", der Auszug ist in " + s.Currency);
    }
    s.Currency = currency;
    return true;
  }

  std::optional<std::int64_t> Amount(const std::string& text, const char* where) {
    std::string problem;
    const std::optional<std::int64_t> cents = ParseCents(text, '.', problem);
    if (!cents) Error(std::string("<Amt> in <") + where + ">: " + problem);
    return cents;
  }

  bool End() {
    if (m_path.empty()) return true;
    const std::string name = std::move(m_path.back());
    const bool top = m_path.size() == 4 && InStatement();
    m_path.pop_back();
    if (!top) return true;
    if (name == "Bal") return EndBalance();
    if (name == "Ntry") return EndEntry();
    return true;
  }

  bool EndBalance() {
    Statement& s = *m_result.Read;
    const PendingBalance& b = m_balance;
    const bool opening = b.Type == "OPBD" || b.Type == "PRCD";
    const bool closing = b.Type == "CLBD";
    if (!opening && !closing) return true;
    if (!Currency(b.Currency, "Bal")) return false;
    const std::optional<std::int64_t> cents = Amount(b.Amount, "Bal");
    if (!cents) return false;
    if (b.Mark != "CRDT" && b.Mark != "DBIT") {
      return Error("im Element <Bal> fehlt <CdtDbtInd> CRDT oder DBIT");
    }
    const std::int64_t value = b.Mark == "DBIT" ? -*cents : *cents;
    if (opening) {
      if (!s.OpeningCents) s.OpeningCents = value;
      return true;
    }
    const std::optional<base::TDate> date = ParseIsoDate(b.Date);
    if (!date) return Error("das Datum \"" + b.Date + "\" des Schlusssaldos in <Bal> ist ungültig");
    s.ClosingCents = value;
    s.ClosingDate = *date;
    return true;
  }

  bool EndEntry() {
    Statement& s = *m_result.Read;
    const PendingEntry& e = m_entry;
    if (!e.Status.empty() && e.Status != "BOOK") return true;
    if (!Currency(e.Currency, "Ntry")) return false;
    const std::optional<std::int64_t> cents = Amount(e.Amount, "Ntry");
    if (!cents) return false;
    if (e.Mark != "CRDT" && e.Mark != "DBIT") {
      return Error("im Element <Ntry> ab Zeile " + std::to_string(e.Line) +
                   " fehlt <CdtDbtInd> CRDT oder DBIT");
    }
    const std::string& dateText = e.BookingDate.empty() ? e.ValueDate : e.BookingDate;
    const std::optional<base::TDate> date = ParseIsoDate(dateText);
    if (!date) {
      return Error("im Element <Ntry> ab Zeile " + std::to_string(e.Line) +
                   (dateText.empty() ? std::string(" fehlt <BookgDt>")
                                     : " ist das Buchungsdatum \"" + dateText + "\" ungültig"));
    }
    StatementLine line;
    line.Date = *date;
    const bool debit = e.Mark == "DBIT";
    line.Cents = debit ? -*cents : *cents;
    line.Reference = e.Reference.empty() ? e.TxReference : e.Reference;
    if (line.Reference == "NONREF") line.Reference.clear();
    line.Name = debit ? e.CreditorName : e.DebtorName;
    line.Text = e.Purpose.empty() ? e.Info : e.Purpose;
    const std::string iban = payments::CompactIban(debit ? e.CreditorIban : e.DebtorIban);
    if (iban.starts_with("DE") && payments::CheckIban(iban) == payments::IbanProblem::kNone) {
      if (const auto german = payments::GermanAccountOf(iban)) {
        line.CounterBankCode = german->bankCode;
        line.CounterAccountNo = german->accountNo;
      }
    }
    line.Where = e.Line;
    s.Lines.push_back(std::move(line));
    return true;
  }

  std::string_view m_bytes;
  QXmlStreamReader* m_xml = nullptr;
  ReadResult m_result;
  std::vector<std::string> m_path;  // the open elements above the current one
  PendingBalance m_balance;
  PendingEntry m_entry;
  int m_statements = 0;
  bool m_accountSeen = false;
};

}  // namespace

ReadResult ReadCamt(std::string_view bytes) {
  return TCamtReader(bytes).Read();
}

bool LooksLikeXml(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  while (!bytes.empty() && (bytes.front() == ' ' || bytes.front() == '\r' ||
                            bytes.front() == '\n' || bytes.front() == '\t')) {
    bytes.remove_prefix(1);
  }
  return bytes.starts_with("<");
}

}  // namespace statements
