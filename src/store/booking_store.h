#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/date.h"
#include "store/booking_range.h"
#include "store/buch_record.h"
#include "store/db_table.h"

namespace store {

class TDbEngine;
class TDeferredBalances;
class TransColl;

// The balance rule for one main or plain booking, `previous` being the account's balance
// before it; answers the balance after it and sets the booking's BETRAG and SOLLHABEN.
// A booking counts when it is executed and of kind 0, 1, 3 or 4: kinds 0, 1 and 4 add
// their BETRAG; a correction booking (kind 3) sets the balance to its SOLLHABEN and keeps
// the difference to the previous balance as BETRAG (a correction that has no SOLLHABEN
// yet, as the dialogs store a new one, takes the balance to set from its BETRAG). Any
// other booking gets the empty SOLLHABEN and leaves the balance as it was.
double ApplyBalanceRule(double previous, bool executed, std::uint8_t kind, double& amount,
                        double& balance);
double ApplyBalanceRule(double previous, TBuchRecord& booking);

// Whether a booking carries a running balance that its amount changes: a main or plain
// booking (FATHERINDEX empty) that is executed and of kind 0, 1, 3 or 4.
bool CountsForBalance(const TBuchRecord& booking);

// The booking table BUCH: numbers new bookings, keeps the running balance (SOLLHABEN) of
// every account right after each change, deletes bookings with their split parts and
// the counter booking of a transfer, and offers the ordered views of the ledger, the
// runs, the charts and the printouts.
//
// While acquired it holds four range cursors and the date view of the current account:
//
//   MainByDate      4/17/5  KONTO, FATHERINDEX, DATUM  (three key fields)
//   ByCategoryKey   KATEGORIE                          (one key field)
//   AccountByDate   4/5/1   KONTO, DATUM, INDEX        (three key fields)
//   CategoryByDate  7/5/1   KATRECID, DATUM, INDEX     (three key fields)
//   DateView        MainByDate between the bound bookings: the main and plain bookings
//                   of the current account dated 10 March 1900 ... 16 February 3000.
//
// Each is opened when it is first asked for while the table is acquired, and all are
// closed at the last Release: putting an index of a million bookings in order takes the
// engine a good part of a second, so the first Acquire (which every run and the ledger
// make) pays only for the views that are used.
//
// The composite indexes stay in the table once made: they are maintained with every
// change, so a view opened on them sees the same records in the same order as on a
// fresh index, and the first Acquire and last Release need not rewrite the table file.
// Only an index an older release left behind (17/5/4/1/6/9/14/12/15) is dropped.
//
// Failures that leave the running balances unknown (a booking of a walk that cannot be
// read or stored, an index that cannot be opened) end the program with a run-time error
// (runtime_error.h) after the engine transaction of the operation rolled back; ReadByKey,
// Update and DeleteByKey answer false and keep the status.
class TBookingStore : public TDbTable {
public:
  static constexpr const char* kTableName = "BUCH";
  // The dates of the bound bookings of the date view.
  static constexpr base::TDate kLowerBoundDate{10, 3, 1900};
  static constexpr base::TDate kUpperBoundDate{16, 2, 3000};

  explicit TBookingStore(TDbEngine& session);
  ~TBookingStore() override;

  // The agenda whose BookingDue events the store removes when it marks a booking
  // executed; nullptr (the default) removes nothing.
  void SetAgenda(TransColl* agenda) { m_agenda = agenda; }
  TransColl* Agenda() const { return m_agenda; }

  // The account of the date view; EmptyLong at construction. Changing it moves the date
  // view to that account's bookings.
  std::int32_t CurrentAccount() const { return m_currentAccount; }
  void SetCurrentAccount(std::int32_t account);

  // A booking with the start values: INDEX 0, KONTO -1, DATUM and ENDE the empty date,
  // KATRECID, EMPFAENGER, FATHERINDEX and GEGENUEBER the empty long, BETRAG and SOLLHABEN
  // the empty double, empty texts, every code and flag 0.
  static TBuchRecord NewBooking();
  static TBuchRecord CopyBooking(const TBuchRecord& booking);

  // Brings the running balances of the booking's account up to date after a change of
  // the booking `index` (and marks it executed, removing its BookingDue event): from the
  // balance of the nearest earlier executed booking with a balance, the booking and
  // those after it get their balances, until one comes out unchanged, a correction
  // booking resets the balance, or the account's bookings end. One engine transaction.
  // A booking that cannot be read or stored ends the program with a run-time error.
  // While deferred walks are open on the store (deferred_balances.h) the booking is
  // marked executed as above, but its account and date are only noted for the one walk
  // of the step.
  bool RecomputeBalances(std::int32_t index);

  // The walk after many changes of one account: brings the balances of `account` up to
  // date from its first executed main or plain booking dated `from` on. Up to the
  // bookings dated `until` it goes on whatever the balances come out as (changes lie in
  // between); after them it ends as the walk after one change does. One engine
  // transaction; a booking that cannot be read or stored ends the program with a
  // run-time error.
  void WalkBalances(std::int32_t account, const base::TDate& from, const base::TDate& until);

  // Brings the stored balances of `account` up to date when a deferred walk of it is
  // pending, so that they can be read; nothing otherwise.
  void SettleBalances(std::int32_t account);
  // The deferred walks open on the store, or nullptr.
  TDeferredBalances* Deferred() const { return m_deferred; }

  // Deletes the booking `index` with its split parts and, for a transfer, the counter
  // booking; the balances after each deleted booking are brought up to date. One engine
  // transaction. False (status kept) when the booking cannot be read.
  bool DeleteBooking(std::int32_t index);

  // Makes the stored `booking` (as read) change no balance, in its place: an executed
  // booking's amount becomes 0, a correction sets the balance before it; the balances
  // after it are brought up to date. A booking that moves no balance is left alone. The
  // step before a booking is deleted or stored anew; a record that cannot be written or a
  // walk that cannot read ends the program with a run-time error.
  void Neutralise(TBuchRecord& booking);

  // The views, while the table is acquired (nullptr otherwise). A view whose index
  // cannot be opened ends the program with a run-time error.
  TRangeCursor* MainByDate();
  TRangeCursor* ByCategoryKey();
  TRangeCursor* AccountByDate();
  TRangeCursor* CategoryByDate();
  TDateView* DateView();
  const TBuchRecord& LowerBound() const { return m_lowerBound; }
  const TBuchRecord& UpperBound() const { return m_upperBound; }

protected:
  bool OpenExtras() override;
  void CloseExtras() override;

private:
  friend class TDeferredBalances;

  // A booking whose BETRAG and SOLLHABEN a walk changes: its record number in the walk
  // order and its INDEX, with the new values.
  struct TWalkChange {
    std::int32_t record;
    std::int32_t index;
    double amount;
    double balance;
  };
  // The first half of WalkBalances: the changes of the walk, computed and not stored.
  void ComputeWalk(std::int32_t account, const base::TDate& from, const base::TDate& until,
                   std::vector<TWalkChange>& changes);
  // The second half: stores the changes in the order of their INDEX, which is the order
  // the rows lie in the table file; in the walk's order the writes of a shuffled import
  // would jump across the whole file.
  void StoreWalk(std::vector<TWalkChange>& changes);

  // The cursor of the balance walk (4/17/18/5), opened on first use while acquired.
  TDbCursor& WalkCursor();
  // The parts of a split booking: the records whose FATHERINDEX is `father`.
  void DeleteParts(std::int32_t father);
  void SetBoundAccounts();
  TRangeCursor* View(std::unique_ptr<TRangeCursor>& view, int keyFieldCount,
                     const std::vector<int>& fields, const char* name);

  TransColl* m_agenda = nullptr;
  TDeferredBalances* m_deferred = nullptr;
  std::int32_t m_currentAccount;
  TBuchRecord m_lowerBound;
  TBuchRecord m_upperBound;
  std::unique_ptr<TRangeCursor> m_mainByDate;
  std::unique_ptr<TRangeCursor> m_byCategoryKey;
  std::unique_ptr<TRangeCursor> m_accountByDate;
  std::unique_ptr<TRangeCursor> m_categoryByDate;
  std::unique_ptr<TDateView> m_dateView;
  // Each cursor before the buffer attached to it, so the buffer goes first.
  std::unique_ptr<TDbCursor> m_walk;
  std::unique_ptr<TDbRecord> m_walkRow;
  std::unique_ptr<TDbCursor> m_father;
  std::unique_ptr<TDbRecord> m_fatherRow;
};

// The factory of TDatabaseOptions::makeBuchTable for the program's BUCH: a booking store
// that keeps the due events of `agenda` (which must outlive the database).
std::function<std::unique_ptr<TDbTable>(TDbEngine&)> BookingTableOver(TransColl& agenda);

}  // namespace store
