#pragma once

// Printing bookings as a statement ("Kontoauszug"), frame command 137 "&Buchungen
// drucken..." and the ledger's print button 602:
//
//   PrintBookings(sources, parent, extendedSelection)
//       with the ledger's extended selection (a view of BUCH): prints exactly its
//       bookings at once; without one (nullptr): runs the dialog "BuchDruck_Dlg".
//   PrintStatement(sources, choice, parent)
//       the dialog's work for explicit choices (accounts, date range), once the secret
//       accounts have passed their check: every booking of BUCH in DATUM order whose
//       KONTO is chosen, whose DATUM lies in the range (both ends included) and that is
//       no split part. The command line prints through it as well.
//
// The layout is TStatementPrinter's (print_bookings_layout.h).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/date.h"
#include "ledger/printing/print_bookings_layout.h"
#include "payments/print_failure.h"
#include "payments/printer_context.h"
#include "platform/message_layer.h"
#include "platform/responder.h"
#include "safety/user_record.h"
#include "store/account_collection.h"
#include "store/booking_range.h"
#include "store/db_table.h"

namespace ledger {

inline constexpr const char* kPrintBookingsResource = "BuchDruck_Dlg";
inline constexpr std::int32_t kPrintBookingsHelpContext = 2307;
inline constexpr int kIdSomeAccounts = 100;
inline constexpr int kIdAllAccounts = 101;
inline constexpr int kIdFromDate = 102;
inline constexpr int kIdToDate = 103;
inline constexpr int kIdAccountListLabel = 104;
inline constexpr int kIdAccountList = 105;

inline constexpr const char* kNoAccountText = "Achtung\n\r\nEs wurde kein Konto gewählt";
inline constexpr const char* kNoAccountCaption = "Falsche Eingabe";
inline constexpr const char* kStatementFailureCaption = payments::kPrintFailureCaption;

// Where a statement's data come from (none owned).
struct StatementSources {
  store::TDbTable* buch = nullptr;               // BUCH
  const safety::UserRecord* user = nullptr;      // the account list, the owner
  store::AccountCollection* accounts = nullptr;  // the accounts (secret ones, passwords)
  payments::TPrinterContext* printer = nullptr;  // the printer context
};

struct StatementChoice {
  std::vector<std::int32_t> accounts;  // account numbers
  base::TDate from;
  base::TDate to;
};

// Whether account `number` is secret: its line in the account list or its kind says so.
bool IsSecretAccount(const StatementSources& sources, std::int32_t number);

// The chosen accounts without the secret ones whose check refuses them. `check` asks for
// one account's password (the dialog: KtoPass_Dlg; the command line: a password file).
std::vector<std::int32_t> PassSecretChecks(const StatementSources& sources,
                                           const std::vector<std::int32_t>& accounts,
                                           const std::function<bool(std::int32_t)>& check);

// Prints the statement of `choice` (no password checks here). Acquires and releases BUCH.
StatementResult PrintStatement(const StatementSources& sources, const StatementChoice& choice,
                               platform::WindowHandle parent);

// Prints every booking of `view` from its first to its last.
StatementResult PrintView(const StatementSources& sources, store::TRangeCursor& view,
                          platform::WindowHandle parent);

// What the dialog "BuchDruck_Dlg" shows and what its OK does.
class TPrintBookingsLogic : public platform::DialogData {
public:
  explicit TPrintBookingsLogic(const StatementSources& sources) : m_sources(sources) {}

  // The lines of list 105: the account list's names, in its order.
  std::vector<std::string> AccountLines() const;

  // OK once both dates were read: `all` is "Alle Konten", `selected` the selected lines
  // of list 105. An empty set beeps, shows "Es wurde kein Konto gewählt" and answers
  // false (the dialog stays open). Otherwise the secret accounts are checked (KtoPass_Dlg
  // over `owner`), the statement is printed and true is answered (the dialog closes), a
  // failure told in a message box first.
  bool Ok(bool all, const std::vector<int>& selected, const base::TDate& from,
          const base::TDate& to, platform::WindowHandle owner);

  StatementResult LastResult() const { return m_result; }

private:
  StatementSources m_sources;
  StatementResult m_result = StatementResult::kNothingToPrint;
};

// The frame's command 137 and the ledger's button 602: see the top of the file. Answers
// the dialog's result (IDOK, IDCANCEL), IDOK after printing an extended selection.
int PrintBookings(const StatementSources& sources, platform::WindowHandle parent,
                  store::TRangeCursor* extendedSelection);

// Shows the German message for a statement that did not come out, if any.
void TellStatementFailure(StatementResult result, platform::WindowHandle owner);

}  // namespace ledger
