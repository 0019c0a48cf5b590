#include "tools/cli_plan.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <vector>

#include "base/data_dir.h"
#include "base/empty_values.h"
#include "base/no_follow_file.h"
#include "ledger/accounts/store.h"
#include "platform/clock.h"
#include "store/data_set_transaction.h"
#include "tools/cli_data_set.h"
#include "tools/cli_standing_orders.h"

namespace tools {
namespace {

// What planning needs of a top-level booking.
struct Planned {
  store::BookingSchedule schedule;
  bool recurring = false;
};

constexpr std::string_view kDamagedCopy = "TRANS.DAT~";

bool KeepDamagedAgenda() {
  const std::optional<std::filesystem::path> from = base::ResolveDataFile("TRANS.DAT");
  const std::optional<std::filesystem::path> to = base::ResolveDataFile(kDamagedCopy);
  if (!from || !to || !base::CopyFileNoFollow(*from, *to)) {
    CliError() << "TRANS.DAT ist beschädigt und kann nicht als " << kDamagedCopy
               << " aufbewahrt werden; es wurde nichts verändert\n";
    return false;
  }
  std::cerr << "kassiopa-cli: TRANS.DAT ist beschädigt; die Terminliste wird neu aufgebaut, "
               "die beschädigte Datei bleibt als "
            << kDamagedCopy << " erhalten\n";
  return true;
}

int RunPlan(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, {}, values, positional)) return kExitBadInput;
  std::unique_ptr<TCliDataSet> set =
      TCliDataSet::Open(TCliDataSet::Access::kWrite, TCliDataSet::DamagedAgenda::kStartEmpty);
  if (!set) return kExitBadInput;
  // The damaged file is kept beside the new one, so nothing the user had is gone for good.
  if (set->AgendaWasDamaged() && !KeepDamagedAgenda()) return kExitBadInput;
  const base::TDate today = platform::Today();

  // The bookings that carry agenda events: the top-level ones, and of a transfer only the
  // side stored first (the paying side, which the run repeats together with its counter
  // booking).
  std::map<std::int32_t, Planned> bookings;
  const bool read = set->ForEachBooking([&](const store::TBuchRecord& b) {
    if (!base::IsEmptyLong(b.FATHERINDEX)) return;
    if (!base::IsEmptyLong(b.GEGENUEBER) && b.GEGENUEBER < b.INDEX) return;
    Planned p;
    p.schedule = {b.INDEX, b.DATUM, b.PERIODE, b.ENDE, b.IsExecuted()};
    p.recurring = b.PERIODE > 0 && !base::IsEmpty(b.PERIODE);
    bookings.emplace(b.INDEX, p);
  });
  if (!read) return kExitBadInput;

  store::TransColl& agenda = set->Agenda();
  std::vector<store::TransItem> kept;
  std::set<std::pair<store::TransKind, std::int32_t>> present;
  bool yearStart = false;
  for (int i = 0; i < agenda.Count(); ++i) {
    const store::TransItem& item = *agenda.ItemAt(i);
    bool keep = false;
    switch (item.Kind) {
      case store::TransKind::YearStart:
        keep = !yearStart;
        yearStart = true;
        break;
      case store::TransKind::BookingDue:
      case store::TransKind::RepetitionDue: {
        const auto it = bookings.find(item.Ref);
        keep = it != bookings.end() &&
               (item.Kind == store::TransKind::RepetitionDue ? it->second.recurring
                                                             : !it->second.schedule.Executed);
        break;
      }
      case store::TransKind::DeadlineDue:
        keep = true;
        break;
      case store::TransKind::InterestDue:
      case store::TransKind::FeesDue: {
        const store::Account* account = set->Accounts().At(item.Ref);
        set->Accounts().TakeError();
        keep = account != nullptr && !account->IsDeleted();
        break;
      }
    }
    if (!keep) continue;
    kept.push_back(item);
    present.emplace(item.Kind, item.Ref);
  }

  agenda.FreeAll();
  for (const store::TransItem& item : kept) agenda.AddItem(item.Date, item.Kind, item.Ref);
  if (!yearStart) agenda.PlanItem(store::TransKind::YearStart, today);
  for (int n = 0; n < set->Accounts().Count(); ++n) {
    const store::Account* account = set->Accounts().At(n);
    if (account == nullptr || account->IsDeleted()) continue;
    for (const store::TransKind kind : {store::TransKind::InterestDue, store::TransKind::FeesDue}) {
      if (!present.contains({kind, account->Number})) agenda.PlanItem(kind, *account, today);
    }
  }
  // A standing order without its repetition event: the event was lost, or its
  // repetitions have ended; the instances the runs made of it tell which.
  std::vector<store::TBuchRecord> orphans;
  for (const auto& [index, p] : bookings) {
    if (p.recurring && !present.contains({store::TransKind::RepetitionDue, index})) {
      orphans.emplace_back();
      set->Buch().ReadByKey(index, orphans.back());
    }
    if (!p.schedule.Executed && !present.contains({store::TransKind::BookingDue, index})) {
      agenda.AddItem(p.schedule.Date, store::TransKind::BookingDue, index);
    }
  }
  if (!ContinueStandingOrders(*set, orphans, today)) return kExitBadInput;

  store::TDataSetTransaction step(set->Database().Session());
  if (!ledger::SaveAgenda(agenda) || !step.Commit()) {
    CliError() << (step.ErrorText().empty()
                       ? WithConsequence("TRANS.DAT kann nicht geschrieben werden",
                                         "es wurde nichts verändert")
                       : StepFailure(step, "es wurde nichts verändert"))
               << '\n';
    return kExitBadInput;
  }
  std::cerr << "kassiopa-cli: Terminliste neu geplant: " << agenda.Count() << " Termine, "
            << kept.size() << " beibehalten\n";
  return kExitDone;
}

}  // namespace

const CliCommand kPlanCommand{
    "plan", "plan",
    "Plant die Terminliste (TRANS.DAT) neu aus den Daten: die Zins- und Gebührentermine\n"
    "jedes Kontos, die Wiederholungen der Daueraufträge und die Fälligkeit jeder noch\n"
    "nicht ausgeführten Buchung. Ein Termin, den die Liste schon für eine bestehende\n"
    "Buchung oder ein bestehendes Konto hält, bleibt, wie er ist: er sagt, wie weit die\n"
    "Läufe der fälligen Buchungen gekommen sind. Termine gelöschter, ausgeführter oder\n"
    "nicht mehr wiederholter Buchungen und gelöschter Konten entfallen. Eine beschädigte\n"
    "TRANS.DAT wird ganz neu aufgebaut und bleibt als TRANS.DAT~ erhalten.\n",
    RunPlan};

}  // namespace tools
