#pragma once

// Deleting the selected bookings of the ledger, one by one, through the confirmation
// dialog OverwriteDlg ("Sicherheitsabfrage", "Folgende Buchung löschen?"). The run
// goes over the selected bookings from the last line to the first and shows each:
//
//   "Ja"      deletes the booking shown and goes on to the next
//   "Nein"    keeps it and goes on
//   "Alle"    deletes it and every one still to come (offered while two or more remain)
//   "Abbruch" stops; what was deleted stays deleted
//
// After the last booking the dialog closes with OK. Each deletion is one data-set step
// (the booking with its split parts and the counter booking of a transfer, the balances
// after them, and TRANS.DAT, whose due item of the booking goes with it); a booking that
// went already with its counter booking is passed over. A deletion
// that fails ends the program with run-time error 301, since the balances of the
// account would be left unknown.

#include <cstdint>
#include <string>
#include <vector>

#include "store/buch_record.h"

namespace store {
class TBookingStore;
}

namespace ledger {

class TLedgerRows;

inline constexpr const char* kOverwriteResource = "OverwriteDlg";
inline constexpr const char* kOverwriteCaption = "Sicherheitsabfrage";
inline constexpr const char* kOverwriteQuestion = "Folgende Buchung löschen?";

// Control ids of OverwriteDlg.
namespace overwrite_ids {
inline constexpr int kYes = 106;
inline constexpr int kNo = 107;
inline constexpr int kAll = 108;
inline constexpr int kCancel = 2;
inline constexpr int kDate = 102;
inline constexpr int kCategory = 103;
inline constexpr int kRecipient = 104;
inline constexpr int kAmount = 105;
}  // namespace overwrite_ids

// A list line whose booking cannot be read; a deletion that fails.
inline constexpr int kRuntimeLineUnreadable = 300;
inline constexpr int kRuntimeDeleteFailed = 301;

// The bookings of the selected rows, in row order, without the new-booking line. A row
// whose booking cannot be read ends the program with run-time error 300.
std::vector<std::int32_t> SelectedBookings(TLedgerRows& rows, const std::vector<int>& selectedRows);

// Deletes booking `index` as one data-set step; a failure ends the program with run-time
// error 301.
void DeleteBookingStep(store::TBookingStore& buch, std::int32_t index);

// What OverwriteDlg shows of a booking.
struct OverwriteFields {
  std::string date;       // 102, TT.MM.JJJJ
  std::string category;   // 103
  std::string recipient;  // 104
  std::string amount;     // 105, |BETRAG| with two decimals
};

class TOverwriteRun {
public:
  enum class Outcome { Running, Finished, Cancelled };

  // `bookings` in row order; the run starts at the last.
  TOverwriteRun(store::TBookingStore& buch, std::vector<std::int32_t> bookings);

  Outcome State() const { return m_outcome; }
  bool Done() const { return m_outcome != Outcome::Running; }
  // The booking shown; 0 once done.
  std::int32_t Current() const;
  // Bookings still to decide, the shown one included.
  std::size_t Remaining() const { return m_position; }
  bool AllEnabled() const { return Remaining() >= 2; }
  // The fields of the booking shown (a booking that cannot be read ends the program with
  // run-time error 300).
  OverwriteFields CurrentFields();

  void Yes();
  void No();
  void All();
  void Cancel();

  // Bookings deleted so far.
  int Deleted() const { return m_deleted; }

private:
  void Advance();

  store::TBookingStore& m_buch;
  std::vector<std::int32_t> m_bookings;
  std::size_t m_position;  // m_bookings[m_position - 1] is shown
  Outcome m_outcome = Outcome::Running;
  int m_deleted = 0;
};

}  // namespace ledger
