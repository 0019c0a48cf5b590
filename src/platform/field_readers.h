#pragma once

// The readers through which every dialog takes its texts, numbers and dates. Each
// trims blanks at both ends, parses in the German notation, reports an error in its
// fixed wording (with a beep), leaves the focus on the faulty field and answers false;
// on success it writes the accepted value back in its canonical form (one blank
// appended when the pad flag is set) and answers true.
//
// The target is written while parsing: after a number error it holds 0, after a date
// error day 1, month 1, year 1, after a failed check the parsed number.

#include <string>
#include <string_view>

#include "base/date.h"
#include "base/date_format.h"
#include "platform/field_access.h"

namespace platform {

// A check on a read number: answers true, or shows its message in the "Fehler" box and
// answers false (field_checks.h holds the program's checks). nullptr accepts everything.
using NumberCheck = bool (*)(FieldAccess& fields, double value);

// At most this many characters of a text are taken and written back.
inline constexpr int kMaxFieldText = 255;

// Required: empty input shows "Fehlende Eingabe", focuses the field and answers false.
bool ReadText(FieldAccess& fields, int id, std::string& target);
// Optional: empty input gives `defaultText`, which is written back.
bool ReadText(FieldAccess& fields, int id, std::string& target, std::string_view defaultText);

// `decimals` allowed after the comma; `dots` tells the error text whether signs, comma
// and thousands dots are allowed in the field.
bool ReadNumber(FieldAccess& fields, int id, double& target, int decimals, NumberCheck check,
                bool dots);
// Optional: empty input gives `defaultValue` and true (nothing is written back).
bool ReadNumber(FieldAccess& fields, int id, double& target, int decimals, NumberCheck check,
                bool dots, double defaultValue);

bool ReadDate(FieldAccess& fields, int id, base::TDate& target, base::DateFormat format);
// Optional: empty input gives `defaultDate` and true (nothing is written back).
bool ReadDate(FieldAccess& fields, int id, base::TDate& target, base::DateFormat format,
              base::TDate defaultDate);

}  // namespace platform
