#include "ledger/accounts/store.h"

#include <gtest/gtest.h>

#include <string>

#include "base/empty_values.h"
#include "calculators/exemption_order.h"
#include "datexj/tan_file.h"
#include "ledger/accounts/account_fixture.h"
#include "ledger/accounts/list.h"
#include "safety/password_digest.h"
#include "safety/user_file.h"
#include "store/iban_file.h"
#include "store/runtime_error.h"

namespace ledgertest {
namespace {

using store::TransKind;

int Events(const store::TransColl& agenda, TransKind kind, std::int32_t ref) {
  int n = 0;
  for (int i = 0; i < agenda.Count(); ++i) {
    if (agenda.ItemAt(i)->Kind == kind && agenda.ItemAt(i)->Ref == ref) ++n;
  }
  return n;
}

using AccountStoreTest = AccountDataTest;

TEST_F(AccountStoreTest, NewAccountIsStoredPlannedRegisteredAndListed) {
  store::Account giro = Current("Giro", 4711, 37050198);
  giro.OpeningBalance = 1250.75;
  giro.InterestPeriod = 3;
  giro.FeePeriod = 1;
  giro.FreePeriod = 1;
  const std::int32_t number = AddAccount(giro);
  EXPECT_EQ(number, 1);

  store::AccountCollection onDisk;
  ASSERT_TRUE(onDisk.LoadAccounts());
  ASSERT_EQ(onDisk.Count(), 2);
  EXPECT_EQ(onDisk.At(1)->Name, "Giro");
  EXPECT_EQ(onDisk.At(1)->Number, 1);

  store::TransColl planned;
  ASSERT_TRUE(planned.LoadTransColl());
  EXPECT_EQ(Events(planned, TransKind::InterestDue, 1), 1);
  EXPECT_EQ(Events(planned, TransKind::FeesDue, 1), 1);
  EXPECT_EQ(planned.ItemAt(0)->Date, Day(28, 2, 1995));  // fees at the end of February

  calculators::ExemptionOrderList orders;
  ASSERT_EQ(orders.Load(), calculators::ExemptionOrderList::LoadResult::kLoaded);
  ASSERT_NE(orders.Find(37050198), nullptr);
  EXPECT_EQ(orders.Find(37050198)->BankName, "Bank 37050198");

  // The opening balance is a correction booking dated today.
  buch->Acquire();
  store::TBuchRecord correction;
  ASSERT_TRUE(buch->ReadByKey(1, correction));
  buch->Release();
  EXPECT_EQ(correction.KONTO, 1);
  EXPECT_EQ(correction.DATUM, Day(15, 2, 1995));
  EXPECT_EQ(correction.KATNAME, "Korrekturbuchung");
  EXPECT_EQ(correction.BUCHTYPE, 3);
  EXPECT_EQ(correction.BETRAGTYPE, 3);
  EXPECT_EQ(correction.SOLLHABEN, 1250.75);
  EXPECT_EQ(correction.AUSGEFUEHRT, 1);

  ASSERT_EQ(user.AccountCount, 2);
  EXPECT_EQ(user.AccountList[1], (safety::AccountListEntry{"Giro", 1, 2, false}));
  EXPECT_EQ(userSaves, 1);

  // A second account at the same bank makes no second exemption order; a zero balance
  // no booking.
  AddAccount(Current("Tagesgeld", 4712, 37050198));
  ASSERT_EQ(orders.Load(), calculators::ExemptionOrderList::LoadResult::kLoaded);
  EXPECT_EQ(orders.Count(), 1);
  buch->Acquire();
  EXPECT_EQ(buch->NextKey(), 2);
  buch->Release();
}

TEST_F(AccountStoreTest, FiftiethAccountFillsTheList) {
  for (int i = 1; i < 50; ++i) {
    ASSERT_TRUE(ledger::CanAddAccountListEntry(user));
    AddAccount(Current("Konto " + std::to_string(i), i, 37050198));
  }
  EXPECT_EQ(user.AccountCount, 50);
  EXPECT_FALSE(ledger::CanAddAccountListEntry(user));
  // Colours run through 1 ... 13 by the count after adding.
  EXPECT_EQ(user.AccountList[12].Colour, 13);
  EXPECT_EQ(user.AccountList[13].Colour, 1);
  EXPECT_EQ(user.AccountList[49].Colour, 11);
  EXPECT_EQ(ledger::AppendAccountListEntry(user, "zuviel", 99, false), -1);
  const ledger::AccountStoreReport full =
      ledger::StoreNewAccount(*data, Current("Einundfünfzig", 51, 37050198));
  EXPECT_FALSE(full.stored);
  EXPECT_EQ(full.errorText, ledger::kAccountListFullText);
  EXPECT_EQ(accounts.Count(), 50);

  ledger::RemoveAccountListEntry(user, 1);
  EXPECT_TRUE(ledger::CanAddAccountListEntry(user));
  EXPECT_EQ(user.AccountList[1].Name, "Konto 2");
  EXPECT_EQ(user.AccountList[49], safety::AccountListEntry{});
}

TEST_F(AccountStoreTest, ChangedAccountPostsAGivenBalanceAndUpdatesItsEntry) {
  const std::int32_t number = AddAccount(Current("Giro", 4711, 37050198));
  Book(number, Day(1, 2, 1995), 100);
  const std::int32_t later = Book(number, Day(20, 2, 1995), 50);

  store::Account& giro = *accounts.At(number);
  giro.Name = "Gehaltskonto";
  giro.Kind = store::AccountKind::Secret;
  giro.OpeningBalance = base::EmptyDouble;
  EXPECT_TRUE(ledger::StoreChangedAccount(*data, number).ok());
  EXPECT_EQ(user.AccountList[1], (safety::AccountListEntry{"Gehaltskonto", 1, 2, true}));
  EXPECT_EQ(Balance(later), 150);
  buch->Acquire();
  EXPECT_EQ(buch->NextKey(), 3);  // no correction without a balance
  buch->Release();

  giro.OpeningBalance = 1000;
  EXPECT_TRUE(ledger::StoreChangedAccount(*data, number).ok());
  // The correction of 15 February sets 1000; the booking after it counts from there.
  EXPECT_EQ(Balance(later), 1050);
  EXPECT_EQ(Read(3).BETRAG, 900);
}

TEST_F(AccountStoreTest, ACorrectedAccountNumberTakesTheTanListAlong) {
  const std::int32_t number = AddAccount(Current("Giro", 4711, 37050198));
  datexj::TanFileContent content;
  content.accountText = datexj::AccountText(*accounts.At(number));
  content.bankCodeText = datexj::BankCodeText(*accounts.At(number));
  content.tans = {"111111", "222222"};
  std::string error;
  ASSERT_TRUE(datexj::WriteTanFile(*datexj::NewTanFilePath(), content, error)) << error;
  const store::Account before = *accounts.At(number);

  accounts.At(number)->AccountNo = 4717;
  ASSERT_TRUE(ledger::StoreChangedAccount(*data, number).ok());
  EXPECT_EQ(datexj::TanCount(*accounts.At(number)), 2);
  EXPECT_EQ(datexj::TanCount(before), -1);
  EXPECT_EQ(datexj::FindTanFile(*accounts.At(number)).path.filename(), "KONTOTAN.000");

  // A change of the name alone leaves the file as it is.
  const std::vector<std::uint8_t> bytes = dir.ReadFile("KTO_TAN/KONTOTAN.000");
  accounts.At(number)->Name = "Gehalt";
  ASSERT_TRUE(ledger::StoreChangedAccount(*data, number).ok());
  EXPECT_EQ(dir.ReadFile("KTO_TAN/KONTOTAN.000"), bytes);
}

// The account's foreign IBAN goes into IBAN.DAT with the account's own save: with a new
// account, replaced and removed with a changed one, and not at all when the step fails or
// IBAN.DAT cannot be read (its other entries would be lost).
TEST_F(AccountStoreTest, TheForeignIbanIsStoredInTheAccountsStep) {
  const store::IbanSideEntry austria{"AT611904300234573201", "BKAUATWW"};
  const ledger::AccountStoreReport added =
      ledger::StoreNewAccount(*data, Current("Wien", 4711, 37050198), &austria);
  ASSERT_TRUE(added.ok()) << added.errorText;
  store::TIbanDirectory ibans;
  ASSERT_TRUE(store::LoadIbanDirectory(ibans));
  ASSERT_NE(ibans.Find(store::IbanOwner::kAccount, added.number), nullptr);
  EXPECT_EQ(*ibans.Find(store::IbanOwner::kAccount, added.number), austria);

  // nullptr leaves the entry; an empty one removes it.
  ASSERT_TRUE(ledger::StoreChangedAccount(*data, added.number).ok());
  ASSERT_TRUE(store::LoadIbanDirectory(ibans));
  EXPECT_EQ(ibans.Size(), 1u);
  const store::IbanSideEntry none;
  ASSERT_TRUE(ledger::StoreChangedAccount(*data, added.number, &none).ok());
  ASSERT_TRUE(store::LoadIbanDirectory(ibans));
  EXPECT_EQ(ibans.Size(), 0u);

  // A step that fails stores no entry either.
  std::filesystem::create_directory(dir.File("KASSIOPA.GRP~new"));
  data->saveUserRecord = [] {
    return safety::SaveUserFile(safety::UserRecord{}) == base::StreamStatus::kOk;
  };
  const std::vector<std::uint8_t> empty = dir.ReadFile(store::kIbanFileName);
  accounts.At(added.number)->Name = "Wien 2";
  EXPECT_FALSE(ledger::StoreChangedAccount(*data, added.number, &austria).ok());
  EXPECT_EQ(dir.ReadFile(store::kIbanFileName), empty);
  std::filesystem::remove(dir.File("KASSIOPA.GRP~new"));

  // A damaged IBAN.DAT refuses the save before anything is changed.
  dir.WriteFile(store::kIbanFileName, std::vector<std::uint8_t>{9, 9});
  const std::vector<std::uint8_t> konto = dir.ReadFile("KONTO.DAT");
  accounts.At(added.number)->Name = "Wien 3";
  const ledger::AccountStoreReport refused =
      ledger::StoreChangedAccount(*data, added.number, &austria);
  EXPECT_FALSE(refused.stored);
  EXPECT_NE(refused.errorText.find("IBAN.DAT kann nicht gelesen werden"), std::string::npos)
      << refused.errorText;
  EXPECT_EQ(dir.ReadFile("KONTO.DAT"), konto);
  EXPECT_EQ(accounts.At(added.number)->Name, "Wien") << "memory as the files";
  EXPECT_EQ(dir.ReadFile(store::kIbanFileName), (std::vector<std::uint8_t>{9, 9}));
}

TEST_F(AccountStoreTest, CancelReloadsWhatWasStored) {
  const std::int32_t number = AddAccount(Current("Giro", 4711, 37050198));
  accounts.At(number)->Name = "Geändert";
  accounts.At(number)->Tier(1) = store::InterestTier{100, 1};
  ASSERT_TRUE(ledger::CancelAccountEdit(accounts));
  EXPECT_EQ(accounts.At(number)->Name, "Giro");
  EXPECT_TRUE(base::IsEmpty(accounts.At(number)->Tier(1).Amount));
}

TEST_F(AccountStoreTest, LegacyPlainPasswordsBecomeDigestsBeforeTheSave) {
  store::Account old = store::NewAccount(store::AccountKind::Secret);
  old.Name = "Alt";
  old.Password = "klartext";
  accounts.AddAccount(old);
  AddAccount(Current("Giro", 4711, 37050198));
  store::AccountCollection onDisk;
  ASSERT_TRUE(onDisk.LoadAccounts());
  EXPECT_TRUE(safety::DigestMatches(onDisk.At(1)->Password, "klartext"));
}

TEST_F(AccountStoreTest, AStepThatCannotSaveAFileStoresNothing) {
  const std::vector<std::uint8_t> konto = dir.ReadFile("KONTO.DAT");
  // The user file's staged copy cannot be written: the step fails after the booking and
  // the other files.
  std::filesystem::create_directory(dir.File("KASSIOPA.GRP~new"));
  data->saveUserRecord = [] {
    return safety::SaveUserFile(safety::UserRecord{}) == base::StreamStatus::kOk;
  };
  store::Account giro = Current("Giro", 4711, 37050198);
  giro.OpeningBalance = 500;
  const ledger::AccountStoreReport report = ledger::StoreNewAccount(*data, giro);
  EXPECT_FALSE(report.stored);
  EXPECT_NE(report.errorText.find("KASSIOPA.GRP"), std::string::npos) << report.errorText;
  EXPECT_EQ(dir.ReadFile("KONTO.DAT"), konto);
  EXPECT_FALSE(dir.Exists("FSA.DAT"));
  EXPECT_EQ(accounts.Count(), 1);
  EXPECT_EQ(user.AccountCount, 1);
  EXPECT_EQ(agenda.Count(), 0);
  EXPECT_FALSE(Exists(1));
}

}  // namespace
}  // namespace ledgertest
