// The category and recipient fields take what the user types while the picker and the
// recipient chooser are not there.

#include <gtest/gtest.h>

#include "ledger/bookings/booking_fixture.h"
#include "ledger/bookings/category.h"
#include "ledger/bookings/recipient.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/adr_record.h"
#include "store/kat_record.h"

namespace ledgertest {
namespace {

class TypedInputTest : public BookingStoreTest {
protected:
  void SetUp() override {
    BookingStoreTest::SetUp();
    kat->Acquire();
    for (const auto& [key, name, tax] :
         {std::tuple{"0107", "Lebensmittel", 0}, std::tuple{"0301", "Arzt", 1}}) {
      store::TKatRecord k;
      k.ALPHAINDEX = key;
      k.NAME = name;
      k.STEUERRELEVANT = static_cast<std::uint8_t>(tax);
      ASSERT_NE(kat->AppendWithNewKey(k), 0);
    }
    kat->Release();
    adr->Acquire();
    store::TAdrRecord a;
    a.BEZEICHNER = "Stadtwerke";
    stadtwerke = adr->AppendWithNewKey(a);
    adr->Release();
    for (const char* name : {"Giro", "Sparbuch"}) {
      store::Account account = store::NewAccount(store::AccountKind::Current);
      account.Name = name;
      accounts.AddAccount(account);
    }
  }
  std::int32_t stadtwerke = 0;
  store::AccountCollection accounts;
};

TEST_F(TypedInputTest, CategoryByKeyOrByName) {
  const auto byKey = ledger::FindCategory(*kat, " 0301 ");
  ASSERT_TRUE(byKey.has_value());
  EXPECT_EQ(byKey->Name, "Arzt");
  EXPECT_EQ(byKey->Tax, 1);
  EXPECT_EQ(byKey->Index, 2);
  const auto byName = ledger::FindCategory(*kat, "lebensmittel");
  ASSERT_TRUE(byName.has_value());
  EXPECT_EQ(byName->Key, "0107");
  EXPECT_FALSE(ledger::FindCategory(*kat, "Urlaub").has_value());
  EXPECT_FALSE(ledger::FindCategory(*kat, "").has_value());
}

TEST_F(TypedInputTest, RecipientFromAccountsOrAddresses) {
  using ledger::AmountType;
  const auto own =
      ledger::ResolveTypedRecipient(*adr, &accounts, AmountType::kTransfer, "sparbuch", 0);
  EXPECT_EQ(own.Id, 1);
  EXPECT_EQ(own.Kind, ledger::kRecipientAccount);
  EXPECT_EQ(own.Name, "Sparbuch");
  // Not to itself, not to an account that does not exist.
  EXPECT_FALSE(
      ledger::ResolveTypedRecipient(*adr, &accounts, AmountType::kTransfer, "Giro", 0).Given());
  EXPECT_FALSE(
      ledger::ResolveTypedRecipient(*adr, &accounts, AmountType::kTransfer, "Bank", 0).Given());

  const auto known =
      ledger::ResolveTypedRecipient(*adr, &accounts, AmountType::kExpense, "STADTWERKE", 0);
  EXPECT_EQ(known.Id, stadtwerke);
  EXPECT_FALSE(known.NewAddress.has_value());
  const auto fresh =
      ledger::ResolveTypedRecipient(*adr, &accounts, AmountType::kExpense, "Bäcker Kunz", 0);
  EXPECT_TRUE(base::IsEmptyLong(fresh.Id));
  ASSERT_TRUE(fresh.NewAddress.has_value());
  EXPECT_EQ(fresh.NewAddress->BEZEICHNER, "Bäcker Kunz");
  EXPECT_FALSE(
      ledger::ResolveTypedRecipient(*adr, &accounts, AmountType::kExpense, "< unbenannt >", 0)
          .Given());
}

}  // namespace
}  // namespace ledgertest
