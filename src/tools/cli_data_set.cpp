#include "tools/cli_data_set.h"

#include <iostream>

#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "categories/category_node_list.h"
#include "engine/status.h"
#include "platform/window_messages.h"
#include "safety/restore_switch.h"
#include "safety/safety_types.h"
#include "safety/user_file.h"
#include "store/db_cursor.h"
#include "tools/cli_command.h"
#include "tools/cli_data_directory.h"

namespace tools {

int TCliResponder::ShowMessageBox(const platform::MessageBoxRequest& request) {
  if (request.icon == platform::BoxIcon::Stop || request.icon == platform::BoxIcon::Exclamation) {
    ++m_warnings;
  }
  std::string text = request.text;
  for (char& c : text) {
    if (c == '\r') c = ' ';
  }
  std::cerr << (request.caption.empty() ? "Hinweis" : request.caption) << ": " << text << '\n';
  switch (request.buttons) {
    case platform::BoxButtons::Ok:
      return platform::IDOK;
    case platform::BoxButtons::YesNo:
      return platform::IDNO;
    case platform::BoxButtons::AbortRetryIgnore:
      return platform::IDABORT;
    case platform::BoxButtons::OkCancel:
    case platform::BoxButtons::YesNoCancel:
    case platform::BoxButtons::RetryCancel:
      break;
  }
  return platform::IDCANCEL;
}

int TCliResponder::RunDialog(platform::DialogRequest& request) {
  if (!request.text.empty()) std::cerr << request.text << '\n';
  return platform::IDCANCEL;
}

std::unique_ptr<TCliDataSet> TCliDataSet::Open(Access access, DamagedAgenda damaged,
                                               Bookings bookings) {
  base::TStreamRegistry& registry = base::StreamRegistry();
  safety::RegisterSafetyTypes(registry);
  calculators::RegisterExemptionOrderTypes(registry);
  categories::RegisterCategoryTypes(registry);
  store::RegisterAccountTypes(registry);
  store::RegisterAgendaTypes(registry);

  // The lock of a writer stays behind as KASSIOPA.SET: a writer stops first where there
  // is no data set.
  if (access == Access::kWrite && !RequireDataDirectory()) return nullptr;

  std::unique_ptr<TCliDataSet> set(new TCliDataSet);
  set->m_scopedResponder = std::make_unique<platform::ScopedResponder>(&set->m_responder);

  // A switch to a backup that a kill interrupted: a writer finishes it first, a reader
  // would see part of each data set and does not start.
  if (access == Access::kWrite) {
    std::string settled;
    std::string error;
    if (!safety::SettleRestoreLocked(&settled, &error)) {
      CliError() << error << '\n';
      return nullptr;
    }
  } else if (safety::RestorePending()) {
    CliError() << "der Wechsel auf eine Sicherungskopie ist nicht abgeschlossen; er wird beim "
                  "nächsten Start des Programms oder eines schreibenden Befehls beendet.\n";
    return nullptr;
  }

  store::TDatabaseOptions options;
  options.createMissingTables = false;
  options.makeBuchTable = store::BookingTableOver(set->m_agenda);
  // A writer takes the directory lock and settles a step a kill left half done; a reader
  // takes no lock, so it runs beside the program.
  options.dataSet = access == Access::kWrite;
  // A reader reads one committed state beside a writer (store/data_set_reader.h).
  options.readCommitted = access == Access::kRead;
  options.clientName = "kassiopa-cli";
  store::TStartupReport report;
  set->m_database = store::TDatabase::Start(options, &report);
  if (!set->m_database) {
    if (report.status == engine::kDirectoryLocked || report.tableLines.empty()) {
      // The lock, an unfinished step, an unreadable data set: said in full already.
      CliError() << report.fatalText << '\n';
    } else {
      CliError() << "die Tabellen des Datenverzeichnisses können nicht geöffnet werden: "
                 << (report.detail.empty() ? report.fatalText : report.detail) << '\n';
    }
    return nullptr;
  }
  // Held for the whole command, as the program holds it while a window uses it; the
  // store's own operations nest inside.
  if (bookings == Bookings::kAcquired && !set->Buch().Acquire()) {
    CliError() << "die Tabelle BUCH kann nicht geöffnet werden (Status " << set->Buch().Status()
               << ")\n";
    return nullptr;
  }
  if (safety::LoadUserFile("", set->m_user) != base::StreamStatus::kOk) {
    CliError() << "die Benutzerdatei Kassiopa.grp kann nicht gelesen werden\n";
    return nullptr;
  }
  if (!set->m_accounts.LoadAccounts()) {
    CliError() << "KONTO.DAT kann nicht gelesen werden\n";
    return nullptr;
  }
  if (!set->m_agenda.LoadTransColl()) {
    if (damaged == DamagedAgenda::kRefuse) {
      CliError() << "TRANS.DAT kann nicht gelesen werden; \"kassiopa-cli plan\" baut die "
                    "Terminliste aus den Buchungen und Konten neu auf\n";
      return nullptr;
    }
    set->m_agenda.FreeAll();
    set->m_agendaDamaged = true;
  }
  return set;
}

TCliDataSet::~TCliDataSet() {
  if (m_database) {
    Buch().SetAgenda(nullptr);
    for (auto it = std::rbegin(store::kAllTables); it != std::rend(store::kAllTables); ++it) {
      m_database->Table(*it).ReleaseAll();
    }
  }
}

std::string TCliDataSet::AccountName(std::int32_t number) {
  for (const safety::AccountListEntry& entry : m_user.UsedAccounts()) {
    if (entry.Number == number) return entry.Name;
  }
  const store::Account* account = m_accounts.At(number);
  m_accounts.TakeError();
  return account != nullptr ? account->Name : std::string();
}

bool TCliDataSet::ForEachBooking(const std::function<void(const store::TBuchRecord&)>& visit) {
  store::TDbCursor cursor;
  if (cursor.Open(m_database->Session(), store::TBookingStore::kTableName) != store::kDbOk) {
    CliError() << "die Tabelle BUCH kann nicht gelesen werden (Status " << cursor.Status() << ")\n";
    return false;
  }
  store::TBuchRecord record;
  store::TDbStatus status = cursor.Next();
  while (status == store::kDbOk) {
    if (cursor.Read(record) != store::kDbOk) break;
    visit(record);
    status = cursor.Next();
  }
  const bool ok = status == store::kDbEndOfTable;
  if (!ok) {
    CliError() << "die Tabelle BUCH kann nicht gelesen werden (Status " << cursor.Status() << ")\n";
  }
  cursor.Close();
  return ok;
}

}  // namespace tools
