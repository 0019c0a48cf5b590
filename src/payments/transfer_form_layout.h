#pragma once

// What one transfer form shows and where: the data gathered for a booking
// (TransferFormData), the checks that keep a booking off the forms when its data do not
// fit them, and the fields of one page at their millimetre positions on the paper.
//
// A form's fields lie relative to its origin (x, y); the origins come from the
// settings: on a DIN A4 sheet the upper form at (SheetX, SheetY) without the date, the
// lower form at (SheetX, SheetY2) with it, and the receipt strip at (StripX, StripY);
// on DIN A6 continuous paper one form at (EndlessX, EndlessY), without the date like
// the upper form of a sheet. Texts are left-aligned in the normal font (4 mm cells).

#include <string>
#include <vector>

#include "base/date.h"
#include "payments/transfer_form_settings.h"

namespace payments {

class TPrinterContext;

struct TransferFormData {
  std::string SenderBank;  // the account's "Name der Bank"
  double SenderBankCode = 0.0;
  base::TDate Date;
  std::string RecipientName;  // "Name/Firma", or the owner for an own account
  double RecipientAccount = 0.0;
  double RecipientBankCode = 0.0;
  std::string RecipientBank;
  double Amount = 0.0;     // absolute value of the booking's amount
  std::string Purpose;     // the booking's text
  std::string SenderName;  // the owner
  double SenderAccount = 0.0;
};

// Characters of one line of a form's text fields, and the two purpose lines.
inline constexpr std::size_t kFormLineCharacters = 57;
inline constexpr std::size_t kPurposeCharacters = 2 * kFormLineCharacters;
// The amount boxes of the forms hold 12 characters: up to 9.999.999,99.
inline constexpr std::size_t kAmountCharacters = 12;

// The German reason why `data` cannot go onto a form, or "" when it can: a recipient
// without bank code or account number, an amount wider than the amount boxes, a purpose
// longer than the two purpose lines. (The purpose is not cut: a transfer must not leave
// with half its reference.)
std::string TransferFormFault(const TransferFormData& data);

// One text of a page at its paper position in millimetres; a box (width and height
// above 0) word-wraps the text inside it.
struct TransferFormField {
  std::string name;  // the field, for the recordings: "upper.RecipientName"
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  std::string text;
};

// Every field of the page for `data` in drawing order.
std::vector<TransferFormField> TransferFormPage(const TransferFormSettings& settings,
                                                const TransferFormData& data);

// Draws one field through the printer context (PrintAtMm or PrintInBoxMm).
void PrintTransferFormField(TPrinterContext& printer, const TransferFormField& field);
// Selects the normal font and draws the page's fields.
void PrintTransferFormPage(TPrinterContext& printer, const TransferFormSettings& settings,
                           const TransferFormData& data);

// A number of a bank code or account as its digits; blank for 0 or an empty value.
std::string FormDigits(double number);
// The first `count` characters from character `from` of a UTF-8 text.
std::string FormCharacters(const std::string& text, std::size_t from, std::size_t count);

}  // namespace payments
