#pragma once

// The IBAN field of an entry dialog (the recipient's "ADRESSEINGABE", the account's
// general page) without its window: on OK the typed IBAN is checked (length, check
// digits); a German one fills the dialog's bank code and account number, a foreign one
// whose check digits hold is handed back for IBAN.DAT.

#include <string>
#include <string_view>

#include "payments/iban.h"
#include "platform/field_access.h"

namespace payments {

inline constexpr const char* kIbanEntryCaption = "Fehlerhafte Eingabe...";

inline constexpr const char* kBadBicText =
    "Der BIC ist ungültig. Er hat 8 oder 11 Zeichen: vier Buchstaben für die Bank, zwei "
    "für das Land, dann Buchstaben oder Ziffern.";

struct IbanFieldIds {
  int iban = 0;
  int bankCode = 0;
  int accountNo = 0;
  int bic = 0;  // 0: the dialog has no BIC field
};

// What a typed IBAN means beside the bank code and account number of the dialog.
struct TypedIban {
  IbanProblem problem = IbanProblem::kNone;  // kNone also for an empty field
  bool german = false;                       // bankCode and accountNo hold its account
  GermanAccount account;
  std::string foreign;  // compact; empty for none or a German IBAN
};
TypedIban ReadTypedIban(std::string_view typed);

// A foreign bank connection as the dialog's fields give it.
struct ForeignConnection {
  std::string iban;  // compact; "" for none
  std::string bic;   // "" for none or with a German IBAN (the bank directory has it)
};

// The OK of the fields: false (the box shown, the field focused) when the IBAN fails its
// check or the BIC is not one; else true, a German IBAN's bank code and account number
// written into their fields and `foreign` the foreign IBAN and BIC, or empty. A German
// IBAN that is the one bank code and account number give, or the one the field showed on
// opening (`shown`: the user changed bank code or account number, not the IBAN), changes
// nothing.
bool TakeIbanField(platform::FieldAccess& fields, const IbanFieldIds& ids,
                   ForeignConnection& foreign, std::string_view shown = {});

// What the field shows on opening: the stored foreign IBAN (it is what the SEPA file
// pays), else the German IBAN of bank code and account number; printed in groups of four.
std::string IbanFieldText(double bankCode, double accountNo, std::string_view foreignIban);

}  // namespace payments
