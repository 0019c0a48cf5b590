#pragma once

// A booking table with the account list of a user record, for the ledger window's rules:
// three accounts (the second secret) and helpers that store bookings as the dialogs do.

#include <cstdint>
#include <string>

#include "safety/user_record.h"
#include "store/booking_fixture.h"

namespace ledgertest {

inline constexpr std::int32_t kGiro = 0;
inline constexpr std::int32_t kSecret = 1;
inline constexpr std::int32_t kCash = 2;

class LedgerTest : public storetest::BookingTest {
protected:
  LedgerTest() {
    user.AccountCount = 3;
    user.AccountList[0] = {"Girokonto", kGiro, 5, false};
    user.AccountList[1] = {"Geheimkonto", kSecret, 2, true};
    user.AccountList[2] = {"Bargeld", kCash, 3, false};
  }

  // An executed booking with category and recipient.
  std::int32_t Book(std::int32_t account, base::TDate date, double amount,
                    std::string category = "Lebensmittel", std::string recipient = "Markt") {
    const std::int32_t index = Add(account, date, amount);
    store::TBuchRecord b = Read(index);
    b.KATNAME = std::move(category);
    b.EMPFNAME = std::move(recipient);
    EXPECT_TRUE(buch->Update(b));
    return index;
  }

  // A transfer of `amount` from `from` to `to`: the paying side names the recipient, the
  // receiving side has none. Answers the paying side.
  std::int32_t Transfer(std::int32_t from, std::int32_t to, base::TDate date, double amount,
                        std::int32_t* receiving = nullptr) {
    const std::int32_t paying = Book(from, date, -amount, "Umbuchung", "Bargeld");
    const std::int32_t other = Book(to, date, amount, "Umbuchung", "");
    store::TBuchRecord p = Read(paying);
    store::TBuchRecord r = Read(other);
    p.BETRAGTYPE = 2;
    r.BETRAGTYPE = 2;
    p.GEGENUEBER = other;
    r.GEGENUEBER = paying;
    EXPECT_TRUE(buch->Update(p));
    EXPECT_TRUE(buch->Update(r));
    if (receiving != nullptr) *receiving = other;
    return paying;
  }

  safety::UserRecord user;
};

}  // namespace ledgertest
