// KONTO.DAT: the account collection (3089) of Account records (3090).
// docs/formats/konto_dat.md gives the bytes. The password of a secret account is a
// digest, or in files of earlier versions the password itself: the dump shows a digest as
// stored and anything else only masked (secret_mask.h).

#include "store/account.h"
#include "store/account_collection.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

using store::Account;

Layout AccountLayout() {
  return {
      I32("Number"),
      Text("Name", Account::kNameCapacity),
      Text("BankName", Account::kNameCapacity),
      Double("AccountNo"),
      Double("BankCode"),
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
