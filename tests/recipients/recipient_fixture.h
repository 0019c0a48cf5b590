#pragma once

// A fresh data directory with the program's tables and two own accounts, installed as
// the recipient functions' sources; helpers add recipients and banks.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/empty_values.h"
#include "recipients/recipient_sources.h"
#include "store/account_collection.h"
#include "store/adr_record.h"
#include "store/blz_record.h"
#include "store/database.h"
#include "support/counting_beeper.h"
#include "support/temp_data_dir.h"

namespace recipientstest {

class RecipientTest : public ::testing::Test {
protected:
  RecipientTest() {
    store::TDatabaseOptions options;
    options.directory = dir.Path();
    options.createMissingTables = true;
    store::TStartupReport report;
    database = store::TDatabase::Start(options, &report);
    if (database) {
      sources.emplace(recipients::RecipientSources{&database->Adr(), &database->Blz(), &accounts});
    }
    AddAccount("Girokonto", "Sparkasse KölnBonn", 37050198.0, 1234567897.0);
    AddAccount("Bargeld", "", base::EmptyDouble, base::EmptyDouble);
  }
  void SetUp() override { ASSERT_NE(database, nullptr); }

  void AddAccount(const std::string& name, const std::string& bank, double code, double number) {
    store::Account account;
    account.Name = name;
    account.BankName = bank;
    account.BankCode = code;
    account.AccountNo = number;
    account.Kind = store::AccountKind::Current;
    accounts.AddAccount(account);
  }

  std::int32_t AddRecipient(const std::string& shortName, const std::string& name,
                            double code = base::EmptyDouble, double number = base::EmptyDouble) {
    EXPECT_TRUE(database->Adr().Acquire());
    store::TAdrRecord r;
    r.BEZEICHNER = shortName;
    r.NAME = name;
    r.BLZ = code;
    r.KONTONR = number;
    const std::int32_t key = database->Adr().AppendWithNewKey(r);
    database->Adr().Release();
    return key;
  }

  testsupport::TempDataDir dir;
  testsupport::CountingBeeper beeps;
  store::AccountCollection accounts;
  std::unique_ptr<store::TDatabase> database;
  std::optional<recipients::ScopedRecipientSources> sources;
};

}  // namespace recipientstest
