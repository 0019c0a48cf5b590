#include "tools/data_set_generator.h"

#include <fstream>
#include <memory>
#include <random>
#include <vector>

#include "base/data_dir.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "engine/engine.h"
#include "safety/safety_types.h"
#include "safety/user_file.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/kat_record.h"
#include "store/trans_coll.h"
#include "tools/cli_csv.h"

namespace tools {
namespace {

constexpr const char* kCategories[][2] = {
    {"Lebensmittel", "A1"}, {"Miete", "A2"},    {"Auto", "A3"},    {"Versicherung", "A4"},
    {"Kleidung", "A5"},     {"Freizeit", "A6"}, {"Telefon", "A7"}, {"Geschenke", "A8"},
};
constexpr const char* kIncome[2] = {"Gehalt", "E1"};

// Day number `n` counted from 1 January of `firstYear`.
base::TDate DayFrom(int firstYear, std::int32_t n) {
  std::int32_t first = 0;
  engine::PXDateEncode(1, 1, firstYear, &first);
  int m = 1, d = 1, y = 1;
  engine::PXDateDecode(first + n, &m, &d, &y);
  return base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                     static_cast<std::uint16_t>(y)};
}

std::int32_t DaysOf(int firstYear, int lastYear) {
  std::int32_t first = 0, last = 0;
  engine::PXDateEncode(1, 1, firstYear, &first);
  engine::PXDateEncode(12, 31, lastYear, &last);
  return last - first + 1;
}

class TBookingMaker {
public:
  TBookingMaker(const DataSetShape& shape) : m_setup(shape), m_random(shape.seed) {}

  std::int32_t Account() { return static_cast<std::int32_t>(m_random() % m_setup.accounts); }
  int Percent() { return static_cast<int>(m_random() % 100); }
  // -0.01 ... -250.00 DM, or a salary now and then.
  double Expense() { return -static_cast<double>(1 + m_random() % 25000) / 100.0; }
  const char* const* Category() { return kCategories[m_random() % std::size(kCategories)]; }
  unsigned Pick(unsigned n) { return static_cast<unsigned>(m_random() % n); }

private:
  const DataSetShape& m_setup;
  std::mt19937 m_random;
};

store::TBuchRecord Plain(std::int32_t account, base::TDate date, double amount,
                         const char* const* category) {
  store::TBuchRecord b = store::TBookingStore::NewBooking();
  b.KONTO = account;
  b.DATUM = date;
  b.KATNAME = category[0];
  b.KATEGORIE = category[1];
  b.BETRAG = amount;
  b.SetAmountKind(amount < 0 ? store::AmountType::kExpense : store::AmountType::kIncome);
  b.SetExecuted(true);
  b.EMPFNAME = "Supermarkt";
  b.BUCHTEXT = "Einkauf";
  return b;
}

void AppendCategory(store::TDbTable& kat, const char* const* category) {
  store::TKatRecord row;
  row.NAME = category[0];
  row.ALPHAINDEX = category[1];
  kat.AppendWithNewKey(row);
}

}  // namespace

bool GenerateDataSet(const std::filesystem::path& directory, const DataSetShape& shape,
                     std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  base::SetDataDirectory(directory);
  base::TStreamRegistry& registry = base::StreamRegistry();
  safety::RegisterSafetyTypes(registry);
  store::RegisterAccountTypes(registry);
  store::RegisterAgendaTypes(registry);

  store::AccountCollection accounts;
  safety::UserRecord user;
  user.OwnerName = "Erika Mustermann";
  for (int n = 0; n < shape.accounts && n < static_cast<int>(safety::kMaxAccountListEntries); ++n) {
    store::Account account = store::NewAccount(store::AccountKind::Current);
    account.Name = "Konto " + std::to_string(n + 1);
    accounts.AddAccount(account);
    user.AccountList[static_cast<std::size_t>(n)] = {account.Name, n,
                                                     static_cast<std::uint8_t>(n % 16), false};
    user.AccountCount = static_cast<std::uint8_t>(n + 1);
  }
  if (!accounts.SaveAccounts() || safety::SaveUserFile(user) != base::StreamStatus::kOk ||
      !store::TransColl().SaveTransColl()) {
    *error = "KONTO.DAT, Kassiopa.grp oder TRANS.DAT kann nicht geschrieben werden";
    return false;
  }

  store::TDatabaseOptions options;
  options.directory = directory;
  options.createMissingTables = true;
  options.makeBuchTable = [](store::TDbEngine& session) {
    return std::make_unique<store::TBookingStore>(session);
  };
  store::TStartupReport report;
  std::unique_ptr<store::TDatabase> db = store::TDatabase::Start(options, &report);
  if (!db) {
    *error = "die Tabellen können nicht angelegt werden: " + report.detail;
    return false;
  }
  // The categories the bookings name, so the import finds them by key.
  db->Kat().Acquire();
  for (const auto* category : kCategories) AppendCategory(db->Kat(), category);
  AppendCategory(db->Kat(), kIncome);
  db->Kat().Release();

  auto& buch = static_cast<store::TBookingStore&>(db->Buch());
  if (!buch.Acquire()) {
    *error = "BUCH kann nicht geöffnet werden";
    return false;
  }
  db->Session().BeginTransaction();

  TBookingMaker make(shape);
  std::vector<double> balances(static_cast<std::size_t>(shape.accounts), 0.0);
  const int firstYear = shape.lastYear - shape.years + 1;
  const std::int32_t days = DaysOf(firstYear, shape.lastYear);
  std::int64_t written = 0;
  bool ok = true;
  // Appends `b` (INDEX from the table: 1, 2, 3 ... in a fresh table) with its balance;
  // bookings are made in date order, so each one's balance follows the one before.
  auto append = [&](store::TBuchRecord& b) {
    if (store::CountsForBalance(b)) {
      double& balance = balances[static_cast<std::size_t>(b.KONTO)];
      balance = store::ApplyBalanceRule(balance, b);
    }
    b.INDEX = 0;
    const std::int32_t index = buch.AppendWithNewKey(b);
    ok = ok && index == static_cast<std::int32_t>(written + 1);
    ++written;
    return index;
  };
  while (ok && written < shape.bookings) {
    const base::TDate date =
        DayFrom(firstYear, static_cast<std::int32_t>(written * days / shape.bookings));
    const int roll = make.Percent();
    const std::int32_t account = make.Account();
    if (roll < shape.transferPercent && shape.accounts > 1 && written + 2 <= shape.bookings) {
      std::int32_t target = make.Account();
      if (target == account) target = (account + 1) % shape.accounts;
      const double amount = make.Expense();
      store::TBuchRecord paying = Plain(account, date, amount, kIncome);
      paying.KATNAME = "Umbuchung";
      paying.KATEGORIE.clear();
      paying.SetAmountKind(store::AmountType::kTransfer);
      paying.EMPFNAME.clear();
      paying.EMPFAENGER = target;
      paying.BUCHTEXT = "Umbuchung";
      paying.GEGENUEBER = static_cast<std::int32_t>(written + 2);
      store::TBuchRecord receiving = paying;
      receiving.KONTO = target;
      receiving.BETRAG = -amount;
      receiving.EMPFAENGER = base::EmptyLong;
      receiving.GEGENUEBER = static_cast<std::int32_t>(written + 1);
      append(paying);
      append(receiving);
    } else if (roll < shape.transferPercent + shape.splitPercent && written + 3 <= shape.bookings) {
      const unsigned parts = written + 4 <= shape.bookings ? 2 + make.Pick(2) : 2;
      std::vector<store::TBuchRecord> split;
      double total = 0.0;
      for (unsigned p = 0; p < parts; ++p) {
        store::TBuchRecord part = Plain(account, date, make.Expense(), make.Category());
        part.SetKind(store::BookingKind::kSplitPart);
        part.FATHERINDEX = static_cast<std::int32_t>(written + 1);
        part.BUCHTEXT = "Das ist ein Splitter";
        total += part.BETRAG;
        split.push_back(part);
      }
      store::TBuchRecord parent = Plain(account, date, total, kCategories[0]);
      parent.KATNAME = "Gesplittete Buchung";
      parent.KATEGORIE.clear();
      parent.SetKind(store::BookingKind::kSplitParent);
      append(parent);
      for (store::TBuchRecord& part : split) append(part);
    } else {
      const bool salary = make.Pick(20) == 0;
      store::TBuchRecord b = salary ? Plain(account, date, 2500.0, kIncome)
                                    : Plain(account, date, make.Expense(), make.Category());
      append(b);
    }
  }
  if (!ok || db->Session().CommitTransaction() != store::kDbOk) {
    *error = "die Buchungen können nicht gespeichert werden";
    return false;
  }
  buch.Release();
  return true;
}

bool WriteImportFile(const std::filesystem::path& file, const DataSetShape& shape,
                     std::int64_t lines, std::string* error) {
  std::ofstream out(file, std::ios::binary);
  TBookingMaker make(shape);
  const int firstYear = shape.lastYear - shape.years + 1;
  const std::int32_t days = DaysOf(firstYear, shape.lastYear);
  std::string text = "KONTO;DATUM;ART;BETRAG;KATEGORIE;BUCHTEXT\n";
  TCsvLine line;
  for (std::int64_t i = 0; i < lines; ++i) {
    line.AddNumber(make.Account());
    line.AddDate(DayFrom(firstYear, static_cast<std::int32_t>(i * days / lines)));
    const double amount = make.Expense();
    line.Add("Ausgabe");
    line.AddAmount(-amount);
    line.Add(make.Category()[1]);
    line.Add("Einkauf");
    text += line.Take();
  }
  out << text;
  out.close();
  if (!out) {
    *error = file.string() + " kann nicht geschrieben werden";
    return false;
  }
  return true;
}

}  // namespace tools
