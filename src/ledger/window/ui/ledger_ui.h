#pragma once

// The ledger window in the program: the frame's CreateChild, the commands 142 "&Kontoblatt
// anzeigen", 144 "Buchung l&öschen", 113 "&Weitere Auswahl..." and 137 "&Buchungen
// drucken..." (which prints the extended selection while the ledger shows one), the
// runners of OverwriteDlg and KontoAnz_Dlg, and ActiveLedgerWindow.

#include <functional>

#include "ledger/window/ui/selection_dialog.h"
#include "ledger/window/window_logic.h"

namespace safety {
class UserRecord;
}
namespace store {
class TBookingStore;
}

namespace ledger::ui {

class TLedgerWindow;

// What the window works on, asked for whenever one opens.
struct LedgerWindowSources {
  store::TBookingStore* buch = nullptr;
  const safety::UserRecord* user = nullptr;
  CategoryCodeLookup categoryCode;
  // The booking dialogs; empty while they are not part of the program.
  ledger::BookingDialogRunner runBookingDialog;
  // The booking printout with the extended selection's view or nullptr.
  std::function<void(store::TRangeCursor*)> print;
  // The forecast and its undo (buttons 610, 611) while simulation mode runs.
  std::function<int()> forecast;
  std::function<void()> undoForecast;
};
using LedgerWindowSourcesProvider = std::function<LedgerWindowSources()>;

void InstallLedgerWindow(LedgerWindowSourcesProvider sources);

// The open ledger window, nullptr when there is none (there is at most one).
TLedgerWindow* LedgerWindow();
// Opens the ledger window (or raises the open one); nullptr when its sources are missing.
TLedgerWindow* OpenLedgerWindow();

}  // namespace ledger::ui
