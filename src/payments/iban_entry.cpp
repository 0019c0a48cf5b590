#include "payments/iban_entry.h"

#include <cstdlib>
#include <optional>

#include "platform/responder.h"

namespace payments {

namespace {

double NumberIn(const platform::FieldAccess& fields, int id) {
  return std::strtod(fields.FieldText(id).c_str(), nullptr);
}

std::string Digits(double number) {
  return std::to_string(static_cast<long long>(number));
}

}  // namespace

TypedIban ReadTypedIban(std::string_view typed) {
  TypedIban result;
  const std::string compact = CompactIban(typed);
  if (compact.empty()) return result;
  result.problem = CheckIban(compact);
  if (result.problem != IbanProblem::kNone) return result;
  if (const std::optional<GermanAccount> german = GermanAccountOf(compact)) {
    result.german = true;
    result.account = *german;
  } else {
    result.foreign = compact;
  }
  return result;
}

bool TakeIbanField(platform::FieldAccess& fields, const IbanFieldIds& ids,
                   ForeignConnection& foreign, std::string_view shown) {
  foreign = ForeignConnection();
  const std::string typed = CompactIban(fields.FieldText(ids.iban));
  if (typed.empty()) return true;
  if (GermanIban(NumberIn(fields, ids.bankCode), NumberIn(fields, ids.accountNo)) == typed)
    return true;
  if (typed.starts_with("DE") && typed == CompactIban(shown)) return true;
  const TypedIban read = ReadTypedIban(typed);
  if (read.problem != IbanProblem::kNone) {
    platform::ShowMessageBox(IbanProblemText(read.problem), kIbanEntryCaption,
                             platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                             fields.FieldWindow());
    fields.FocusField(ids.iban);
    return false;
  }
  if (read.german) {
    fields.SetFieldText(ids.bankCode, Digits(read.account.bankCode));
    fields.SetFieldText(ids.accountNo, Digits(read.account.accountNo));
    return true;
  }
  const std::string bic = ids.bic != 0 ? CompactIban(fields.FieldText(ids.bic)) : "";
  if (!bic.empty() && !IsValidBic(bic)) {
    platform::ShowMessageBox(kBadBicText, kIbanEntryCaption, platform::BoxIcon::Exclamation,
                             platform::BoxButtons::Ok, fields.FieldWindow());
    fields.FocusField(ids.bic);
    return false;
  }
  foreign.iban = read.foreign;
  foreign.bic = bic;
  return true;
}

std::string IbanFieldText(double bankCode, double accountNo, std::string_view foreignIban) {
  if (!foreignIban.empty()) return PrintedIban(CompactIban(foreignIban));
  const std::optional<std::string> german = GermanIban(bankCode, accountNo);
  return german ? PrintedIban(*german) : std::string();
}

}  // namespace payments
