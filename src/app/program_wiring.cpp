#include "app/program_wiring.h"

#include <string>

#include "analysis/ui/charts_ui.h"
#include "base/stream_registry.h"
#include "calculators/asset.h"
#include "calculators/credit.h"
#include "calculators/exemption_order.h"
#include "calculators/giro_conditions_library.h"
#include "calculators/investment.h"
#include "calculators/ui/asset_dialogs.h"
#include "calculators/ui/credit_dialogs.h"
#include "calculators/ui/exemption_order_dialogs.h"
#include "calculators/ui/giro_conditions_command.h"
#include "calculators/ui/investment_dialogs.h"
#include "categories/category_node_list.h"
#include "categories/ui/category_manager_window.h"
#include "categories/ui/kat_man_dialog.h"
#include "datexj/tan_file.h"
#include "datexj/ui/datexj_commands.h"
#include "ledger/accounts/ui/manager.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/ui/dialogs.h"
#include "ledger/printing/ui/print_bookings_dialog.h"
#include "ledger/run/ui/due_booking_editor.h"
#include "ledger/run/ui/pending_run_ui.h"
#include "ledger/window/ui/ledger_ui.h"
#include "payments/printer_context.h"
#include "payments/transfer_form_settings.h"
#include "payments/ui/clearing_dialogs.h"
#include "payments/ui/printer_dialogs.h"
#include "payments/ui/transfer_form_dialog_ui.h"
#include "planning/simulation.h"
#include "planning/ui/planning_ui.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/message_boxes.h"
#include "platform/program_exit.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "recipients/ui/recipient_dialogs_ui.h"
#include "safety/account_password.h"
#include "safety/data_set_closing.h"
#include "safety/login.h"
#include "safety/safety_types.h"
#include "safety/ui/backup_ui.h"
#include "safety/ui/safety_ui.h"
#include "shell/diagnostic_log.h"
#include "shell/main_app.h"
#include "shell/startup_sequence.h"
#include "statements/ui/statements_ui.h"
#include "store/booking_store.h"
#include "store/data_set_transaction.h"
#include "store/kat_record.h"
#include "store/kat_table.h"

namespace app {
namespace {

void RegisterTypes() {
  // base's registry holds the generic collection (50) from the start; THelpList (7096)
  // follows in the shell's own step. A number taken twice (a second start in the same
  // process) keeps its first factory, which is the same type.
  base::TStreamRegistry& registry = base::StreamRegistry();
  safety::RegisterSafetyTypes(registry);
  calculators::RegisterExemptionOrderTypes(registry);
  calculators::RegisterInvestmentTypes(registry);
  calculators::RegisterCreditTypes(registry);
  calculators::RegisterAssetTypes(registry);
  categories::RegisterCategoryTypes(registry);
  store::RegisterAccountTypes(registry);
  store::RegisterAgendaTypes(registry);
}

store::TBookingStore* BookingStore(const TProgramData& data) {
  if (!data.database) return nullptr;
  return dynamic_cast<store::TBookingStore*>(&data.database->Buch());
}

bool StartDatabase(TProgramData& data) {
  store::TDatabaseOptions options;
  // The delivered data set has all five tables; a missing one is a broken installation
  // and must be told, not replaced by an empty table.
  options.createMissingTables = false;
  options.makeBuchTable = store::BookingTableOver(data.agenda);
  store::TStartupReport& report = data.startReport;
  data.database = store::TDatabase::Start(options, &report);
  for (const std::string* line :
       {&report.envLine, &report.engLine, &report.dbLine, &report.dataSetLine}) {
    if (!line->empty()) shell::AppendLogLine(*line);
  }
  if (data.database) return true;
  // The table lines (the faulty table's with its status) and what the engine found say
  // in the log which file is at fault; the box has the engine's text only.
  for (const std::string& line : report.tableLines) shell::AppendLogLine(line);
  if (!report.detail.empty())
    shell::AppendLogLine(std::string(kDbInitPlace) + ": " + report.detail);
  platform::ShowArrowCursor();
  if (report.status == engine::kDirectoryLocked) {
    // Not a fault of the program or its data: another program writes in the directory
    // (kassiopa-cli, a second start). The box says who and what to do.
    platform::ShowMessageBox(report.fatalText, platform::kProgramTitle,
                             platform::BoxIcon::Exclamation, platform::BoxButtons::Ok);
    platform::EndProgram(0);
  }
  platform::ShowFatalErrorBox(kDbInitPlace, report.fatalText);
}

bool LogTables(const TProgramData& data) {
  // The database step answers true only when Start made all five table objects, so
  // there is one line for each, "BuchTab" ... "FristTab".
  for (const std::string& line : data.startReport.tableLines) shell::AppendLogLine(line);
  return true;
}

bool LoadAgenda(TProgramData& data) {
  const int count = store::LoadAgendaAtStart(data.agenda);
  shell::AppendLogLine(shell::TransCollLogLine(count));
  return true;
}

bool LoadAccounts(TProgramData& data) {
  store::LoadAccountsAtStart(data.accounts);
  // The folder of the TAN lists is there from the start (a failure is left to the first
  // save of a list, which says so), without the remains of a step killed before its end.
  datexj::EnsureTanDirectory();
  datexj::DiscardStaleTanFiles();
  return true;
}

bool DisposeAccounts(TProgramData& data) {
  safety::SetPasswordAccounts(nullptr);
  data.accounts.FreeAll();
  return true;
}

bool StoreAgenda(TProgramData& data) {
  if (store::TBookingStore* buch = BookingStore(data)) buch->SetAgenda(nullptr);
  store::TDataSetTransaction step;
  data.agenda.SaveTransColl();
  if (!step.Commit()) {
    // The changes of the run were saved as they were made; only the last state is
    // lost, and the user must know that the file on disk is the earlier one.
    platform::ShowMessageBox(kTransCollNotStoredText, platform::kProgramTitle,
                             platform::BoxIcon::Exclamation);
  }
  data.agenda.FreeAll();
  return true;
}

bool CloseTables(TProgramData& data) {
  if (!data.database) return true;
  // Reverse order of opening; the table objects go with the database.
  for (auto it = std::rbegin(store::kAllTables); it != std::rend(store::kAllTables); ++it) {
    data.database->Table(*it).ReleaseAll();
  }
  return true;
}

bool CloseDatabase(TProgramData& data) {
  data.database.reset();
  return true;
}

ledger::StatementSources StatementSourcesOf(TProgramData& data) {
  return ledger::StatementSources{data.database ? &data.database->Buch() : nullptr,
                                  &safety::CurrentUserRecord(), &data.accounts,
                                  &payments::Printer()};
}

// The code (ALPHAINDEX) of a category, which the bookings carry in KATEGORIE.
std::optional<std::string> CategoryCode(const TProgramData& data, std::int32_t index) {
  if (!data.database) return std::nullopt;
  store::TKatTable& kat = data.database->Kat();
  if (!kat.Acquire()) return std::nullopt;
  store::TKatRecord category;
  const bool found = kat.ReadByKey(index, category);
  kat.Release();
  if (!found) return std::nullopt;
  return category.ALPHAINDEX;
}

}  // namespace

void WireStartAndStop(shell::TMainApp& program, TProgramData& data) {
  shell::TStartupSequence& start = program.Startup();
  start.Replace(shell::kStepRegisterTypes, [] {
    RegisterTypes();
    return true;
  });
  start.Replace(shell::kStepDatabase, [&data] { return StartDatabase(data); });
  start.Replace(shell::kStepTables, [&data] { return LogTables(data); });
  start.Replace(shell::kStepTransColl, [&data] { return LoadAgenda(data); });
  start.Replace(shell::kStepAccounts, [&data] { return LoadAccounts(data); });
  // The transfer form settings, in the data directory the start has settled on; a
  // missing ueb_konf.dat is written with the defaults, a damaged one kept.
  start.InsertAfter(shell::kStepAccounts, "ueb-konf", [] {
    payments::LoadProgramTransferFormSettings();
    return true;
  });
  start.Replace(shell::kStepRecoverSimulation, [&data] {
    if (data.database)
      planning::RecoverAbortedSimulation(*data.database, data.accounts, data.agenda);
    return true;
  });

  shell::TStartupSequence& stop = program.Shutdown();
  stop.InsertAfter(shell::kStopFreeLibraries, "free-giro-library", [] {
    calculators::GiroConditionsLibrary().Free();
    return true;
  });
  stop.Replace(shell::kStopDisposeAccounts, [&data] { return DisposeAccounts(data); });
  stop.Replace(shell::kStopStoreTransColl, [&data] { return StoreAgenda(data); });
  stop.Replace(shell::kStopCloseTables, [&data] { return CloseTables(data); });
  stop.Replace(shell::kStopCloseDatabase, [&data] { return CloseDatabase(data); });
}

// Backup and restore close the data set for their run and open it again afterwards.
static void WireBackupAndRestore(TProgramData& data) {
  safetyui::RegisterBackupDialogs();
  safetyui::InstallBackupAndRestore();
  safety::DataSetClosingHooks().close = [&data] {
    store::TDataSetTransaction step;
    data.accounts.SaveAccounts();
    data.agenda.SaveTransColl();
    if (!step.Commit()) {
      platform::ShowMessageBox(step.ErrorText(), platform::kProgramTitle,
                               platform::BoxIcon::Exclamation);
    }
    if (data.database) {
      for (store::TTableId id : {store::TTableId::kAdr, store::TTableId::kBuch,
                                 store::TTableId::kKat, store::TTableId::kFrist}) {
        data.database->Table(id).ReleaseAll();
      }
    }
  };
  safety::DataSetClosingHooks().reopen = [&data] {
    // The session starts anew on the files now in place (the restored ones after a
    // restore), then the accounts and the agenda are read from them.
    if (data.database) data.database->Restart();
    data.accounts.FreeAll();
    store::LoadAccountsAtStart(data.accounts);
    data.agenda.FreeAll();
    store::LoadAgendaAtStart(data.agenda);
    if (data.database) {
      for (store::TTableId id : {store::TTableId::kAdr, store::TTableId::kBuch,
                                 store::TTableId::kKat, store::TTableId::kFrist}) {
        data.database->Table(id).Acquire();
      }
    }
  };
}

void WireSubsystems(TProgramData& data) {
  safetyui::RegisterSafetyDialogs();
  safetyui::InstallSafety(&data.accounts);
  WireBackupAndRestore(data);
  calculators::ui::InstallExemptionOrders();
  calculators::ui::InstallInvestmentCalculator();
  calculators::ui::InstallCreditCalculator();
  calculators::ui::InstallAssetRegister();
  calculators::ui::InstallGiroConditions();
  datexjui::InstallDatexJ();
  paymentsui::InstallPrinting();
  paymentsui::InstallTransferForms([&data]() -> std::optional<payments::TransferFormSources> {
    store::TBookingStore* buch = BookingStore(data);
    if (buch == nullptr) return std::nullopt;
    return payments::TransferFormSources{
        buch, &data.accounts, safety::CurrentUserRecord().OwnerName, &payments::Printer(),
        &payments::CurrentTransferFormSettings()};
  });
  paymentsui::InstallDiskClearing([&data]() -> std::optional<payments::DiskClearingSources> {
    store::TBookingStore* buch = BookingStore(data);
    if (buch == nullptr) return std::nullopt;
    return payments::DiskClearingSources{buch, &data.accounts,
                                         safety::CurrentUserRecord().OwnerName};
  });
  analysis::ui::InstallCharts([&data] {
    return analysis::ChartSources{data.database ? &data.database->Kat() : nullptr,
                                  BookingStore(data), &data.accounts};
  });
  ledger::ui::InstallPrintBookings([&data] { return StatementSourcesOf(data); });
  ledger::ui::InstallLedgerWindow([&data] {
    ledger::ui::LedgerWindowSources sources;
    sources.buch = BookingStore(data);
    sources.user = &safety::CurrentUserRecord();
    sources.categoryCode = [&data](std::int32_t index) { return CategoryCode(data, index); };
    sources.runBookingDialog = &ledger::ui::RunBookingDialog;
    sources.print = [&data](store::TRangeCursor* extendedSelection) {
      ledger::PrintBookings(StatementSourcesOf(data), platform::FrameWindow(), extendedSelection);
    };
    sources.forecast = &planning::ui::ForecastButton;
    sources.undoForecast = &planning::ui::UndoForecastButton;
    return sources;
  });
  categories::ui::InstallCategories(
      [&data]() -> store::TKatTable* { return data.database ? &data.database->Kat() : nullptr; },
      [](std::string_view line) { shell::AppendLogLine(line); });
  categories::ui::InstallCategoryManager([&data] {
    return categories::CategoryManagerSources{nullptr, BookingStore(data), &data.accounts};
  });
  recipients::ui::InstallRecipients([&data] {
    recipients::RecipientSources sources;
    if (data.database) {
      sources.adr = &data.database->Adr();
      sources.blz = &data.database->Blz();
    }
    sources.accounts = &data.accounts;
    return sources;
  });
  ledger::ui::InstallPendingRun([&data]() -> std::optional<ledger::PendingRunData> {
    store::TBookingStore* buch = BookingStore(data);
    if (buch == nullptr) return std::nullopt;
    return ledger::PendingRunData{*buch, data.database->Kat(), data.database->Frist(), data.agenda,
                                  data.accounts};
  });
  const ledger::ui::BookingContextSource bookingContext =
      [&data]() -> std::optional<ledger::BookingContext> {
    if (!data.database) return std::nullopt;
    return ledger::MakeBookingContext(*data.database, data.agenda, &data.accounts,
                                      platform::Today());
  };
  ledger::ui::InstallDueBookingEditor(bookingContext);
  ledger::ui::InstallBookingCommands(bookingContext, data.accounts);
  ledger::ui::InstallAccountManagement(
      {&data.accounts, &data.agenda, [&data] { return data.database.get(); }});
  planning::ui::InstallPlanning([&data] {
    return planning::ui::PlanningSources{data.database.get(), &data.accounts, &data.agenda};
  });
  statements::ui::InstallStatementImport(
      {[&data]() -> std::optional<ledger::BookingContext> {
         if (!data.database) return std::nullopt;
         return ledger::MakeBookingContext(*data.database, data.agenda, &data.accounts,
                                           platform::Today());
       },
       &data.accounts,
       [&data]() -> store::TDbTable* { return data.database ? &data.database->Kat() : nullptr; }});
}

void WireProgram(shell::TMainApp& program, TProgramData& data) {
  WireStartAndStop(program, data);
  // Before the database starts (it refuses a data set without its tables): a restore a
  // kill interrupted is settled, and a data set that lacks files offers a backup.
  program.Startup().Replace(shell::kStepDatabase, [&data] {
    return safetyui::RunStartupCheckStep(
               [](const std::string& line) { shell::AppendLogLine(line); }) &&
           StartDatabase(data);
  });
  WireSubsystems(data);
}

}  // namespace app
