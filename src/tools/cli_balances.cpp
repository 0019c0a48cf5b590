#include "tools/cli_balances.h"

#include <cmath>
#include <iostream>
#include <map>

#include "base/empty_values.h"
#include "platform/clock.h"
#include "store/booking_store.h"
#include "store/stored_balance.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"

namespace tools {
namespace {

// The booking whose balance stands on the date: the last one in the order of the balance
// walk (DATUM, then INDEX) among the account's bookings that carry a balance.
struct LastBooking {
  base::TDate date;
  std::int32_t index = 0;
  double balance = 0.0;
};

int RunBalances(const CliArgs& args) {
  static constexpr std::string_view kNames[] = {"--date"};
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kNames, values, positional)) return kExitBadInput;
  base::TDate date = platform::Today();
  if (values[0] && !ReadDateOption("--date", *values[0], date)) return kExitBadInput;

  std::unique_ptr<TCliDataSet> set =
      TCliDataSet::Open(TCliDataSet::Access::kRead, TCliDataSet::DamagedAgenda::kRefuse,
                        TCliDataSet::Bookings::kOnDemand);
  if (!set) return kExitBadInput;
  std::map<std::int32_t, LastBooking> last;
  for (const safety::AccountListEntry& entry : set->User().UsedAccounts()) last[entry.Number];
  // A few lookups an account in the balance-walk index of BUCH's file; a file without it
  // (no writer opened the data set since it was made by an older release) is read whole.
  bool indexed = true;
  for (auto& [account, booking] : last) {
    std::string detail;
    const store::TStoredBalanceRead found = store::ReadStoredBalance(
        set->Database().Session(), account, date, &booking.balance, &detail);
    if (found == store::TStoredBalanceRead::kNoIndex) {
      indexed = false;
      for (auto& entry : last) entry.second = {};
      break;
    }
    if (found == store::TStoredBalanceRead::kFailed) {
      CliError() << "die Tabelle BUCH kann nicht gelesen werden: " << detail << '\n';
      return kExitBadInput;
    }
  }
  const bool read = indexed || set->ForEachBooking([&](const store::TBuchRecord& b) {
    if (b.DATUM > date || !store::CountsForBalance(b)) return;
    const auto it = last.find(b.KONTO);
    if (it == last.end()) return;
    LastBooking& l = it->second;
    if (l.index == 0 || l.date < b.DATUM || (l.date == b.DATUM && l.index < b.INDEX)) {
      l = {b.DATUM, b.INDEX, base::IsEmpty(b.SOLLHABEN) ? 0.0 : b.SOLLHABEN};
    }
  });
  if (!read) return kExitBadInput;

  std::string out = "KONTO;NAME;SALDO\n";
  TCsvLine line;
  // Summed in whole pfennig, so the total is the sum of the lines as printed.
  long long totalCents = 0;
  for (const safety::AccountListEntry& entry : set->User().UsedAccounts()) {
    const double balance = last[entry.Number].balance;
    line.AddNumber(entry.Number);
    line.Add(entry.Name);
    line.AddAmount(balance);
    out += line.Take();
    totalCents += std::llround(balance * 100.0);
  }
  line.AddEmpty();
  line.Add("Summe");
  line.AddAmount(static_cast<double>(totalCents) / 100.0);
  out += line.Take();
  std::cout << out;
  std::cout.flush();
  return FinishOutput(false);
}

}  // namespace

const CliCommand kBalancesCommand{
    "balances", "balances [--date TT.MM.JJJJ]",
    "Gibt jedes Konto der Kontenliste mit seinem Kontostand an einem Tag aus, in der\n"
    "Reihenfolge der Kontenliste, danach die Summe aller Konten.\n"
    "\n"
    "  --date TT.MM.JJJJ  der Tag des Kontostands; ohne die Angabe das heutige Datum\n"
    "\n"
    "Spalten (CSV):\n"
    "  KONTO  die Nummer des Kontos in KONTO.DAT\n"
    "  NAME   der Name des Kontos in der Kontenliste\n"
    "  SALDO  der Kontostand nach der letzten ausgeführten Buchung bis zu dem Tag\n"
    "Die letzte Zeile \";Summe;BETRAG\" nennt die Summe der Kontostände.\n",
    RunBalances};

}  // namespace tools
