#include "payments/dtaus_file.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "base/empty_values.h"
#include "payments/dtaus_charset.h"

namespace payments {

namespace {

// One 128-byte block; positions count from 1, as the record tables do.
class Block {
public:
  Block() { m_bytes.fill(' '); }
  // `text` into the field, filled with spaces (or with its single character, for a
  // one-character value) and cut to `length`.
  void Put(std::size_t pos, std::size_t length, std::string_view text) {
    const char fill = text.size() == 1 ? text[0] : ' ';
    for (std::size_t i = 0; i < length; ++i)
      m_bytes[pos - 1 + i] = i < text.size() ? text[i] : fill;
  }
  void AppendTo(std::string& out) const { out.append(m_bytes.data(), m_bytes.size()); }

private:
  std::array<char, kDtausBlock> m_bytes;
};

std::string Field(std::string_view digitText, int width) {
  DecimalCounter counter;
  counter.SetFromText(digitText);
  return counter.Digits(width);
}

std::size_t DigitCount(std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? 0 : digits.size() - first;
}

std::string FixedText(std::string_view bytes, std::size_t width) {
  std::string out(bytes.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace

std::string WholeDigits(double number) {
  if (base::IsEmpty(number) || !std::isfinite(number) || number < 0) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", number);
  return text;
}

std::string PfennigDigits(double amount) {
  if (base::IsEmpty(amount) || !std::isfinite(amount)) return {};
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", std::fabs(amount));
  std::string digits;
  for (const char* p = text; *p; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  return digits;
}

DtausProblem CheckSender(const DtausSender& sender) {
  const std::string bank = WholeDigits(sender.bankCode);
  if (DigitCount(bank) == 0 || DigitCount(bank) > kBankCodeDigits)
    return DtausProblem::kSenderBankCode;
  const std::string account = WholeDigits(sender.accountNo);
  if (DigitCount(account) == 0 || DigitCount(account) > kAccountDigits)
    return DtausProblem::kSenderAccount;
  if (ToDtausCharset(sender.name).find_first_not_of(' ') == std::string::npos)
    return DtausProblem::kSenderName;
  return DtausProblem::kNone;
}

DtausProblem CheckTransfer(const DtausTransfer& transfer) {
  const std::string bank = WholeDigits(transfer.bankCode);
  if (DigitCount(bank) == 0) return DtausProblem::kNoBankCode;
  if (DigitCount(bank) > kBankCodeDigits) return DtausProblem::kBankCodeTooLong;
  const std::string account = WholeDigits(transfer.accountNo);
  if (DigitCount(account) == 0) return DtausProblem::kNoAccount;
  if (DigitCount(account) > kAccountDigits) return DtausProblem::kAccountTooLong;
  const std::string amount = PfennigDigits(transfer.amount);
  if (DigitCount(amount) == 0) return DtausProblem::kNoAmount;
  if (DigitCount(amount) > kAmountDigits) return DtausProblem::kAmountTooLarge;
  const std::string name = ToDtausCharset(transfer.recipientName);
  if (name.find_first_not_of(' ') == std::string::npos) return DtausProblem::kNoName;
  return DtausProblem::kNone;
}

std::string_view DtausProblemText(DtausProblem problem) {
  switch (problem) {
    case DtausProblem::kNone:
      return "";
    case DtausProblem::kSenderBankCode:
      return "Das Konto hat keine gültige Bankleitzahl (8 Ziffern).";
    case DtausProblem::kSenderAccount:
      return "Das Konto hat keine gültige Kontonummer (höchstens 10 Ziffern).";
    case DtausProblem::kSenderName:
      return "Der Name des Absenders (Ihr Name in den Benutzerdaten) fehlt oder enthält kein "
             "Zeichen, das der Datenträgeraustausch übertragen kann.";
    case DtausProblem::kNoBankCode:
      return "Beim Empfänger ist keine Bankleitzahl angegeben.";
    case DtausProblem::kBankCodeTooLong:
      return "Die Bankleitzahl des Empfängers hat mehr als 8 Ziffern.";
    case DtausProblem::kNoAccount:
      return "Beim Empfänger ist keine Kontonummer angegeben.";
    case DtausProblem::kAccountTooLong:
      return "Die Kontonummer des Empfängers hat mehr als 10 Ziffern.";
    case DtausProblem::kNoAmount:
      return "Der Betrag ist 0,00 DM.";
    case DtausProblem::kAmountTooLarge:
      return "Der Betrag ist größer als 999.999.999,99 DM.";
    case DtausProblem::kNoName:
      return "Der Name des Empfängers enthält kein Zeichen, das der Datenträgeraustausch "
             "übertragen kann.";
  }
  return "";
}

std::vector<std::string> PurposeLines(std::string_view text) {
  std::string converted = ToDtausCharset(text);
  if (converted.size() > kPurposeMax) converted.resize(kPurposeMax);
  std::vector<std::string> lines;
  const std::size_t count =
      converted.empty() ? 1 : (converted.size() + kPurposeLine - 1) / kPurposeLine;
  for (std::size_t i = 0; i < count; ++i)
    lines.push_back(
        FixedText(std::string_view(converted).substr(std::min(converted.size(), i * kPurposeLine)),
                  kPurposeLine));
  return lines;
}

TDtausWriter::TDtausWriter(const DtausSender& sender)
    : m_sender(sender),
      m_senderBankCode(Field(WholeDigits(sender.bankCode), kBankCodeDigits)),
      m_senderAccount(Field(WholeDigits(sender.accountNo), kAccountDigits)),
      m_senderName(ToDtausCharset(sender.name)) {
  if (m_senderName.size() < 27) m_senderName.resize(27, ' ');
  Block a;
  a.Put(1, 4, "0128");
  a.Put(5, 1, "A");
  a.Put(6, 2, "GK");
  a.Put(8, 8, m_senderBankCode);
  a.Put(16, 8, "0");
  a.Put(24, 27, m_senderName);
  a.Put(51, 6, kDatePlaceholder);
  a.Put(57, 4, " ");
  a.Put(61, 10, m_senderAccount);
  a.Put(71, 10, "0");
  a.Put(81, 48, " ");
  a.AppendTo(m_bytes);
}

bool TDtausWriter::Fits(const DtausTransfer& transfer) const {
  DecimalCounter amounts = m_totals.amounts;
  DecimalCounter amount;
  amount.SetFromText(PfennigDigits(transfer.amount));
  amounts.Add(amount);
  DecimalCounter count = m_totals.count;
  count.Add(1u);
  return amounts.SignificantDigits() <= kAmountSumDigits &&
         count.SignificantDigits() <= kCountDigits;
}

void TDtausWriter::Add(const DtausTransfer& transfer) {
  const std::string bankDigits = WholeDigits(transfer.bankCode);
  const std::string accountDigits = WholeDigits(transfer.accountNo);
  const std::string amountDigits = PfennigDigits(transfer.amount);
  DecimalCounter value;
  value.SetFromText(bankDigits);
  m_totals.bankCodeSums.Add(value);
  value.SetFromText(accountDigits);
  m_totals.accountSums.Add(value);
  value.SetFromText(amountDigits);
  m_totals.amounts.Add(value);
  m_totals.count.Add(1u);
  ++m_transfers;

  const std::vector<std::string> lines = PurposeLines(transfer.purpose);
  const std::size_t extensions = lines.size() - 1;
  char length[8];
  std::snprintf(length, sizeof length, "%04zu", 187 + 29 * extensions);

  Block first;
  first.Put(1, 4, length);
  first.Put(5, 1, "C");
  first.Put(6, 8, m_senderBankCode);
  first.Put(14, 8, Field(bankDigits, kBankCodeDigits));
  first.Put(22, 10, Field(accountDigits, kAccountDigits));
  first.Put(32, 13, "0");
  first.Put(45, 5, "51000");
  first.Put(50, 1, " ");
  first.Put(51, 11, Field(amountDigits, kAmountDigits));
  first.Put(62, 8, m_senderBankCode);
  first.Put(70, 10, m_senderAccount);
  first.Put(80, 11, "0");
  first.Put(91, 3, " ");
  first.Put(94, 27, FixedText(ToDtausCharset(transfer.recipientName), 27));
  first.Put(121, 8, " ");
  first.AppendTo(m_bytes);

  Block second;
  second.Put(1, 27, FixedText(m_senderName, 27));
  second.Put(28, 27, lines[0]);
  second.Put(55, 3, " ");
  char parts[4];
  std::snprintf(parts, sizeof parts, "%02zu", extensions);
  second.Put(58, 2, parts);
  if (lines.size() > 1) {
    second.Put(60, 2, "02");
    second.Put(62, 27, lines[1]);
  }
  if (lines.size() > 2) {
    second.Put(89, 2, "02");
    second.Put(91, 27, lines[2]);
  }
  second.AppendTo(m_bytes);
}

std::string TDtausWriter::Finish(std::string_view date) {
  Block e;
  e.Put(1, 4, "0128");
  e.Put(5, 1, "E");
  e.Put(6, 5, " ");
  e.Put(11, 7, m_totals.count.Digits(7));
  e.Put(18, 13, m_totals.amounts.Digits(13));
  e.Put(31, 17, m_totals.accountSums.Digits(17));
  e.Put(48, 17, m_totals.bankCodeSums.Digits(17));
  e.Put(65, 13, "0");
  e.Put(78, 51, " ");
  e.AppendTo(m_bytes);
  m_bytes.replace(kDateOffset, kDatePlaceholder.size(), FixedText(date, 6));
  return m_bytes;
}

// --- Decoding -------------------------------------------------------------------------

namespace {

struct FieldPlace {
  std::size_t pos;
  std::size_t length;
  const char* name;
};

constexpr FieldPlace kARecord[] = {
    {1, 4, "Satzlänge"},     {5, 1, "Satzart"},    {6, 2, "Kennzeichen"},
    {8, 8, "Bankleitzahl"},  {24, 27, "Absender"}, {51, 6, "Erstellungsdatum"},
    {61, 10, "Kontonummer"},
};
constexpr FieldPlace kCFirst[] = {
    {1, 4, "Satzlänge"},
    {5, 1, "Satzart"},
    {6, 8, "Bankleitzahl Auftraggeber (erstbeteiligt)"},
    {14, 8, "Bankleitzahl Empfänger"},
    {22, 10, "Kontonummer Empfänger"},
    {45, 5, "Textschlüssel"},
    {51, 11, "Betrag (Pfennig)"},
    {62, 8, "Bankleitzahl Auftraggeber"},
    {70, 10, "Kontonummer Auftraggeber"},
    {94, 27, "Empfänger"},
};
constexpr FieldPlace kCSecond[] = {
    {1, 27, "Auftraggeber"},
    {28, 27, "Verwendungszweck 1"},
    {58, 2, "Erweiterungsteile"},
};
constexpr FieldPlace kERecord[] = {
    {1, 4, "Satzlänge"},
    {5, 1, "Satzart"},
    {11, 7, "Anzahl C-Sätze"},
    {18, 13, "Summe Beträge (Pfennig)"},
    {31, 17, "Summe Kontonummern"},
    {48, 17, "Summe Bankleitzahlen"},
};

template <std::size_t N>
void Decode(std::vector<DtausField>& out, std::size_t record, char kind, std::string_view block,
            const FieldPlace (&places)[N]) {
  for (const FieldPlace& place : places)
    out.push_back(
        {record, kind, place.name, FromDtausCharset(block.substr(place.pos - 1, place.length))});
}

}  // namespace

std::vector<DtausField> DecodeDtaus(std::string_view bytes) {
  std::vector<DtausField> out;
  auto damaged = [&](std::size_t record, std::size_t offset, const char* what) {
    out.push_back(
        {record, '?', "Fehler", std::string(what) + " bei Byte " + std::to_string(offset + 1)});
  };
  if (bytes.size() % kDtausBlock != 0) {
    damaged(0, bytes.size() - bytes.size() % kDtausBlock,
            "Die Datei ist keine Folge von 128-Byte-Blöcken");
    return out;
  }
  std::size_t offset = 0;
  std::size_t record = 1;
  if (bytes.size() < kDtausBlock || bytes.substr(4, 1) != "A") {
    damaged(record, 0, "Kein A-Satz");
    return out;
  }
  Decode(out, record++, 'A', bytes.substr(0, kDtausBlock), kARecord);
  offset = kDtausBlock;
  while (offset < bytes.size()) {
    const std::string_view block = bytes.substr(offset, kDtausBlock);
    if (block.substr(4, 1) == "E") {
      Decode(out, record, 'E', block, kERecord);
      if (offset + kDtausBlock != bytes.size())
        damaged(record, offset + kDtausBlock, "Daten hinter dem E-Satz");
      return out;
    }
    if (block.substr(4, 1) != "C" || offset + 2 * kDtausBlock > bytes.size()) {
      damaged(record, offset, "Unbekannter Satz");
      return out;
    }
    const std::string_view second = bytes.substr(offset + kDtausBlock, kDtausBlock);
    Decode(out, record, 'C', block, kCFirst);
    Decode(out, record, 'C', second, kCSecond);
    if (second.substr(59, 2) == "02")
      out.push_back({record, 'C', "Verwendungszweck 2", FromDtausCharset(second.substr(61, 27))});
    if (second.substr(88, 2) == "02")
      out.push_back({record, 'C', "Verwendungszweck 3", FromDtausCharset(second.substr(90, 27))});
    offset += 2 * kDtausBlock;
    ++record;
  }
  damaged(record, offset, "Kein E-Satz");
  return out;
}

}  // namespace payments
