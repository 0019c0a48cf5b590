// KONTO.DAT: the account collection (3089) of Account records (3090).
// docs/formats/konto_dat.md gives the bytes. Beside them the dump shows the German IBAN of
// bank code and account number and the BIC of the installed bank directory; write takes
// them when they agree and refuses them when they do not. The password of a secret account is a
// digest, or in files of earlier versions the password itself: the dump shows a digest as
// stored and anything else only masked (secret_mask.h).

#include <optional>
#include <string>

#include "payments/bic_directory.h"
#include "payments/iban.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

using store::Account;

// A stored number of the dump ("bits:..." or null: none).
std::optional<double> NumberMember(const Json& object, const char* name) {
  const Json* value = object.Find(name);
  if (value == nullptr || !value->IsNumber()) return std::nullopt;
  return value->AsNumber();
}

// The German IBAN of BankCode and AccountNo; none when they give none (a cash account, a
// foreign bank connection: that one is in IBAN.DAT).
std::optional<std::string> IbanOf(const Json& object) {
  const std::optional<double> bankCode = NumberMember(object, "BankCode");
  const std::optional<double> accountNo = NumberMember(object, "AccountNo");
  if (!bankCode || !accountNo) return std::nullopt;
  return payments::GermanIban(*bankCode, *accountNo);
}

// The BIC of the installed bank directory for a German IBAN's bank code.
std::optional<std::string> BicOf(const Json& object) {
  if (!IbanOf(object)) return std::nullopt;
  std::string bic = payments::InstalledBicOf(*NumberMember(object, "BankCode"));
  if (bic.empty()) return std::nullopt;
  return bic;
}

Layout AccountLayout() {
  return {
      I32("Number"),
      Text("Name", Account::kNameCapacity),
      Text("BankName", Account::kNameCapacity),
      Double("AccountNo"),
      Double("BankCode"),
      Derived("IBAN", IbanOf),
      Derived("BIC", BicOf),
      U8("Kind"),
      Bool("DatexJ"),
      Bool("DiskClearing"),
      Bool("TransferPrint"),
      U8("Availability"),
      Date("AvailDate"),
      I16("AvailMonths"),
      Double("OpeningBalance"),
      I16("InterestPeriod"),
      I16("InterestDay"),
      Array("Tiers", Account::kTierCount, {Double("Amount"), Double("Rate")}),
      I32("DebitInterestCat"),
      I32("CreditInterestCat"),
      Text("DebitInterestCode", Account::kCategoryCodeCapacity),
      Text("CreditInterestCode", Account::kCategoryCodeCapacity),
      I16("FeePeriod"),
      I16("FeeDay"),
      Double("BaseFee"),
      Double("FeePerBooking"),
      I16("FreePeriod"),
      I16("FreeBookings"),
      I32("FeeCat"),
      Text("FeeCode", Account::kCategoryCodeCapacity),
      SecretText("Password", Account::kPasswordCapacity),
  };
}

const CliKindRegistration kKontoDat(MakeLayoutKind(store::AccountCollection::kFileName,
                                                   {
                                                       {store::AccountCollection::kTypeNumber,
                                                        {CollectionBody()}},
                                                       {Account::kTypeNumber, AccountLayout()},
                                                   }));

}  // namespace
}  // namespace tools
