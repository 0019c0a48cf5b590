#include "payments/clearing_cover_sheet.h"

#include <cstdio>

#include "payments/dtaus_charset.h"
#include "payments/printer_context.h"

namespace payments {

namespace {

std::string PadTo(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string DateText(const base::TDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u.%02u.%02u", unsigned{date.day}, unsigned{date.month},
                unsigned(date.year % 100));
  return text;
}

}  // namespace

std::string GermanDigits(std::string_view digits, int decimals) {
  std::string plain(digits.substr(std::min(digits.find_first_not_of('0'), digits.size())));
  const std::size_t minimum = static_cast<std::size_t>(decimals) + 1;
  if (plain.size() < minimum) plain.insert(0, minimum - plain.size(), '0');
  const std::string whole = plain.substr(0, plain.size() - static_cast<std::size_t>(decimals));
  std::string out;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out.push_back('.');
    out.push_back(whole[i]);
  }
  if (decimals > 0) out += "," + plain.substr(whole.size());
  return out;
}

std::vector<std::string> CoverSheetLines(const TDtausWriter& file, std::string_view suffix) {
  const ClearingTotals& totals = file.Totals();
  const DtausSender& sender = file.Sender();
  DecimalCounter bank, account;
  bank.SetFromText(WholeDigits(sender.bankCode));
  account.SetFromText(WholeDigits(sender.accountNo));
  std::string senderName = ToDtausCharset(sender.name);
  if (senderName.size() < 27) senderName.resize(27, ' ');

  std::vector<std::string> lines;
  for (int copy = 0; copy < 2; ++copy) {
    const bool bank_copy = copy == 0;
    lines.insert(
        lines.end(),
        {"",
         kCoverSheetTitle,
         "",
         bank_copy ? "(Ausfertigung für das Institut)" : "(Ausfertigung für den Kunden)",
         "",
         "",
         "Sammelüberweisungsauftrag an " + sender.bankName,
         "",
         "Name der Datenträgeraustausch-Datei: DTAUS1",
         "Verwendeter Datenträger: PC-DOS",
         "",
         "Anzahl der Überweisungen (Datensätze -C-):" +
             RightAligned(GermanDigits(totals.count.Digits(20), 0), 8),
         "",
         PadTo("Summe DM:", 30) + RightAligned(GermanDigits(totals.amounts.Digits(20), 2), 20),
         PadTo("Kontrollsumme Kontonummern:", 30) +
             RightAligned(GermanDigits(totals.accountSums.Digits(20), 0), 20),
         PadTo("Kontrollsumme Bankleitzahlen:", 30) +
             RightAligned(GermanDigits(totals.bankCodeSums.Digits(20), 0), 20),
         "",
         "",
         "Absender",
         "",
         PadTo("Bankleitzahl:", 42) + bank.Digits(8),
         PadTo("KontoNummer:", 40) + account.Digits(10),
         PadTo("Name:", 27) + FromDtausCharset(senderName),
         "",
         std::string("(") + (bank_copy ? "Sicherungsdatei beim Absender: " : "Sicherungsdatei: ") +
             "CL" + std::string(suffix) + ")",
         "",
         kDateMark});
    if (bank_copy) lines.push_back(kPageMark);
  }
  return lines;
}

std::string CoverSheetText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

std::vector<std::string> CoverSheetLinesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool PrintCoverSheet(TPrinterContext& printer, platform::WindowHandle parent,
                     const std::vector<std::string>& lines, const base::TDate& today) {
  if (!printer.BeginPrintJob(parent, false)) return false;
  printer.SelectNormalFont();
  int line = 1;
  for (const std::string& text : lines) {
    if (text == kPageMark) {
      printer.SelectBoldFont();
      printer.PrintAtCell(29, line, ".............................");
      printer.PrintAtCell(32, line + 1, "Stempel und Unterschrift");
      printer.PrintAtCell(0, line + 4,
                          "- hier trennen - hier trennen - hier trennen - hier trennen - "
                          "hier trennen - hier trennen ");
      line += 4;
      printer.SelectNormalFont();
    } else if (text == kDateMark) {
      printer.PrintAtCell(10, line, "Datum: " + DateText(today));
    } else {
      printer.PrintAtCell(10, line, text);
    }
    ++line;
  }
  return printer.EndPrintJob();
}

}  // namespace payments
