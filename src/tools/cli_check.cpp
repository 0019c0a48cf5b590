#include "tools/cli_check.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <iostream>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "engine/engine.h"
#include "store/booking_store.h"
#include "store/data_set_step.h"
#include "store/px_engine.h"
#include "store/table_schemas.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"

namespace tools {
namespace {

// What the checks need of a booking; a million of them fit in about 50 MB.
struct Entry {
  std::int32_t index;
  std::int32_t account;
  std::int32_t father;
  std::int32_t counter;
  base::TDate date;
  double amount;
  double balance;
  std::uint8_t kind;
  std::uint8_t amountKind;
  bool executed;
};

// Half a pfennig: stored and recomputed values closer than that are the same amount.
constexpr double kTolerance = 0.005;

bool Differ(double a, double b) {
  if (base::IsEmpty(a) || base::IsEmpty(b)) return base::IsEmpty(a) != base::IsEmpty(b);
  return std::fabs(a - b) >= kTolerance;
}

std::string Amount(double value) {
  return base::IsEmpty(value) ? std::string("leer") : CsvAmount(value);
}

std::string Booking(const Entry& e) {
  return "Buchung " + std::to_string(e.index) + " vom " + base::DateText(e.date) + " (Konto " +
         std::to_string(e.account) + ")";
}

class TChecker {
public:
  explicit TChecker(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

  void CheckBalances() {
    // The order of the balance walk within each account: DATUM, then INDEX.
    std::vector<const Entry*> walk;
    for (const Entry& e : m_entries) {
      if (base::IsEmptyLong(e.father) && e.executed) walk.push_back(&e);
    }
    std::sort(walk.begin(), walk.end(), [](const Entry* a, const Entry* b) {
      if (a->account != b->account) return a->account < b->account;
      if (a->date != b->date) return a->date < b->date;
      return a->index < b->index;
    });
    double running = 0.0;
    std::int32_t account = base::EmptyLong;
    for (const Entry* e : walk) {
      if (e->account != account) {
        account = e->account;
        running = 0.0;
      }
      double amount = e->amount;
      double balance = e->balance;
      running = store::ApplyBalanceRule(running, true, e->kind, amount, balance);
      if (e->kind == store::ToByte(store::BookingKind::kCorrection) && Differ(amount, e->amount)) {
        Report(Booking(*e) + ": Korrekturbetrag " + Amount(e->amount) + ", berechnet " +
               Amount(amount));
      } else if (Differ(balance, e->balance)) {
        Report(Booking(*e) + ": gespeicherter Kontostand " + Amount(e->balance) + ", berechnet " +
               Amount(balance));
      }
    }
  }

  void CheckTransfersAndSplits() {
    // Sums of the parts by their main booking (INDEX order, as the entries are).
    std::vector<double> partSums(m_entries.size(), 0.0);
    std::vector<int> partCounts(m_entries.size(), 0);
    for (const Entry& e : m_entries) {
      if (!base::IsEmptyLong(e.father)) {
        const Entry* parent = Find(e.father);
        if (parent == nullptr || parent->kind != store::ToByte(store::BookingKind::kSplitParent)) {
          Report(Booking(e) + ": Splitter ohne gesplittete Buchung " + std::to_string(e.father));
          continue;
        }
        const std::size_t at = static_cast<std::size_t>(parent - m_entries.data());
        partSums[at] += base::IsEmpty(e.amount) ? 0.0 : e.amount;
        ++partCounts[at];
        continue;
      }
      if (base::IsEmptyLong(e.counter)) continue;
      const Entry* counter = Find(e.counter);
      if (counter == nullptr) {
        Report(Booking(e) + ": die Gegenbuchung " + std::to_string(e.counter) + " fehlt");
      } else if (counter->counter != e.index) {
        Report(Booking(e) + ": die Gegenbuchung " + std::to_string(e.counter) +
               " verweist nicht zurück");
      } else if (e.index < counter->index && Differ(e.amount, -counter->amount)) {
        Report(Booking(e) + ": Betrag " + Amount(e.amount) + ", Gegenbuchung " +
               std::to_string(counter->index) + " " + Amount(counter->amount));
      }
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      const Entry& e = m_entries[i];
      if (e.kind != store::ToByte(store::BookingKind::kSplitParent) || !base::IsEmptyLong(e.father))
        continue;
      if (partCounts[i] == 0) {
        Report(Booking(e) + ": gesplittete Buchung ohne Splitter");
      } else if (Differ(partSums[i], base::IsEmpty(e.amount) ? 0.0 : e.amount)) {
        Report(Booking(e) + ": Betrag " + Amount(e.amount) + ", Summe der Splitter " +
               Amount(partSums[i]));
      }
    }
  }

  int Found() const { return m_found; }

private:
  const Entry* Find(std::int32_t index) const {
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), index,
                                     [](const Entry& e, std::int32_t i) { return e.index < i; });
    return it != m_entries.end() && it->index == index ? &*it : nullptr;
  }

  void Report(const std::string& line) {
    ++m_found;
    std::cout << line << '\n';
  }

  std::vector<Entry> m_entries;
  int m_found = 0;
};

// SQLite's integrity check of every table file and of the data set's file, before
// anything reads them: a damaged page must not read as fewer bookings. One line on
// standard output for each damaged file; false when there was one.
bool CheckFiles() {
  std::unique_ptr<store::TPxEngine> engine =
      store::TPxEngine::Make(base::DataDirectory(), store::TEngineConfig(), {});
  if (!engine || engine->Status() != store::kDbOk) return true;  // the open below tells
  std::vector<std::string> names;
  for (const store::TTableId id : store::kAllTables) {
    names.push_back(std::string(store::TableName(id)) + ".DB");
  }
  names.push_back(store::kDataSetFileName);
  bool sound = true;
  for (const std::string& name : names) {
    std::vector<std::string> problems;
    const engine::Status status = engine->Core().PXFileCheck(name, &problems);
    if (status == engine::kOk || status == engine::kTableNotFound) continue;
    sound = false;
    std::cout << name << " ist beschädigt: "
              << (problems.empty() ? engine::TEngine::PXErrMsg(status) : problems.front());
    if (problems.size() > 1) std::cout << " (und " << problems.size() - 1 << " weitere Befunde)";
    std::cout << '\n';
  }
  return sound;
}

// Reads what the checks need of every booking straight from BUCH's file (not its 22
// fields into memory first), in INDEX order; false with the cause in `detail`.
bool ReadEntries(TCliDataSet& set, std::vector<Entry>* entries, std::string* detail) {
  using B = store::TBuchRecord;
  static const std::vector<int> kFields = {
      B::kIndex,  B::kKonto,     B::kFatherindex, B::kGegenueber, B::kDatum,
      B::kBetrag, B::kSollhaben, B::kBuchtype,    B::kBetragtype, B::kAusgefuehrt};
  engine::TEngine* core = set.Database().Session().Core();
  if (core == nullptr) return false;
  // As a record reads them: a blank number as EmptyLong or EmptyDouble, a blank short as
  // 0 in a byte, a whole number as its long.
  const auto longOf = [](const engine::FileValue& v) {
    if (v.blank || !(v.number >= -2147483648.0 && v.number <= 2147483647.0)) return base::EmptyLong;
    return static_cast<std::int32_t>(v.number);
  };
  const auto byteOf = [](const engine::FileValue& v) {
    return v.blank ? std::uint8_t{0} : static_cast<std::uint8_t>(static_cast<int>(v.number) & 0xFF);
  };
  const auto doubleOf = [](const engine::FileValue& v) {
    return v.blank ? base::EmptyDouble : v.number;
  };
  const auto dateOf = [](const engine::FileValue& v) {
    base::TDate date;
    if (v.blank) return date;
    int m = 1, d = 1, y = 1;
    engine::PXDateDecode(static_cast<std::int32_t>(v.number), &m, &d, &y);
    return base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                       static_cast<std::uint16_t>(y)};
  };
  const engine::Status status = core->PXFileRead(
      store::TBookingStore::kTableName, kFields, [&](const std::vector<engine::FileValue>& f) {
        entries->push_back(Entry{longOf(f[0]), longOf(f[1]), longOf(f[2]), longOf(f[3]),
                                 dateOf(f[4]), doubleOf(f[5]), doubleOf(f[6]), byteOf(f[7]),
                                 byteOf(f[8]), byteOf(f[9]) != 0});
        return true;
      });
  if (status != engine::kOk) {
    *detail = engine::TEngine::PXErrMsg(status) + " (" + core->LastErrorDetail() + ")";
    return false;
  }
  // Row-id order is the order of storing; the checks look bookings up by INDEX.
  if (!std::is_sorted(entries->begin(), entries->end(),
                      [](const Entry& a, const Entry& b) { return a.index < b.index; })) {
    std::stable_sort(entries->begin(), entries->end(),
                     [](const Entry& a, const Entry& b) { return a.index < b.index; });
  }
  return true;
}

int RunCheck(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, {}, values, positional)) return kExitBadInput;
  // SQLite's check of the files takes as long as reading the bookings: it runs beside
  // the reading on an engine of its own, and what was read counts only once it passed.
  std::future<bool> sound = std::async(std::launch::async, CheckFiles);
  std::unique_ptr<TCliDataSet> set =
      TCliDataSet::Open(TCliDataSet::Access::kRead, TCliDataSet::DamagedAgenda::kRefuse,
                        TCliDataSet::Bookings::kOnDemand);
  std::vector<Entry> entries;
  std::string detail;
  const bool read = set && ReadEntries(*set, &entries, &detail);
  if (!sound.get()) {
    std::cout.flush();
    CliError() << "der Datenbestand ist beschädigt; die genannten Dateien müssen aus einer "
                  "Sicherung zurückgeholt werden\n";
    return kExitCheckFailed;
  }
  if (!set) return kExitBadInput;
  if (!read) {
    CliError() << "die Tabelle BUCH kann nicht gelesen werden: " << detail << '\n';
    return kExitBadInput;
  }
  const std::size_t count = entries.size();
  TChecker checker(std::move(entries));
  checker.CheckBalances();
  checker.CheckTransfersAndSplits();
  std::cout.flush();
  if (checker.Found() > 0) {
    CliError() << checker.Found() << " Unstimmigkeit(en) in " << count << " Buchungen\n";
    return kExitCheckFailed;
  }
  std::cerr << "kassiopa-cli: " << count << " Buchungen geprüft, keine Unstimmigkeiten\n";
  return kExitDone;
}

}  // namespace

const CliCommand kCheckCommand{
    "check", "check",
    "Prüft den Datenbestand: jede Tabellendatei und KASSIOPA.SET mit der vollständigen\n"
    "Prüfung von SQLite (integrity_check: jede Seite, jeder Index gegen seine Tabelle;\n"
    "eine beschädigte Datei wird mit ihrem Namen gemeldet, Rückgabewert 1), dann öffnet\n"
    "er ihn wie der Programmstart (Tabellen mit ihrem Aufbau,\n"
    "Kassiopa.grp, KONTO.DAT, TRANS.DAT), rechnet die Kontostände jedes Kontos neu und\n"
    "vergleicht sie mit den gespeicherten, prüft die Gegenbuchung jeder Umbuchung und die\n"
    "Summe der Splitter jeder gesplitteten Buchung.\n"
    "\n"
    "Ausgabe: eine Zeile je Unstimmigkeit mit der Buchungsnummer, dem Datum und dem Konto;\n"
    "Rückgabewert 1, wenn eine gefunden wurde, sonst 0.\n",
    RunCheck};

}  // namespace tools
