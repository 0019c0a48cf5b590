#pragma once

// The page layout of a statement ("Kontoauszug"): TStatementPrinter takes the bookings to
// print one by one and lays them out on the program's printer context. The first booking
// starts the print job (with page frame, title "Kontoauszug vom:"); Finish ends it. A
// statement without bookings starts no job at all.
//
// A page: bold font, the page header, the column headings 12 mm below the top of the
// printable area ("Datum" 6 mm from the left, "Konto", "Betrag", "Saldo" after columns of
// 12, 40 and 15 characters, each closed by a short rule one character before the next
// heading, a last rule 16 characters after "Saldo"), normal font. Booking lines are 4 mm
// apart and begin one line below the headings; a line that would start less than 25 mm
// above BottomLimit goes to a new page. A booking takes
//   (1) DATUM at 5 mm; the account's name (from the user file's account list) under
//       "Konto"; |BETRAG| with "H" (>= 0) or "S", right-aligned 6 mm + 18 and 6 mm + 16
//       characters before the right edge; when SOLLHABEN is given, in bold, |SOLLHABEN|
//       and its "H" / "S" 6 mm + 2 characters and 6 mm before the right edge;
//   (2) KATNAME at 10 mm; (3) EMPFNAME and (4) BUCHTEXT at 10 mm when not empty;
// then one empty line.

#include <cstdint>
#include <map>
#include <string>

#include "payments/printer_context.h"
#include "platform/message_layer.h"
#include "safety/user_record.h"
#include "store/buch_record.h"

namespace ledger {

inline constexpr const char* kStatementTitle = "Kontoauszug vom:";
// The printout as its failure message names it.
inline constexpr const char* kStatementPrintout = "Der Kontoauszug";

// How a statement ended.
enum class StatementResult {
  kPrinted,         // at least one booking printed, the job ended well
  kNothingToPrint,  // no booking qualified: no job was started
  kNoPrinter,       // no usable printer: the job could not be begun
  kNotStarted,      // the document was not started: no PDF file chosen, or the printer
                    // has told the user why it cannot write
  kCancelled,       // the user cancelled in the abort dialog
  kFailed,          // a page or the document could not be sent; the job was ended
};

class TStatementPrinter {
public:
  // `accountList`: the user file's account list, for the names of the accounts.
  TStatementPrinter(payments::TPrinterContext& printer, const safety::UserRecord& accountList,
                    platform::WindowHandle parent);
  ~TStatementPrinter();
  TStatementPrinter(const TStatementPrinter&) = delete;
  TStatementPrinter& operator=(const TStatementPrinter&) = delete;

  // Prints one booking; the first one starts the job. False once the job could not be
  // started or has ended by a cancel or a failure: the caller stops walking.
  bool Print(const store::TBuchRecord& booking);
  // Ends the job (when one was started) and tells how the statement ended.
  StatementResult Finish();

  int Printed() const { return m_printed; }

private:
  void BeginPage();
  // Moves to the next text line (the first line of a fresh page stays where it is),
  // starting a new page when the line would come too close to the bottom. False when the
  // page break failed; the job is then ended.
  bool Line();
  void PrintAmount(double amount, int right, int signRight);

  payments::TPrinterContext& m_printer;
  std::map<std::int32_t, std::string> m_names;
  platform::WindowHandle m_parent;
  bool m_started = false;
  bool m_stopped = false;
  StatementResult m_result = StatementResult::kNothingToPrint;
  int m_printed = 0;
  int m_y = 0;           // the next line's top, device units
  bool m_fresh = false;  // the page has no booking line yet
};

// How the printer context would name the way a statement ended.
payments::PrintFailure StatementFailure(StatementResult result);
// The German message for a statement that did not come out, or "" when nothing needs to be
// said (printed, nothing to print, no PDF file chosen, cancelled by the user): the printer
// context's rule of payments::PrintFailureText.
std::string StatementFailureText(StatementResult result);

}  // namespace ledger
