#include "payments/sepa_credit_transfer.h"

#include <cmath>
#include <cstdio>

#include "base/utf8.h"
#include "payments/iban.h"

namespace payments {

namespace {

constexpr std::int64_t kMaxCents = 99999999999;  // 999,999,999.99 EUR

// The first `max` characters of a UTF-8 text, with XML's five characters escaped and
// control characters left out (XML 1.0 does not allow them).
std::string Xml(std::string_view text, std::size_t max) {
  std::string out;
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size() && count < max) {
    const base::Utf8Sequence seq = base::DecodeUtf8At(text, pos);
    if (seq.length == 0) {
      ++pos;
      continue;
    }
    const std::string_view ch = text.substr(pos, seq.length);
    pos += seq.length;
    if (seq.codePoint < 0x20) continue;
    ++count;
    switch (seq.codePoint) {
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      case U'"':
        out += "&quot;";
        break;
      case U'\'':
        out += "&apos;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// Texts the schema needs non-empty after trimming.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string IsoDate(const base::TDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned{date.year}, unsigned{date.month},
                unsigned{date.day});
  return text;
}

void Agent(std::string& out, const char* tag, const std::string& bic, const char* indent) {
  out += indent;
  out += "<";
  out += tag;
  out += "><FinInstnId>";
  if (IsValidBic(bic))
    out += "<BICFI>" + bic + "</BICFI>";
  else
    out += "<Othr><Id>NOTPROVIDED</Id></Othr>";
  out += "</FinInstnId></";
  out += tag;
  out += ">\n";
}

}  // namespace

std::int64_t DmToEuroCents(double dm) {
  return static_cast<std::int64_t>(std::llround(std::fabs(dm) / kDmPerEuro * 100.0));
}

std::string EuroText(std::int64_t cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(cents / 100),
                static_cast<long long>(cents % 100));
  return text;
}

std::string WriteSepaCreditTransfer(const SepaMessage& message) {
  std::int64_t total = 0;
  std::size_t count = 0;
  for (const SepaPaymentBlock& block : message.blocks) {
    count += block.transfers.size();
    for (const SepaTransfer& t : block.transfers) total += t.cents;
  }
  std::string out;
  out.reserve(1024 + count * 700);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<Document xmlns=\"";
  out += kPainNamespace;
  out += "\">\n <CstmrCdtTrfInitn>\n  <GrpHdr>\n";
  out += "   <MsgId>" + Xml(message.messageId, 35) + "</MsgId>\n";
  out += "   <CreDtTm>" + message.createdAt + "</CreDtTm>\n";
  out += "   <NbOfTxs>" + std::to_string(count) + "</NbOfTxs>\n";
  out += "   <CtrlSum>" + EuroText(total) + "</CtrlSum>\n";
  out += "   <InitgPty><Nm>" + Xml(message.initiator, 70) + "</Nm></InitgPty>\n  </GrpHdr>\n";
  int blockNumber = 0;
  for (const SepaPaymentBlock& block : message.blocks) {
    std::int64_t sum = 0;
    for (const SepaTransfer& t : block.transfers) sum += t.cents;
    ++blockNumber;
    out += "  <PmtInf>\n";
    out += "   <PmtInfId>" + Xml(message.messageId, 29) + "-" + std::to_string(blockNumber) +
           "</PmtInfId>\n";
    out += "   <PmtMtd>TRF</PmtMtd>\n";
    out += "   <NbOfTxs>" + std::to_string(block.transfers.size()) + "</NbOfTxs>\n";
    out += "   <CtrlSum>" + EuroText(sum) + "</CtrlSum>\n";
    out += "   <PmtTpInf><SvcLvl><Cd>SEPA</Cd></SvcLvl></PmtTpInf>\n";
    out += "   <ReqdExctnDt><Dt>" + IsoDate(message.executionDate) + "</Dt></ReqdExctnDt>\n";
    out += "   <Dbtr><Nm>" + Xml(block.debtorName, 70) + "</Nm></Dbtr>\n";
    out += "   <DbtrAcct><Id><IBAN>" + block.iban + "</IBAN></Id></DbtrAcct>\n";
    Agent(out, "DbtrAgt", block.bic, "   ");
    out += "   <ChrgBr>SLEV</ChrgBr>\n";
    for (const SepaTransfer& t : block.transfers) {
      out += "   <CdtTrfTxInf>\n";
      out += "    <PmtId><EndToEndId>" +
             (t.endToEnd.empty() ? std::string("NOTPROVIDED") : Xml(t.endToEnd, 35)) +
             "</EndToEndId></PmtId>\n";
      out += "    <Amt><InstdAmt Ccy=\"EUR\">" + EuroText(t.cents) + "</InstdAmt></Amt>\n";
      if (IsValidBic(t.bic)) Agent(out, "CdtrAgt", t.bic, "    ");
      out += "    <Cdtr><Nm>" + Xml(t.name, 70) + "</Nm></Cdtr>\n";
      out += "    <CdtrAcct><Id><IBAN>" + t.iban + "</IBAN></Id></CdtrAcct>\n";
      if (!Trimmed(t.purpose).empty())
        out += "    <RmtInf><Ustrd>" + Xml(Trimmed(t.purpose), 140) + "</Ustrd></RmtInf>\n";
      out += "   </CdtTrfTxInf>\n";
    }
    out += "  </PmtInf>\n";
  }
  out += " </CstmrCdtTrfInitn>\n</Document>\n";
  return out;
}

std::vector<SepaPaymentBlock> SepaBlocksOf(const std::vector<ClearingEntry>& entries,
                                           BicLookup bicOf, std::vector<std::string>& problems) {
  std::vector<SepaPaymentBlock> blocks;
  for (const ClearingEntry& entry : entries) {
    if (!entry.found) {
      problems.push_back("Buchung " + std::to_string(entry.booking) + ": nicht vorhanden.");
      continue;
    }
    // A foreign IBAN of IBAN.DAT stands for bank code and account number; its BIC is
    // the one stored with it, as the German bank directory knows no foreign bank.
    const bool foreignDebtor = !entry.senderIban.empty();
    const bool foreignCreditor = !entry.recipientIban.empty();
    const std::optional<std::string> debtor =
        foreignDebtor ? std::optional<std::string>(entry.senderIban)
                      : GermanIban(entry.sender.bankCode, entry.sender.accountNo);
    const std::optional<std::string> creditor =
        foreignCreditor ? std::optional<std::string>(entry.recipientIban)
                        : GermanIban(entry.transfer.bankCode, entry.transfer.accountNo);
    const std::int64_t cents = DmToEuroCents(entry.transfer.amount);
    const std::string name = Trimmed(entry.transfer.recipientName);
    std::string problem;
    if (foreignDebtor && CheckIban(entry.senderIban) != IbanProblem::kNone)
      problem = "Die IBAN des Kontos ist ungültig.";
    else if (foreignCreditor && CheckIban(entry.recipientIban) != IbanProblem::kNone)
      problem = "Die IBAN des Empfängers ist ungültig.";
    else if (!debtor)
      problem = "Das Konto hat keine gültige Bankleitzahl und Kontonummer.";
    else if (!creditor)
      problem = "Der Empfänger hat keine gültige Bankleitzahl und Kontonummer.";
    else if (cents <= 0)
      problem = "Der Betrag ist 0,00 EUR.";
    else if (cents > kMaxCents)
      problem = "Der Betrag ist größer als 999.999.999,99 EUR.";
    else if (name.empty())
      problem = "Der Empfänger hat keinen Namen.";
    else if (Trimmed(entry.sender.name).empty())
      problem = "Der Name des Absenders fehlt.";
    if (!problem.empty()) {
      problems.push_back("Buchung " + std::to_string(entry.booking) + " (" +
                         entry.transfer.recipientName + "): " + problem);
      continue;
    }
    SepaPaymentBlock* block = nullptr;
    for (SepaPaymentBlock& b : blocks)
      if (b.iban == *debtor) block = &b;
    if (!block) {
      blocks.push_back({Trimmed(entry.sender.name),
                        *debtor,
                        foreignDebtor ? entry.senderBic
                        : bicOf       ? bicOf(entry.sender.bankCode)
                                      : std::string(),
                        {}});
      block = &blocks.back();
    }
    block->transfers.push_back({name, *creditor,
                                foreignCreditor ? entry.recipientBic
                                : bicOf         ? bicOf(entry.transfer.bankCode)
                                                : std::string(),
                                cents, entry.transfer.purpose,
                                "KASSIOPA-" + std::to_string(entry.booking)});
  }
  return blocks;
}

}  // namespace payments
