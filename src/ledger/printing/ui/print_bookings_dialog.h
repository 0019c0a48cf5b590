#pragma once

// "BuchDruck_Dlg" ("Buchungssätze drucken"): radios 100 "Einige Konten" / 101 "Alle
// Konten", the account list 105 (several lines selectable) under its label 104, and the
// date fields 102 "von:" and 103 "bis:", made here in the date form TT.MM.JJJJ. The
// dialog only collects; OK hands the choice to TPrintBookingsLogic, which checks, asks
// for secret accounts' passwords and prints.

#include <functional>

#include "ledger/printing/print_bookings.h"
#include "shell/date_field_dialog.h"

namespace ledger::ui {

class TPrintBookingsDialog : public shell::TDateFieldDialog {
public:
  TPrintBookingsDialog(QWidget* parent, ledger::TPrintBookingsLogic& logic);

  bool Command(int id) override;

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  void EnableList();

  ledger::TPrintBookingsLogic& m_logic;
  shell::TDateField* m_from = nullptr;
  shell::TDateField* m_to = nullptr;
};

// The sources of the program's statements, asked for when command 137 runs.
using StatementSourcesProvider = std::function<ledger::StatementSources()>;

// Registers the dialog's runner and makes command 137 live. The frame has no ledger
// window with an extended selection yet, so the command always runs the dialog.
void InstallPrintBookings(StatementSourcesProvider sources);

}  // namespace ledger::ui
