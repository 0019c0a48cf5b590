#include "ledger/printing/print_bookings.h"

#include <algorithm>
#include <memory>
#include <set>

#include "base/beep.h"
#include "base/empty_values.h"
#include "payments/print_failure.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "safety/account_password.h"
#include "store/acquired.h"
#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store/runtime_error.h"

namespace ledger {
namespace {

bool SourcesComplete(const StatementSources& sources) {
  return sources.buch != nullptr && sources.user != nullptr && sources.printer != nullptr;
}

}  // namespace

bool IsSecretAccount(const StatementSources& sources, std::int32_t number) {
  if (sources.user != nullptr) {
    for (const safety::AccountListEntry& entry : sources.user->UsedAccounts()) {
      if (entry.Number == number && entry.Secret) return true;
    }
  }
  if (sources.accounts != nullptr) {
    const store::Account* account = sources.accounts->At(number);
    sources.accounts->TakeError();
    if (account != nullptr && account->Kind == store::AccountKind::Secret) return true;
  }
  return false;
}

std::vector<std::int32_t> PassSecretChecks(const StatementSources& sources,
                                           const std::vector<std::int32_t>& accounts,
                                           const std::function<bool(std::int32_t)>& check) {
  std::vector<std::int32_t> passed;
  for (std::int32_t number : accounts) {
    if (IsSecretAccount(sources, number) && !check(number)) continue;
    passed.push_back(number);
  }
  return passed;
}

StatementResult PrintStatement(const StatementSources& sources, const StatementChoice& choice,
                               platform::WindowHandle parent) {
  if (!SourcesComplete(sources)) return StatementResult::kNothingToPrint;
  const std::set<std::int32_t> chosen(choice.accounts.begin(), choice.accounts.end());
  TStatementPrinter printer(*sources.printer, *sources.user, parent);
  {
    store::TAcquired acquired(*sources.buch);
    // The bookings of the range in DATUM order, on the table's single-field DATUM index.
    store::TRangeCursor byDate(*sources.buch, 1, {store::TBuchRecord::kDatum});
    store::TBuchRecord lower = store::TBookingStore::NewBooking();
    store::TBuchRecord upper = store::TBookingStore::NewBooking();
    lower.DATUM = choice.from;
    upper.DATUM = choice.to;
    store::TDateView range(byDate, lower, upper);
    if (!byDate.IsOpen() || !range.IsOpen()) {
      // An index that cannot be opened is a data error like any other of BUCH's views.
      store::RuntimeError(store::kRuntimeTableUnusable,
                          "BUCH: Index DATUM nicht verfügbar (Status " +
                              std::to_string(byDate.IsOpen() ? range.Status() : byDate.Status()) +
                              ")");
    }
    store::TBuchRecord booking;
    for (std::int32_t n = range.First(booking); n != 0; n = range.Next(booking)) {
      if (chosen.count(booking.KONTO) == 0 || !base::IsEmptyLong(booking.FATHERINDEX)) continue;
      if (booking.DATUM < choice.from || choice.to < booking.DATUM) continue;
      if (!printer.Print(booking)) break;
    }
  }
  return printer.Finish();
}

StatementResult PrintView(const StatementSources& sources, store::TRangeCursor& view,
                          platform::WindowHandle parent) {
  if (!SourcesComplete(sources)) return StatementResult::kNothingToPrint;
  TStatementPrinter printer(*sources.printer, *sources.user, parent);
  {
    store::TAcquired acquired(*sources.buch);
    store::TBuchRecord booking;
    for (std::int32_t n = view.First(booking); n != 0; n = view.Next(booking)) {
      if (!printer.Print(booking)) break;
    }
  }
  return printer.Finish();
}

std::vector<std::string> TPrintBookingsLogic::AccountLines() const {
  std::vector<std::string> lines;
  if (m_sources.user == nullptr) return lines;
  for (const safety::AccountListEntry& entry : m_sources.user->UsedAccounts()) {
    lines.push_back(entry.Name);
  }
  return lines;
}

bool TPrintBookingsLogic::Ok(bool all, const std::vector<int>& selected, const base::TDate& from,
                             const base::TDate& to, platform::WindowHandle owner) {
  std::vector<std::int32_t> accounts;
  if (m_sources.user != nullptr) {
    const auto list = m_sources.user->UsedAccounts();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const bool picked =
          all || std::find(selected.begin(), selected.end(), static_cast<int>(i)) != selected.end();
      if (picked) accounts.push_back(list[i].Number);
    }
  }
  if (accounts.empty()) {
    base::Beep();
    platform::MessageBoxRequest box;
    box.caption = kNoAccountCaption;
    box.text = kNoAccountText;
    box.icon = platform::BoxIcon::Exclamation;
    box.owner = owner;
    box.taskModal = true;
    platform::ShowMessageBox(box);
    return false;
  }
  StatementChoice choice;
  choice.from = from;
  choice.to = to;
  choice.accounts = PassSecretChecks(m_sources, accounts, [this, owner](std::int32_t number) {
    return m_sources.accounts != nullptr &&
           safety::AskAccountPassword(*m_sources.accounts, number, owner);
  });
  {
    platform::WaitCursor wait;
    m_result = PrintStatement(m_sources, choice, owner);
  }
  TellStatementFailure(m_result, owner);
  return true;
}

void TellStatementFailure(StatementResult result, platform::WindowHandle owner) {
  payments::TellPrintFailure(StatementFailure(result), kStatementPrintout, owner);
}

int PrintBookings(const StatementSources& sources, platform::WindowHandle parent,
                  store::TRangeCursor* extendedSelection) {
  if (extendedSelection != nullptr) {
    StatementResult result;
    {
      platform::WaitCursor wait;
      result = PrintView(sources, *extendedSelection, parent);
    }
    TellStatementFailure(result, parent);
    return platform::IDOK;
  }
  TPrintBookingsLogic logic(sources);
  platform::DialogRequest request;
  request.resource = kPrintBookingsResource;
  request.owner = parent;
  request.data = &logic;
  return platform::RunDialog(request);
}

}  // namespace ledger
