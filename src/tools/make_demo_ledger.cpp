// Fills the demo data directory given as the only argument with two example accounts,
// "Girokonto" and "Sparbuch", and the bookings of the twelve months before the build: a
// monthly salary, rent, electricity and telephone, groceries every week, petrol, a few
// evenings out, a monthly transfer to the savings book and its interest. It runs on the
// assembled demo directory after the delivered files were copied there, through the same
// steps as the account manager and the booking dialog, so the ledger shows them with
// their running balances at the first start. The installation's data set stays empty.
//
// A directory that holds the example accounts already is left as it is.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "base/data_dir.h"
#include "base/date.h"
#include "base/stream_registry.h"
#include "engine/engine.h"
#include "ledger/accounts/store.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/entry.h"
#include "ledger/bookings/storing.h"
#include "platform/clock.h"
#include "safety/safety_types.h"
#include "safety/user_file.h"
#include "safety/user_record.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/trans_coll.h"

namespace {

constexpr const char* kGiroName = "Girokonto";
constexpr const char* kSavingsName = "Sparbuch";
constexpr const char* kBankName = "Sparkasse KölnBonn";
constexpr double kBankCode = 37050198;

struct Category {
  std::int32_t index;
  const char* name;
  const char* code;
};
// Rows of the delivered category tree (resources/dataset/kat.csv).
constexpr Category kSalary{10, "Lohn und Gehalt", "AAAA"};
constexpr Category kGroceries{13, "Lebensmittel", "AABA"};
constexpr Category kRent{17, "Miete", "AACA"};
constexpr Category kPower{19, "Strom und Heizung", "AACC"};
constexpr Category kPhone{49, "Telefon", "AACD"};
constexpr Category kPetrol{20, "Benzin", "AADA"};
constexpr Category kInterest{25, "Habenzinsen", "AAEC"};
constexpr Category kEvening{35, "Restaurant und Kino", "AAHD"};

int Fail(const std::string& text) {
  std::cerr << "kassiopa-make-demo-ledger: " << text << '\n';
  return 2;
}

base::TDate AddDays(base::TDate date, int days) {
  std::int32_t n = 0;
  engine::PXDateEncode(date.month, date.day, date.year, &n);
  int m = 1, d = 1, y = 1;
  engine::PXDateDecode(n + days, &m, &d, &y);
  return base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                     static_cast<std::uint16_t>(y)};
}

base::TDate MonthDay(base::TDate first, int month, int day) {
  int m = first.month + month;
  int y = first.year;
  while (m > 12) {
    m -= 12;
    ++y;
  }
  return base::TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(m),
                     static_cast<std::uint16_t>(y)};
}

class DemoBooker {
public:
  explicit DemoBooker(ledger::BookingContext& context) : m_context(context) {}

  bool Book(std::int32_t account, base::TDate date, double amount, ledger::AmountType type,
            const Category& category, const std::string& recipient, const std::string& text = {}) {
    ledger::BookingEntry entry;
    entry.Account = account;
    entry.Date = date;
    entry.Amount = amount;
    entry.Type = type;
    entry.Text = text;
    entry.To.Name = recipient;
    ledger::SplitEntry split;
    split.Category = ledger::CategoryRef{category.index, category.name, category.code, 0};
    split.Amount = amount;
    entry.Splits.push_back(split);
    return Store(entry);
  }

  bool Transfer(std::int32_t from, std::int32_t to, const std::string& toName, base::TDate date,
                double amount) {
    ledger::BookingEntry entry;
    entry.Account = from;
    entry.Date = date;
    entry.Amount = amount;
    entry.Type = ledger::AmountType::kTransfer;
    entry.Text = "Sparrate";
    entry.To = ledger::Recipient{to, ledger::kRecipientAccount, toName, std::nullopt};
    return Store(entry);
  }

  const std::string& Error() const { return m_error; }

private:
  bool Store(const ledger::BookingEntry& entry) {
    const ledger::StoreResult result = ledger::StoreBooking(m_context, entry);
    if (!result.Stored) m_error = result.Error;
    return result.Stored;
  }

  ledger::BookingContext& m_context;
  std::string m_error;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "Aufruf: kassiopa-make-demo-ledger VERZEICHNIS\n";
    return 1;
  }
  const std::filesystem::path directory = argv[1];
  base::SetDataDirectory(directory);
  base::TStreamRegistry& registry = base::StreamRegistry();
  safety::RegisterSafetyTypes(registry);
  store::RegisterAccountTypes(registry);
  store::RegisterAgendaTypes(registry);

  safety::UserRecord user;
  if (safety::LoadUserFile("", user) != base::StreamStatus::kOk) {
    return Fail("die Benutzerdatei fehlt in " + directory.string());
  }
  for (const safety::AccountListEntry& entry : user.UsedAccounts()) {
    if (entry.Name == kGiroName) return 0;
  }
  // The delivered set has no agenda: one found here is an earlier fill's, whose files the
  // build has just put back, and its events would be planned twice.
  std::error_code ec;
  std::filesystem::remove(directory / "TRANS.DAT", ec);

  store::TDatabaseOptions options;
  options.directory = directory;
  options.createMissingTables = false;
  store::TransColl agenda;
  options.makeBuchTable = store::BookingTableOver(agenda);
  store::TStartupReport report;
  std::unique_ptr<store::TDatabase> database = store::TDatabase::Start(options, &report);
  if (!database) return Fail("die Tabellen lassen sich nicht öffnen: " + report.fatalText);
  store::LoadAgendaAtStart(agenda);
  store::AccountCollection accounts;
  if (!accounts.LoadAccounts()) return Fail("KONTO.DAT lässt sich nicht lesen");

  // The bookings of the twelve whole months before the current one.
  const base::TDate today = platform::SystemDate();
  const base::TDate first{1, today.month, static_cast<std::uint16_t>(today.year - 1)};
  auto& buch = static_cast<store::TBookingStore&>(database->Buch());
  buch.Acquire();

  ledger::TAccountData data{accounts, agenda, buch, database->Frist(), first, &user, [&user] {
                              return safety::SaveUserFile(user) == base::StreamStatus::kOk;
                            }};
  store::Account giro = store::NewAccount(store::AccountKind::Current);
  giro.Name = kGiroName;
  // A real bank code with account numbers its check method (00) takes, so the account
  // dialog's pages close on these accounts as on any the user made.
  giro.BankName = kBankName;
  giro.BankCode = kBankCode;
  giro.AccountNo = 1234567806;
  giro.OpeningBalance = 1250.0;
  const ledger::AccountStoreReport giroReport = ledger::StoreNewAccount(data, giro);
  if (!giroReport.ok()) return Fail(giroReport.errorText);
  store::Account savings = store::NewAccount(store::AccountKind::Savings);
  savings.Name = kSavingsName;
  savings.BankName = kBankName;
  savings.BankCode = kBankCode;
  savings.AccountNo = 987654308;
  savings.OpeningBalance = 3000.0;
  const ledger::AccountStoreReport savingsReport = ledger::StoreNewAccount(data, savings);
  if (!savingsReport.ok()) return Fail(savingsReport.errorText);

  std::optional<ledger::BookingContext> context =
      ledger::MakeBookingContext(*database, agenda, &accounts, today);
  if (!context) return Fail("die Buchungstabelle ist nicht die des Programms");
  DemoBooker booker(*context);
  const std::int32_t g = giroReport.number;
  const std::int32_t s = savingsReport.number;
  using ledger::AmountType;
  bool ok = true;
  for (int month = 0; month < 12 && ok; ++month) {
    ok = booker.Book(g, MonthDay(first, month, 1), 3180.0, AmountType::kIncome, kSalary,
                     "Müller & Söhne GmbH", "Gehalt") &&
         booker.Book(g, MonthDay(first, month, 3), 980.0, AmountType::kExpense, kRent,
                     "Hausverwaltung Becker", "Miete") &&
         booker.Book(g, MonthDay(first, month, 15), 86.0, AmountType::kExpense, kPower,
                     "Stadtwerke") &&
         booker.Book(g, MonthDay(first, month, 20), 42.0 + (month * 7) % 19, AmountType::kExpense,
                     kPhone, "Telekom") &&
         booker.Transfer(g, s, kSavingsName, MonthDay(first, month, 28), 250.0);
    for (int week = 0; week < 4 && ok; ++week) {
      const double amount = 61.35 + (month * 13 + week * 29) % 47;
      ok = booker.Book(g, AddDays(MonthDay(first, month, 2), 7 * week), amount,
                       AmountType::kExpense, kGroceries, week % 2 ? "Supermarkt" : "Wochenmarkt");
    }
    if (ok && month % 2 == 0) {
      ok = booker.Book(g, MonthDay(first, month, 12), 55.0 + month, AmountType::kExpense, kPetrol,
                       "Tankstelle");
    }
    if (ok && month % 3 == 1) {
      ok = booker.Book(g, MonthDay(first, month, 22), 48.5, AmountType::kExpense, kEvening,
                       "Ristorante Roma");
    }
  }
  if (ok) {
    ok = booker.Book(s, MonthDay(first, 11, 28), 96.4, AmountType::kIncome, kInterest,
                     "Stadtsparkasse Köln", "Zinsen");
  }
  buch.Release();
  if (!ok) return Fail(booker.Error());
  // The example accounts lead the account list, so the ledger opens on the Girokonto.
  std::rotate(user.AccountList.begin(), user.AccountList.begin() + 1,
              user.AccountList.begin() + user.AccountCount);
  if (safety::SaveUserFile(user) != base::StreamStatus::kOk) {
    return Fail("die Benutzerdatei lässt sich nicht schreiben");
  }
  return 0;
}
