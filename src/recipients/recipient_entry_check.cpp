#include "recipients/recipient_entry_check.h"

#include "base/beep.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/responder.h"
#include "recipients/account_number_check.h"

namespace recipients {
namespace {

bool Ask(platform::FieldAccess& fields, const char* text) {
  return platform::ShowMessageBox(text, kCheckCaption, platform::BoxIcon::Question,
                                  platform::BoxButtons::YesNo,
                                  fields.FieldWindow()) == platform::IDYES;
}

}  // namespace

void ShowEntry(platform::FieldAccess& fields, const RecipientEntry& entry) {
  fields.SetFieldText(kIdEntryShortName, entry.ShortName);
  fields.SetFieldText(kIdEntryBank, entry.BankName);
  fields.SetFieldText(kIdEntryAccountNumber, WholeNumberText(entry.AccountNumber));
  fields.SetFieldText(kIdEntryBankCode, WholeNumberText(entry.BankCode));
  fields.SetFieldText(kIdEntryName, entry.Name);
  fields.SetFieldText(kIdEntryStreet, entry.Street);
  fields.SetFieldText(kIdEntryCity, entry.City);
  fields.SetFieldText(kIdEntryPhone, entry.Phone);
  fields.SetFieldText(kIdEntryInfo, entry.Info);
}

bool ReadRecipientEntry(platform::FieldAccess& fields, RecipientEntry& entry,
                        bool foreignConnection) {
  RecipientEntry read = entry;
  const bool fieldsOk = platform::ReadText(fields, kIdEntryShortName, read.ShortName) &&
                        platform::ReadText(fields, kIdEntryBank, read.BankName, "") &&
                        platform::ReadNumber(fields, kIdEntryBankCode, read.BankCode, 0,
                                             platform::BankCode, false, base::EmptyDouble) &&
                        platform::ReadNumber(fields, kIdEntryAccountNumber, read.AccountNumber, 0,
                                             platform::AccountNumber, false, base::EmptyDouble) &&
                        platform::ReadText(fields, kIdEntryName, read.Name, "") &&
                        platform::ReadText(fields, kIdEntryStreet, read.Street, "") &&
                        platform::ReadText(fields, kIdEntryCity, read.City, "") &&
                        platform::ReadText(fields, kIdEntryPhone, read.Phone, "") &&
                        platform::ReadText(fields, kIdEntryInfo, read.Info, "");
  if (!fieldsOk) return false;

  if (!foreignConnection && !IsGiven(read.BankCode) && read.BankName.empty() && read.Name.empty()) {
    base::Beep();
    platform::ShowMessageBox(kInsufficientText, kInsufficientCaption,
                             platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                             fields.FieldWindow());
    return false;
  }
  if (IsGiven(read.BankCode) && IsGiven(read.AccountNumber)) {
    // A typing error in the account number is caught here, before a payment goes to
    // the wrong account; a bank whose method is unknown passes without a question.
    if (CheckAccountNumber(read.BankCode, read.AccountNumber) == AccountCheck::kFails &&
        !Ask(fields, kCheckMethodText)) {
      fields.FocusField(kIdEntryAccountNumber);
      return false;
    }
  } else if (!foreignConnection && !Ask(fields, kIncompleteText)) {
    return false;
  }
  entry = read;
  return true;
}

}  // namespace recipients
