#pragma once

// The pending-bookings run: carries the book-keeping forward to an end date. It works
// through the agenda (TransColl) in date order, executes the bookings that fall due,
// creates the next instance of every recurring booking, posts interest and fees
// (accrual.h) and resets the yearly interest of the exemption orders on 1 January. Due
// payments of a channel are not executed by the run; "Fällige Zahlungen" hands them over
// afterwards, and "Termine" lists the deadlines of the period (pending_lists.h).
//
// The postings of the run are one data-set step (store::TDataSetTransaction): BUCH,
// TRANS.DAT and FSA.DAT change together or not at all, so a kill, a full disk or a
// run-time error half-way leaves all three as before the run. What the user chooses in
// "Fällige Zahlungen" is carried out afterwards: each channel's run is a step of its own
// (the channel's output files and the marks of the bookings it carried out), and so are
// the manual bookings marked executed; a modal list must not hold the data set's
// transaction open.
//
// The run holds BUCH acquired once more beside the windows, with cursors of its own on
// 4/17/18/5 and FATHERINDEX, rather than releasing the shared table object completely:
// that would close the views a ledger window still holds. The current account stays as
// the ledger set it; WM_LEDGERRELOAD at the end makes the ledger read again.
//
//   ledger::PendingRunData data{buch, kat, frist, agenda, accounts};
//   ledger::PendingRunParams params = ledger::FrameRunParams(frame, leadDays);
//   ledger::RunPendingBookings(data, params);

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/empty_values.h"
#include "ledger/run/payment_channel.h"
#include "platform/message_layer.h"

namespace store {
class AccountCollection;
class TBookingStore;
class TDbTable;
class TransColl;
}  // namespace store

namespace ledger {

class TExemptionOrders;

// What the run works on: the program's tables, agenda and accounts.
struct PendingRunData {
  store::TBookingStore& buch;
  store::TDbTable& kat;
  store::TDbTable& frist;
  store::TransColl& agenda;
  store::AccountCollection& accounts;
};

// Told of the run's course; the window half shows it, tests record it.
class PendingRunObserver {
public:
  virtual ~PendingRunObserver() = default;
  // Before the first item (not in simulation form): the message "TRANSSTARTMSG".
  virtual void Started() {}
  // Every few hundred bookings written: the date reached and the bookings written so far.
  virtual void Progress(const base::TDate& /*date*/, int /*bookings*/) {}
  // Simulation form, for the 1st, 11th, 21st ... item: handle the waiting window
  // messages; false stops the run (the status window's cancel).
  virtual bool KeepGoing() { return true; }
  // After the postings, before the lists (not in simulation form).
  virtual void Finished() {}
};

// WM_FORECASTPROGRESS to the status window: lParam points to one of these.
struct ForecastProgress {
  base::TDate date;
  double balance = 0.0;
};

struct PendingRunParams {
  platform::WindowHandle parent = platform::kNoWindow;
  // Simulation form: the forecast's status window "PLAN_STAT".
  platform::WindowHandle statusWindow = platform::kNoWindow;
  // Receives WM_LEDGERRELOAD at the end.
  platform::WindowHandle ledgerWindow = platform::kNoWindow;
  // An account Number, or EmptyLong for all accounts.
  std::int32_t accountFilter = base::EmptyLong;
  // EmptyDate: 1 January 3000.
  base::TDate endDate = base::EmptyDate;
  // EmptyDouble: 1E100. The run stops once the forecast balance reaches it.
  double targetAmount = base::EmptyDouble;
  bool simulation = false;
  // The run's today; EmptyDate: platform::Today() at the start.
  base::TDate today = base::EmptyDate;
  PendingRunObserver* observer = nullptr;
};

// The parameters of the frame's run (timer 1111, command 134, toolbar button 8): all
// accounts up to Today + `leadDays` days, no target, not in simulation form.
PendingRunParams FrameRunParams(platform::WindowHandle frame, std::int32_t leadDays);

struct PendingRunResult {
  // The four result lists (booking INDEX values): marked executed by the run, and
  // handed to the Datex-J, diskette and transfer form channels.
  std::vector<std::int32_t> executeList;
  std::vector<std::int32_t> datexJList;
  std::vector<std::int32_t> clearingList;
  std::vector<std::int32_t> printList;
  int items = 0;            // agenda items looked at
  int bookingsWritten = 0;  // bookings appended or updated by the main loop
  int postings = 0;         // interest and fee postings
  double forecastBalance = 0.0;
  bool cancelled = false;      // the status window's cancel stopped it
  bool targetReached = false;  // the forecast balance reached the target
  // False when a step of the run could not be stored (a file of the step could not be
  // written, the commit failed): nothing of that step is stored, and `failure` says why
  // in German.
  bool stored = true;
  std::string failure;
  // Chosen in "Fällige Zahlungen" for a channel that does not exist yet: they stay due.
  std::vector<std::int32_t> leftDue;
  // Carried out by their channel and marked executed, in the order the channels ran
  // (transfer forms, diskette clearing, Datex-J), each channel in its list's order.
  struct Carried {
    std::int32_t index = 0;
    ChannelKind channel = ChannelKind::kTransferForms;
  };
  std::vector<Carried> carried;
};

// The run (see above). Table failures end the program with a run-time error.
PendingRunResult RunPendingBookings(PendingRunData& data, const PendingRunParams& params);

// The text shown when bookings were chosen for channels that do not exist yet.
inline constexpr const char* kChannelMissingText =
    "Für einige der gewählten Zahlungen ist der Ausführungsweg (%s) noch nicht "
    "verfügbar. Sie bleiben fällig und werden beim nächsten Lauf wieder angezeigt.";

}  // namespace ledger
