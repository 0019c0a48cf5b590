#pragma once

// The extended selection ("Erweiterte Auswahl", dialog KontoAnz_Dlg): which bookings of
// all accounts the ledger shows instead of one account, and the filtered view over BUCH
// that shows them.
//
// The choice becomes a lower and an upper booking; a booking is shown when each of nine
// fields lies between the two (both included):
//
//   DATUM        from date ... to date
//   KATEGORIE    the chosen category's code ... that code + "Z"   (all: "" ... "Z")
//   BETRAG       "Betrag ab" ... the largest amount               (default -10,000,000)
//   KONTO        the chosen account ... the same                  (all: 0 ... 65535)
//   AKTION       the chosen execution ... the same                (all: 0 ... 3)
//   PERIODE      1 with "Nur Daueraufträge anzeigen", else 0 ... 12
//   FATHERINDEX  empty ... empty                                  (no split parts)
//   INDEX        0 ... the largest booking number
//   BUCHTYPE     1 ... 1 with "Nur gesplittete Buchungen anzeigen", else 0 ... 4
//
// INDEX reaches up to the largest number a booking can have: an upper bound of 32767, as
// a sixteen-bit field would suggest, would hide every booking made after the 32767th.
//
// The bookings of secret accounts are left out of the view (and so out of the list and
// the printout of the selection): "alle" accounts must not show an account whose
// password nobody gave.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date.h"
#include "platform/field_access.h"
#include "store/buch_record.h"

namespace safety {
class UserRecord;
}
namespace store {
class TBookingStore;
class TRangeCursor;
class TDateView;
class TFilteredView;
}  // namespace store

namespace ledger {

// Control ids of KontoAnz_Dlg.
namespace selection_ids {
inline constexpr int kFrom = 101;
inline constexpr int kTo = 102;
inline constexpr int kAllCategories = 103;
inline constexpr int kOneCategory = 104;
inline constexpr int kMinAmount = 105;
inline constexpr int kAllAccounts = 106;
inline constexpr int kOneAccount = 107;
// Radios of the execution: 108 ... 111 the executions 0 ... 3 (AKTION), 112 "Alle".
inline constexpr int kFirstExecution = 108;
inline constexpr int kExecutionAll = 112;
inline constexpr int kOnlyRecurring = 113;
inline constexpr int kOnlySplit = 114;
}  // namespace selection_ids

inline constexpr const char* kSelectionResource = "KontoAnz_Dlg";
inline constexpr const char* kSelectionCaption = "Auswahl zur Anzeige der Buchungssätze";
inline constexpr const char* kExtendedCaption = "Erweiterte Auswahl";
inline constexpr double kDefaultMinAmount = -10000000.0;

// The executions of AKTION as the dialog's radios 108 ... 111 name them.
inline constexpr const char* kExecutionNames[] = {"Manuell", "Datex - J", "Disketten- Clearing",
                                                  "Überweisungsdruck"};

struct SelectionChoice {
  base::TDate from;
  base::TDate to;
  std::optional<std::string> categoryCode;  // none: all categories
  std::optional<std::int32_t> account;      // none: all accounts
  std::optional<std::uint8_t> execution;    // none: "Alle"
  double minAmount = kDefaultMinAmount;
  bool onlyRecurring = false;
  bool onlySplit = false;
};

// The defaults: 1 January to 31 December of the year of `today`, everything else "alle".
SelectionChoice DefaultSelection(base::TDate today);

// The two bounding bookings of a choice (the table above).
void SelectionBounds(const SelectionChoice& choice, store::TBuchRecord& low,
                     store::TBuchRecord& high);

// The accounts of the list that are secret.
std::vector<std::int32_t> SecretAccounts(const safety::UserRecord& user);

// Reads the dialog's dates and "Betrag ab" into `choice` (from and to required, the
// amount optional and at most 999.999,99); false, with the readers' message and the
// focus on the field, when one cannot be read. Radios, account, category and checks are
// the caller's: they are not texts.
bool ReadSelectionFields(platform::FieldAccess& fields, SelectionChoice& choice);

// The filtered view of a choice over BUCH, in date order (the single-field index on
// DATUM, narrowed to from ... to before the nine-field test). It needs the table
// acquired while it lives.
class TExtendedSelection {
public:
  // `hiddenAccounts`: the accounts whose bookings the view leaves out.
  TExtendedSelection(store::TBookingStore& buch, const SelectionChoice& choice,
                     std::vector<std::int32_t> hiddenAccounts = {});
  ~TExtendedSelection();
  TExtendedSelection(const TExtendedSelection&) = delete;
  TExtendedSelection& operator=(const TExtendedSelection&) = delete;

  const SelectionChoice& Choice() const { return m_choice; }
  // The view the ledger lists and the printout walks.
  store::TRangeCursor& View();

private:
  SelectionChoice m_choice;
  store::TBuchRecord m_low;
  store::TBuchRecord m_high;
  std::unique_ptr<store::TRangeCursor> m_byDate;
  std::unique_ptr<store::TDateView> m_period;
  std::unique_ptr<store::TFilteredView> m_filter;  // a TSelectionView
};

}  // namespace ledger
