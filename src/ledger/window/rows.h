#pragma once

// The lines of the ledger window's booking list, read from the booking store only as
// the list asks for them: a window over an account of a million bookings reads the few
// dozen lines it shows, never the whole account.
//
//   account mode    the main and plain bookings of the store's current account in the
//                   order of its date view (KONTO, FATHERINDEX, DATUM; split parts left
//                   out). The view is one run of record numbers in that index, so line
//                   r is record first + r: a jump to the last line is one seek.
//   selection mode  the bookings of a filtered view (the extended selection), in its
//                   order. A filter has no record numbers of its own, so the INDEX of
//                   every booking that passes is collected once (four bytes a line).
//
// Both end with the new-booking line (INDEX 0). Lines read are kept in a small cache
// that Refill empties; a change of the table through the store (its change counter)
// empties it as well, so a line is never shown as it was before a change.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/date.h"
#include "base/empty_values.h"
#include "store/buch_record.h"

namespace store {
class TBookingStore;
class TDbCursor;
class TRangeCursor;
}  // namespace store

namespace ledger {

// What a line of the list shows of its booking, and what the buttons need of it.
struct LedgerLine {
  std::int32_t index = 0;  // INDEX; 0 on the new-booking line
  std::int32_t account = base::EmptyLong;
  base::TDate date = base::EmptyDate;
  std::string category;   // KATNAME
  std::string recipient;  // EMPFNAME
  double amount = base::EmptyDouble;
  double balance = base::EmptyDouble;  // SOLLHABEN
  std::uint8_t amountType = 0;         // BETRAGTYPE
  std::uint8_t kind = 0;               // BUCHTYPE

  bool IsNewBookingLine() const { return index == 0; }
  // The receiving side of a transfer (BETRAGTYPE 2 without a recipient): it is changed and
  // deleted only through its paying side.
  bool IsReceivingSide() const {
    return amountType == store::ToByte(store::AmountType::kTransfer) && recipient.empty();
  }

  static LedgerLine From(const store::TBuchRecord& booking);
};

class TLedgerRows {
public:
  explicit TLedgerRows(store::TBookingStore& buch);
  ~TLedgerRows();
  TLedgerRows(const TLedgerRows&) = delete;
  TLedgerRows& operator=(const TLedgerRows&) = delete;

  // Account mode over the store's current account (the table must be acquired).
  void ShowAccount();
  // Selection mode over `selection` (not owned; it must outlive the mode). Walks the
  // view once to collect its bookings.
  void ShowSelection(store::TRangeCursor& selection);
  bool InSelectionMode() const { return m_selection != nullptr; }

  // Forgets the lines read and the count; the next question reads them anew.
  void Refill();

  // Lines including the new-booking line (at least 1).
  int Count();
  // Bookings shown (Count() - 1).
  int BookingCount() { return Count() - 1; }
  // Line `row` (0-based); the last row is the new-booking line. False when the row is out
  // of range or its booking cannot be read (the caller decides what that means).
  bool Line(int row, LedgerLine& line);
  // The row of booking `index`, -1 when it is not in the list; 0 finds the new-booking line.
  int RowOf(std::int32_t index);

  // The table's change counter: a list drawn at one value maps its rows to other bookings
  // once it moved.
  std::uint32_t TableChangeCounter() const;

  // Lines read from the table since construction (for the benchmarks and tests that
  // prove the list reads only what it shows).
  std::int64_t ReadCount() const { return m_reads; }

private:
  bool ReadRow(int row, LedgerLine& line);
  int AccountRowOf(std::int32_t index);

  store::TBookingStore& m_buch;
  store::TRangeCursor* m_selection = nullptr;
  std::vector<std::int32_t> m_selected;        // selection mode: the bookings in view order
  std::unique_ptr<store::TDbCursor> m_cursor;  // account mode: on the date view's index
  store::TBuchRecord m_record;
  bool m_counted = false;
  std::uint32_t m_changeCounter = 0;  // the table's counter when the lines were counted
  std::int32_t m_first = 0;           // account mode: the view's first record number
  int m_bookings = 0;
  std::unordered_map<int, LedgerLine> m_cache;
  std::int64_t m_reads = 0;
};

}  // namespace ledger
