#pragma once

// What the pending-bookings run shows after its postings: "Fällige Zahlungen" (dialog
// resource "BUCHLST"), the due payments the user hands to their channel or marks
// executed, and "Termine" ("FRISTLST"), the reminder deadlines of the period. The run
// fills the data, asks for the dialog through platform::RunDialog and acts on the result;
// the dialogs only show the lines and collect the choice.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/date.h"
#include "platform/draw_context.h"
#include "platform/message_layer.h"
#include "platform/responder.h"

namespace ledger {

inline constexpr const char* kDuePaymentsResource = "BUCHLST";
inline constexpr const char* kDeadlinesResource = "FRISTLST";
inline constexpr const char* kStartMessageResource = "TRANSSTARTMSG";
inline constexpr const char* kStartMessageText =
    "Fällige Zahlungen werden ausgeführt. Bitte einen Augenblick Geduld!";

// One line of "Fällige Zahlungen": a top-level booking that is not executed.
struct DuePayment {
  std::int32_t index = 0;  // INDEX
  std::int32_t account = 0;
  base::TDate date;         // DATUM
  std::string category;     // KATNAME
  std::string recipient;    // EMPFNAME
  double amount = 0.0;      // BETRAG
  std::uint8_t action = 0;  // AKTION: 0 mark executed, 1 Datex-J, 2 diskette, 3 form
};

// The line text: "TT.MM.JJ", a tab, the first 30 characters of the category, " ", a
// tab, the first 30 characters of the recipient, " ". The amount (|BETRAG| with two
// decimals, red when negative) and the AKTION icon are drawn in columns of their own.
std::string DuePaymentText(const DuePayment& payment);

// Changes one due booking in the booking dialog (change mode) over `owner`; answers
// true when the dialog ended with OK. The booking dialogs register it; while none is,
// "Bearbeiten" stays greyed.
using DueBookingEditor =
    std::function<bool(platform::WindowHandle owner, std::int32_t index, std::int32_t account)>;
void SetDueBookingEditor(DueBookingEditor editor);
const DueBookingEditor& CurrentDueBookingEditor();

// Draws one line of "Fällige Zahlungen" into `rect`: navy with white text when selected,
// light grey with black text otherwise; the date, category and recipient at the tab
// stops 77, 250 and 439 from the origin -19; |BETRAG| with two decimals right-aligned
// before 485 (red when negative); at 485 the 16 × 16 icon of the AKTION (its column of
// the icon map, in the row of the line's state); a focus rectangle round the focus line.
void DrawDuePaymentLine(platform::DrawContext& dc, const platform::Rect& rect,
                        const DuePayment& payment, bool selected, bool focused);
inline constexpr int kDuePaymentLineHeight = 18;

class DuePaymentsData : public platform::DialogData {
public:
  std::vector<DuePayment> lines;
  // "Bearbeiten" on line `line` over the list dialog `owner`: runs the editor and reads
  // the booking again (its AKTION may have changed); false when nothing changed. Empty:
  // no editor.
  std::function<bool(int line, platform::WindowHandle owner)> edit;
  // Filled by "Ausführen": the chosen lines.
  std::vector<int> chosen;
};

// One line of "Termine": a deadline of FRIST, or a booking the run marked executed.
struct DeadlineLine {
  bool booking = false;
  std::int32_t index = 0;  // booking INDEX, or the deadline's
  base::TDate date;
  std::string text;  // MEMOTEXT, or the booking's category, recipient and amount
};

// Deadline: an empty number column, a tab, "TT.MM.JJ", a tab, the first 64 characters of
// the text and " ..." when it is longer. Booking: its INDEX, a tab, the date, a tab and
// "Ausgeführt: " with its text.
std::string DeadlineLineText(const DeadlineLine& line);

// Draws one line of "Termine": the number column, the date and the text at the tab stops
// 56 and 114 from the origin -19.
void DrawDeadlineLine(platform::DrawContext& dc, const platform::Rect& rect,
                      const DeadlineLine& line, bool selected);

class DeadlinesData : public platform::DialogData {
public:
  std::vector<DeadlineLine> lines;
};

}  // namespace ledger
