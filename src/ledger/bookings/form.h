#pragma once

// The booking dialog "Neue_Buchung" without its window: what it shows when it opens, which
// controls each type radio enables, how the category choices fill the split list, and the
// checks of "ok" that turn the fields into a BookingEntry. The Qt dialog only mirrors this
// state in its controls and calls these operations; storing is StoreBooking.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ledger/bookings/entry.h"
#include "platform/field_access.h"
#include "store/buch_record.h"

namespace store {
class Account;
}

namespace ledger {

struct BookingContext;

// Control ids of "Neue_Buchung".
namespace booking_id {
inline constexpr int kDate = 101;
inline constexpr int kAmount = 102;
inline constexpr int kCategoryButton = 104;   // "Kategorie"
inline constexpr int kRecipientButton = 105;  // "Empfänger"
inline constexpr int kManual = 109;           // "manuell"; the others are 109 + AKTION
inline constexpr int kDatexJ = 110;           // "via BTX"
inline constexpr int kDiskClearing = 111;     // "via Disketten- Clearing"
inline constexpr int kTransferPrint = 112;    // "via Überweisungsdruck"
inline constexpr int kSplitList = 113;
inline constexpr int kCategoryText = 114;
inline constexpr int kRecipientText = 115;
inline constexpr int kRecurring = 116;  // "und außerdem regelmäßig"
inline constexpr int kAfter = 117;      // "nach"
inline constexpr int kMonths = 118;
inline constexpr int kMonthsLabel = 119;  // "Monat(en)"
inline constexpr int kUntil = 120;        // "bis"
inline constexpr int kEndDate = 121;
inline constexpr int kDeadlinesButton = 124;  // "Fristen"
inline constexpr int kDeadlinesText = 125;
inline constexpr int kText = 126;
inline constexpr int kExpense = 130;   // "Ausgabe"
inline constexpr int kIncome = 131;    // "Einnahme"
inline constexpr int kTransfer = 132;  // "Umbuchung"
}  // namespace booking_id

inline constexpr const char* kUnnamed = "< unbenannt >";
inline constexpr const char* kDeadlinesGivenText = "Es wurden Fristen angegeben";
inline constexpr const char* kNoDeadlinesText = "< keine Fristen >";

// The messages of the checks, with their captions.
inline constexpr const char* kWrongInputCaption = "Falsche Eingabe";
inline constexpr const char* kTransferNeedsRecipientText =
    "'Bei Umbuchungen\nmüssen Sie einen Empfänger angeben!'";
inline constexpr const char* kNoCategoryText = "'Achtung!\nEs wurde keine Kategorie angegeben'";
inline constexpr const char* kSplitSumText =
    "'Summe der Teilbuchungen stimmt nicht mit dem Gesamtbetrag überein!'";
inline constexpr const char* kSplitSumCaption = "Gesplittete Buchung";
inline constexpr const char* kPaymentNeedsRecipientText =
    "'Bei Überweisungen\nvia Datex-J oder Überweisungsdruck\nmüssen Sie einen Empfänger "
    "angeben!'";
inline constexpr const char* kTextCaption = "Buchungstext";
inline constexpr const char* kSplitTextQuestion =
    "'Bei gesplitteten Buchungen sollten Sie einen Buchungstext angeben!\nText eingeben?'";
inline constexpr const char* kPrintTextQuestion =
    "'Bei Überweisungsdruck\nsollten Sie einen Buchungstext angeben!\nText eingeben?'";
inline constexpr const char* kOverwriteQuestion =
    "'Achtung!\nEs bestehen schon Angaben!\nÜberschreiben?'";
inline constexpr const char* kOverwriteCaption = "Neue Kategorien";
// A category handed over by the picker that KAT no longer has: nothing is taken.
inline constexpr const char* kChosenCategoryGoneText =
    "Die gewählte Kategorie ist nicht mehr vorhanden.";
inline constexpr const char* kChosenCategoryGoneCaption = "Fehler";

// What the category picker hands over for each choice (one part of a split, or the one
// category of a simple booking).
struct CategoryChoice {
  CategoryRef Category;
  double Amount = 0.0;
  bool Partial = false;  // part of a split; stays set while the picker stays open
  bool Final = false;    // the last choice: the picker closes
};

// A split list line: the amount with two decimals right-aligned in 18 characters, four
// blanks, the category name.
std::string SplitLine(double amount, const std::string& name);

class BookingForm {
public:
  // `account` may be null (an account number without an entry); its options then enable
  // no payment channel.
  BookingForm(std::int32_t accountNumber, const store::Account* account,
              const store::TBuchRecord* edited, bool copy);

  // Reads what the edited booking brings along: its split parts from BUCH and its
  // deadlines from FRIST.
  void Load(BookingContext& context);

  BookingMode Mode() const { return m_mode; }
  std::int32_t AccountNumber() const { return m_accountNumber; }
  std::string Caption() const;
  // The receiving side of a transfer: shown, but nothing can be changed.
  bool ReadOnly() const { return m_readOnly; }
  // The texts of the fields when the dialog opens.
  std::map<int, std::string> InitialTexts() const;

  AmountType Type() const { return m_type; }
  // A type radio: sets the type and resets the way of execution to "manuell".
  void SetType(AmountType type);
  Execution Action() const { return m_action; }
  void SetAction(Execution action) { m_action = action; }
  bool Recurring() const { return m_recurring; }
  void SetRecurring(bool recurring) { m_recurring = recurring; }
  // Which controls are enabled for the type, the account's payment channels and the
  // "regelmäßig" check box (ReadOnly disables all of them).
  std::map<int, bool> EnabledControls() const;

  const Recipient& To() const { return m_to; }
  void SetRecipient(Recipient to) { m_to = std::move(to); }
  const DeadlineSlots& Deadlines() const { return m_deadlines; }
  void SetDeadlines(const DeadlineSlots& deadlines) { m_deadlines = deadlines; }
  std::string DeadlinesText() const;

  // The split list and what the dialog shows of it.
  const std::vector<SplitEntry>& Splits() const { return m_splits; }
  int PartsEntered() const { return m_partsEntered; }
  std::string CategoryText() const { return m_categoryText; }
  std::vector<std::string> ListLines() const { return m_lines; }
  bool ListEnabled() const { return m_listEnabled; }

  // "Kategorie": with a split list that is not empty the dialog asks kOverwriteQuestion
  // first; `replace` is its ok. The next choice then replaces the list.
  bool NeedsOverwriteQuestion() const { return !m_splits.empty(); }
  void BeginCategoryChoice(bool replace) { m_replace = replace; }
  void ApplyCategoryChoice(const CategoryChoice& choice);
  // A category typed into the category field (while the picker is not there): the list
  // becomes that one entry.
  void SetSingleCategory(const CategoryRef& category);
  // A typed category that does not exist: the booking has none.
  void ClearCategory();

  // The controls that the "no category" and "no recipient" checks focus.
  void SetCategoryFocus(int id) { m_categoryFocus = id; }
  void SetRecipientFocus(int id) { m_recipientFocus = id; }

  // "ok": every check in order; the first that fails shows its message, puts the focus
  // on its field and answers false, and nothing is filled. On success `entry` holds the
  // booking to store.
  bool Ok(platform::FieldAccess& fields, BookingEntry& entry);

private:
  BookingMode m_mode = BookingMode::kNew;
  std::int32_t m_accountNumber = 0;
  const store::Account* m_account = nullptr;
  std::optional<store::TBuchRecord> m_edited;
  bool m_readOnly = false;
  AmountType m_type = AmountType::kExpense;
  Execution m_action = Execution::kManual;
  bool m_recurring = false;
  Recipient m_to;
  DeadlineSlots m_deadlines;
  std::vector<SplitEntry> m_splits;
  int m_partsEntered = 0;
  bool m_replace = false;
  std::string m_categoryText;
  std::vector<std::string> m_lines;
  bool m_listEnabled = false;
  int m_categoryFocus = booking_id::kCategoryButton;
  int m_recipientFocus = booking_id::kRecipientButton;
};

}  // namespace ledger
