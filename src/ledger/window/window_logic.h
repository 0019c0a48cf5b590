#pragma once

// The rules of the ledger window ("Kontoblatt") without the window: which account it
// shows and how a tab click, a reload or the extended selection changes that; which
// buttons a selection enables; what a double click does; the deletion of the selected
// bookings; the texts of the balance box. The window (ledger/window/ui/ledger_window.h) only
// draws and hands clicks and keys here.
//
// Current account: the tab shown, initially the first. A secret account is shown only
// after its password was given in this window (KtoPass_Dlg): at opening the window
// passes to the last tab that is not secret, and stays empty when every tab is secret.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ledger/bookings/commands.h"
#include "ledger/window/rows.h"
#include "ledger/window/selection.h"
#include "ledger/window/tabs.h"
#include "platform/draw_context.h"
#include "platform/message_layer.h"
#include "platform/responder.h"
#include "store/buch_record.h"

namespace safety {
class UserRecord;
}
namespace store {
class TBookingStore;
class TRangeCursor;
}  // namespace store

namespace ledger {

inline constexpr const char* kLedgerCaption = "Girokonto";
inline constexpr const char* kNoChangeInMultipleSelection =
    "'In der Mehrfachauswahl können\nkeine Buchungen geändert\noder neu erstellt werden!'";
inline constexpr const char* kNoNewBookingInExtendedMode =
    "'In der erweiterten Auswahl ist\nes nicht möglich, neue Buchungen\nzu erstellen!'";

// The window's controls.
namespace ledger_ids {
inline constexpr int kDelete = 601;
inline constexpr int kPrint = 602;
inline constexpr int kChange = 603;
inline constexpr int kFirstLine = 604;
inline constexpr int kPageUp = 605;
inline constexpr int kLineUp = 606;
inline constexpr int kLineDown = 607;
inline constexpr int kPageDown = 608;
inline constexpr int kLastLine = 609;
inline constexpr int kForecast = 610;
inline constexpr int kUndoForecast = 611;
inline constexpr int kList = 612;
}  // namespace ledger_ids

// Which of the buttons are enabled.
struct LedgerButtons {
  bool remove = false;    // 601
  bool print = false;     // 602
  bool change = false;    // 603
  bool forecast = false;  // 610
  bool undo = false;      // 611
};

// The balance box: "Haben" (black) or "Soll" (red) and the absolute balance; in extended
// mode "Konto:  " and the booking's account name instead. Empty: the box is cleared.
struct BalanceBox {
  std::string label;
  std::string value;
  bool red = false;
};

class TLedgerWindowLogic {
public:
  struct Hooks {
    // The password check of a secret account (account number); empty: KtoPass_Dlg.
    std::function<bool(std::int32_t number)> askPassword;
    // The booking dialogs (booking_commands.h: resource, account, booking or nullptr for
    // a new one, copy flag); empty: double click and change do nothing, change is
    // disabled.
    BookingDialogRunner runBookingDialog;
    // The frame is told that the extended selection ended (WM_SELECTIONENDED).
    std::function<void()> selectionEnded;
    // The booking printout (button 602), given the extended selection's view or nullptr;
    // empty: disabled.
    std::function<void(store::TRangeCursor* extendedSelection)> print;
    // Forecast and undo (buttons 610, 611) while simulation mode runs; empty: disabled.
    std::function<int()> forecast;
    std::function<void()> undoForecast;
  };

  TLedgerWindowLogic(store::TBookingStore& buch, const safety::UserRecord& user, Hooks hooks);
  ~TLedgerWindowLogic();
  TLedgerWindowLogic(const TLedgerWindowLogic&) = delete;
  TLedgerWindowLogic& operator=(const TLedgerWindowLogic&) = delete;

  // Opening: reads the tabs, leaves a secret first account for the last non-secret one,
  // points the store's date view at the account. `simulation`: simulation mode runs.
  void Open(bool simulation);

  const std::vector<LedgerTab>& Tabs() const { return m_tabs; }
  std::vector<LedgerTab>& Tabs() { return m_tabs; }
  // 0-based index of the tab shown; -1 when none is (no account, or only secret ones).
  int CurrentTab() const { return m_current; }
  const LedgerTab* Current() const;
  // The account shown (EmptyLong when none): the account of a new booking.
  std::int32_t CurrentAccount() const;
  // The window caption: the account's name, "Erweiterte Auswahl" in extended mode,
  // "Girokonto" while none is shown.
  std::string Caption() const;

  // A click on tab `tab` (0-based) or WM_LEDGERSELECT with its 1-based position. The
  // tab shown again only refills, unless extended mode is left. A secret account asks
  // its password; when that fails nothing changes. Answers whether the list must be
  // refilled.
  bool SelectTab(int tab);
  // WM_LEDGERSELECT: wParam 0 refills only, else the tab at that 1-based position.
  bool Select(platform::WParam position);
  // WM_LEDGERRELOAD: tabs read again, the current account kept by number (else the
  // first tab), extended mode left, the date view rebuilt.
  void Reload();

  // Extended mode over `selection` (WM_USER + 114 after KontoAnz_Dlg's OK).
  void EnterExtendedMode(std::unique_ptr<TExtendedSelection> selection);
  bool ExtendedMode() const { return m_selection != nullptr; }
  store::TRangeCursor* ExtendedView() const;
  // Leaves extended mode and tells the frame; nothing when not in it.
  void LeaveExtendedMode();

  TLedgerRows& Rows() { return m_rows; }

  // Simulation state (WM_SIMSTARTED / WM_SIMENDED) and forecast state (610/611).
  void SetSimulation(bool running);
  int Forecast();
  void UndoForecast();

  // The buttons for the caret line `caret` with `selected` lines selected.
  LedgerButtons Buttons(const LedgerLine& caret, int selected) const;
  BalanceBox Balance(const LedgerLine& caret) const;

  // A double click (or button 603) on `line` with `selected` lines selected: refuses
  // with a message, or runs the booking dialog. Answers the INDEX whose line is to be
  // selected afterwards (0: the new-booking line), nullopt when nothing changed.
  std::optional<std::int32_t> Open(const LedgerLine& line, int selected);
  // Button 603 with `selected` lines selected: with more than one, string 604 ("'In der
  // Mehrfachauswahl können\nSie keine Buchungen ändern\noder kopieren!'") is shown
  // and true answered (nothing else happens); otherwise it acts as a double click.
  bool RefuseChange(int selected) const;
  // Button 602.
  void Print();
  // After a dialog stored booking `index`: its row in the refilled list, -1 when it is
  // no longer there (the window then reloads completely).
  int RowAfterChange(std::int32_t index);

  // Button 601 / WM_LEDGERDELETE: OverwriteDlg over the selected rows, last to first.
  // Answers whether it ended with OK (the list is then refilled).
  bool DeleteSelected(const std::vector<int>& selectedRows, platform::WindowHandle owner);

private:
  void ShowTab(int tab);
  bool AskPassword(const LedgerTab& tab);

  store::TBookingStore& m_buch;
  const safety::UserRecord& m_user;
  Hooks m_hooks;
  std::vector<LedgerTab> m_tabs;
  int m_current = -1;
  std::unique_ptr<TExtendedSelection> m_selection;
  TLedgerRows m_rows;
  bool m_simulation = false;
  bool m_forecastDone = false;
};

// What OverwriteDlg works on (platform::RunDialog's data).
class TOverwriteRun;
struct OverwriteDialogData : public platform::DialogData {
  explicit OverwriteDialogData(TOverwriteRun& r) : run(r) {}
  TOverwriteRun& run;
};

}  // namespace ledger
