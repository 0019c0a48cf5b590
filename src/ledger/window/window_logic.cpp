#include "ledger/window/window_logic.h"

#include <cmath>
#include <utility>

#include "base/empty_values.h"
#include "base/number_text.h"
#include "base/string_table.h"
#include "ledger/window/deletion.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "safety/account_password.h"
#include "safety/user_record.h"
#include "store/booking_store.h"

namespace ledger {
TLedgerWindowLogic::TLedgerWindowLogic(store::TBookingStore& buch, const safety::UserRecord& user,
                                       Hooks hooks)
    : m_buch(buch), m_user(user), m_hooks(std::move(hooks)), m_rows(buch) {}

TLedgerWindowLogic::~TLedgerWindowLogic() {
  LeaveExtendedMode();
}

void TLedgerWindowLogic::Open(bool simulation) {
  m_simulation = simulation;
  m_tabs = TabsOf(m_user);
  m_current = m_tabs.empty() ? -1 : 0;
  if (m_current == 0 && m_tabs[0].secret) {
    m_current = -1;
    for (std::size_t k = 0; k < m_tabs.size(); ++k) {
      if (!m_tabs[k].secret) m_current = static_cast<int>(k);
    }
  }
  ShowTab(m_current);
}

const LedgerTab* TLedgerWindowLogic::Current() const {
  if (m_current < 0 || m_current >= static_cast<int>(m_tabs.size())) return nullptr;
  return &m_tabs[static_cast<std::size_t>(m_current)];
}

std::int32_t TLedgerWindowLogic::CurrentAccount() const {
  const LedgerTab* tab = Current();
  return tab != nullptr ? tab->number : base::EmptyLong;
}

std::string TLedgerWindowLogic::Caption() const {
  if (ExtendedMode()) return kExtendedCaption;
  const LedgerTab* tab = Current();
  return tab != nullptr ? tab->name : kLedgerCaption;
}

bool TLedgerWindowLogic::AskPassword(const LedgerTab& tab) {
  if (m_hooks.askPassword) return m_hooks.askPassword(tab.number);
  return safety::AskAccountPassword(tab.number);
}

bool TLedgerWindowLogic::SelectTab(int tab) {
  if (tab < 0 || tab >= static_cast<int>(m_tabs.size())) return false;
  if (tab == m_current && !ExtendedMode()) return true;
  const LedgerTab& chosen = m_tabs[static_cast<std::size_t>(tab)];
  if (chosen.secret && !AskPassword(chosen)) return false;
  LeaveExtendedMode();
  ShowTab(tab);
  return true;
}

bool TLedgerWindowLogic::Select(platform::WParam position) {
  if (position == 0) {
    m_rows.Refill();
    return true;
  }
  return SelectTab(static_cast<int>(position) - 1);
}

void TLedgerWindowLogic::Reload() {
  const std::int32_t shown = CurrentAccount();
  LeaveExtendedMode();
  m_tabs = TabsOf(m_user);
  int tab = m_tabs.empty() ? -1 : 0;
  for (std::size_t k = 0; k < m_tabs.size(); ++k) {
    if (m_tabs[k].number == shown && m_current >= 0) tab = static_cast<int>(k);
  }
  // The first tab taken for a vanished account must not show a secret one unasked.
  if (tab >= 0 && m_tabs[static_cast<std::size_t>(tab)].secret &&
      m_tabs[static_cast<std::size_t>(tab)].number != shown) {
    tab = -1;
    for (std::size_t k = 0; k < m_tabs.size(); ++k) {
      if (!m_tabs[k].secret) {
        tab = static_cast<int>(k);
        break;
      }
    }
  }
  ShowTab(tab);
}

void TLedgerWindowLogic::ShowTab(int tab) {
  m_current = tab;
  // No account: a number no booking has, so the date view is empty.
  m_buch.SetCurrentAccount(tab >= 0 ? m_tabs[static_cast<std::size_t>(tab)].number
                                    : base::EmptyLong);
  m_rows.ShowAccount();
}

void TLedgerWindowLogic::EnterExtendedMode(std::unique_ptr<TExtendedSelection> selection) {
  if (!selection) return;
  m_selection = std::move(selection);
  m_rows.ShowSelection(m_selection->View());
}

store::TRangeCursor* TLedgerWindowLogic::ExtendedView() const {
  return m_selection ? &m_selection->View() : nullptr;
}

void TLedgerWindowLogic::LeaveExtendedMode() {
  if (!m_selection) return;
  m_rows.ShowAccount();
  m_selection.reset();
  if (m_hooks.selectionEnded) m_hooks.selectionEnded();
}

void TLedgerWindowLogic::SetSimulation(bool running) {
  m_simulation = running;
  m_forecastDone = false;
}

int TLedgerWindowLogic::Forecast() {
  if (!m_hooks.forecast || !m_simulation || m_forecastDone) return 0;
  const int result = m_hooks.forecast();
  if (result == 1) m_forecastDone = true;
  m_rows.Refill();
  return result;
}

void TLedgerWindowLogic::UndoForecast() {
  if (!m_hooks.undoForecast || !m_forecastDone) return;
  m_forecastDone = false;
  m_hooks.undoForecast();
  m_rows.Refill();
}

LedgerButtons TLedgerWindowLogic::Buttons(const LedgerLine& caret, int selected) const {
  LedgerButtons buttons;
  buttons.print = static_cast<bool>(m_hooks.print);
  if (caret.IsNewBookingLine()) {
    // With several lines selected the bookings among them can still be deleted.
    buttons.remove = selected >= 2;
    buttons.change = false;
  } else {
    buttons.remove = !caret.IsReceivingSide();
    buttons.change = !caret.IsReceivingSide();
  }
  if (!m_hooks.runBookingDialog) buttons.change = false;
  buttons.forecast = m_simulation && !m_forecastDone && static_cast<bool>(m_hooks.forecast);
  buttons.undo = m_simulation && m_forecastDone && static_cast<bool>(m_hooks.undoForecast);
  return buttons;
}

BalanceBox TLedgerWindowLogic::Balance(const LedgerLine& caret) const {
  BalanceBox box;
  if (ExtendedMode()) {
    if (caret.IsNewBookingLine()) return box;
    box.label = "Konto:  ";
    for (const safety::AccountListEntry& entry : m_user.UsedAccounts()) {
      if (entry.Number == caret.account) {
        box.value = entry.Name;
        break;
      }
    }
    return box;
  }
  if (base::IsEmpty(caret.balance)) return box;
  box.red = caret.balance < 0;
  box.label = box.red ? "Soll" : "Haben";
  box.value = base::FormatMoney(std::fabs(caret.balance));
  return box;
}

std::optional<std::int32_t> TLedgerWindowLogic::Open(const LedgerLine& line, int selected) {
  if (selected > 1) {
    platform::ShowMessageBox(kNoChangeInMultipleSelection, kUserErrorCaption,
                             platform::BoxIcon::Exclamation);
    return std::nullopt;
  }
  if (!m_hooks.runBookingDialog) return std::nullopt;
  if (line.IsNewBookingLine()) {
    if (ExtendedMode()) {
      platform::ShowMessageBox(kNoNewBookingInExtendedMode, kExtendedCaption,
                               platform::BoxIcon::Exclamation);
      return std::nullopt;
    }
    if (Current() == nullptr) return std::nullopt;
    // The dialog's first new number is the booking shown in the list (split parts and the
    // counter side of a transfer follow it).
    const std::int32_t before = m_buch.NextKey();
    if (m_hooks.runBookingDialog(kBookingResource, CurrentAccount(), nullptr, false) !=
        platform::IDOK) {
      return std::nullopt;
    }
    const std::int32_t after = m_buch.NextKey();
    m_rows.Refill();
    return after > before ? before : 0;
  }
  store::TBuchRecord booking;
  const char* resource = nullptr;
  {
    platform::WaitCursor wait;
    if (!m_buch.ReadByKey(line.index, booking)) return std::nullopt;
    resource = DialogResourceFor(booking.BUCHTYPE);
  }
  if (resource == nullptr) {
    // A damaged kind is refused as by the frame's change command, not passed over silently.
    platform::ShowMessageBox(kCorruptKindText, "Fehler", platform::BoxIcon::Exclamation);
    return std::nullopt;
  }
  if (m_hooks.runBookingDialog(resource, booking.KONTO, &booking, false) != platform::IDOK) {
    return std::nullopt;
  }
  m_rows.Refill();
  return line.index;
}

bool TLedgerWindowLogic::RefuseChange(int selected) const {
  if (selected <= 1) return false;
  platform::ShowMessageBox(base::StringText(kMultipleSelectionString), kUserErrorCaption,
                           platform::BoxIcon::Exclamation);
  return true;
}

void TLedgerWindowLogic::Print() {
  if (m_hooks.print) m_hooks.print(ExtendedView());
}

int TLedgerWindowLogic::RowAfterChange(std::int32_t index) {
  return m_rows.RowOf(index);
}

bool TLedgerWindowLogic::DeleteSelected(const std::vector<int>& selectedRows,
                                        platform::WindowHandle owner) {
  std::vector<std::int32_t> bookings = SelectedBookings(m_rows, selectedRows);
  if (bookings.empty()) return false;
  TOverwriteRun run(m_buch, std::move(bookings));
  OverwriteDialogData data(run);
  platform::DialogRequest request;
  request.resource = kOverwriteResource;
  request.owner = owner;
  request.data = &data;
  const int result = platform::RunDialog(request);
  // Refilled after "Abbruch" too: the bookings deleted before it are gone.
  m_rows.Refill();
  return result == platform::IDOK;
}

}  // namespace ledger
