#include "payments/transfer_form_layout.h"

#include <cmath>

#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_text.h"
#include "base/utf8.h"
#include "payments/printer_context.h"

namespace payments {

namespace {

// A form, relative to its origin.
void AddForm(std::vector<TransferFormField>& page, const std::string& which, double x, double y,
             bool withDate, const TransferFormData& data) {
  const auto add = [&](const char* name, double dx, double dy, std::string text, double width = 0.0,
                       double height = 0.0) {
    page.push_back({which + "." + name, x + dx, y + dy, width, height, std::move(text)});
  };
  const std::string amount = base::FormatMoney(data.Amount);
  add("SenderBank", 0.0, -7.5, data.SenderBank, 51.0, 9.0);
  add("SenderBankCode", 52.0, -4.0, FormDigits(data.SenderBankCode));
  if (withDate) add("Date", 81.0, -4.0, base::DateText(data.Date));
  add("RecipientName", 7.0, 7.0, FormCharacters(data.RecipientName, 0, kFormLineCharacters));
  add("RecipientAccount", 7.0, 16.0, FormDigits(data.RecipientAccount));
  add("RecipientBankCode", 101.0, 16.0, FormDigits(data.RecipientBankCode));
  add("RecipientBank", 7.0, 24.0, FormCharacters(data.RecipientBank, 0, kFormLineCharacters));
  add("Stars", 81.0, 32.5, "**");
  add("Amount", 85.5, 32.5, amount);
  add("Purpose1", 7.0, 41.5, FormCharacters(data.Purpose, 0, kFormLineCharacters));
  if (base::Utf8Length(data.Purpose) > kFormLineCharacters) {
    add("Purpose2", 7.0, 50.0,
        FormCharacters(data.Purpose, kFormLineCharacters, kFormLineCharacters));
  }
  add("SenderName", 7.0, 58.5, FormCharacters(data.SenderName, 0, kFormLineCharacters));
  add("SenderAccount", 7.0, 67.0, FormDigits(data.SenderAccount));
  add("SenderStars", 61.5, 67.0, "**");
  add("SenderAmount", 66.0, 67.0, amount);
}

void AddStrip(std::vector<TransferFormField>& page, double x, double y,
              const TransferFormData& data) {
  page.push_back(
      {"strip.SenderAccount", x + 4.0, y - 5.5, 0.0, 0.0, FormDigits(data.SenderAccount)});
  page.push_back({"strip.RecipientName", x + 2.0, y + 7.0, 45.0, 30.0,
                  FormCharacters(data.RecipientName, 0, kFormLineCharacters)});
  page.push_back({"strip.Stars", x + 4.0, y + 45.5, 0.0, 0.0, "**"});
  page.push_back({"strip.Amount", x + 8.5, y + 45.5, 0.0, 0.0, base::FormatMoney(data.Amount)});
}

}  // namespace

std::string FormDigits(double number) {
  if (number == 0.0 || base::IsEmpty(number) || !std::isfinite(number)) return "";
  return base::FormatNumber(number, 0, false);
}

std::string FormCharacters(const std::string& text, std::size_t from, std::size_t count) {
  std::size_t pos = 0;
  std::size_t index = 0;
  std::string out;
  while (pos < text.size() && index < from + count) {
    const base::Utf8Sequence sequence = base::DecodeUtf8At(text, pos);
    const std::size_t length = sequence.length == 0 ? 1 : sequence.length;
    if (index >= from) out.append(text, pos, length);
    pos += length;
    ++index;
  }
  return out;
}

std::string TransferFormFault(const TransferFormData& data) {
  if (FormDigits(data.RecipientBankCode).empty() || FormDigits(data.RecipientAccount).empty()) {
    return "Beim Empfänger fehlt die Bankleitzahl oder die Kontonummer.";
  }
  if (base::FormatMoney(data.Amount).size() > kAmountCharacters) {
    return "Der Betrag " + base::FormatMoney(data.Amount) +
           " paßt nicht in das Betragsfeld des Formulars (höchstens 9.999.999,99).";
  }
  if (base::Utf8Length(data.Purpose) > kPurposeCharacters) {
    return "Der Buchungstext ist länger als die zwei Zeilen des Verwendungszwecks (" +
           std::to_string(kPurposeCharacters) + " Zeichen).";
  }
  return "";
}

std::vector<TransferFormField> TransferFormPage(const TransferFormSettings& settings,
                                                const TransferFormData& data) {
  std::vector<TransferFormField> page;
  if (settings.Endless) {
    AddForm(page, "form", settings.EndlessX, settings.EndlessY, false, data);
    return page;
  }
  AddForm(page, "upper", settings.SheetX, settings.SheetY, false, data);
  AddForm(page, "lower", settings.SheetX, settings.SheetY2, true, data);
  AddStrip(page, settings.StripX, settings.StripY, data);
  return page;
}

void PrintTransferFormField(TPrinterContext& printer, const TransferFormField& field) {
  if (field.width > 0.0 && field.height > 0.0) {
    printer.PrintInBoxMm(field.x, field.y, field.width, field.height, field.text);
  } else {
    printer.PrintAtMm(field.x, field.y, field.text);
  }
}

void PrintTransferFormPage(TPrinterContext& printer, const TransferFormSettings& settings,
                           const TransferFormData& data) {
  printer.SelectNormalFont();
  for (const TransferFormField& field : TransferFormPage(settings, data)) {
    PrintTransferFormField(printer, field);
  }
}

}  // namespace payments
