#pragma once

// SWIFT MT940 (customer statement message) as German banks give it out: one or more
// statements, each from :20: to a line "-", with :25: (the account: "bank code/account
// number" or an IBAN), the opening balance :60F: (or :60M: when a statement continues
// another), the lines :61: each followed by its :86:, and the closing balance :62F:
// (:62M:). Amounts have a decimal comma.
//
// Field 86 is read in the German banks' structured form "GVC?00...?20...": ?00 the
// posting text, ?20 ... ?29 and ?60 ... ?63 the purpose (joined as they stand, since the
// bank cut it into pieces of 27 characters, words included), ?30/?31 bank code and
// account (or BIC and IBAN) of the other party, ?32/?33 its name. An unstructured :86:
// is the purpose as a whole.
//
// The file is ISO-8859-1 or code page 850 (statement_encoding.h); a UTF-8 file with
// umlauts, a NUL byte, a statement without :60F:/:62F:, an amount with a point and a
// line :86: without its :61: are refused with the line of the fault.

#include <string_view>

#include "statements/statement.h"

namespace statements {

ReadResult ReadMt940(std::string_view bytes);

// Whether the file looks like MT940 (a line beginning ":20:" near its start).
bool LooksLikeMt940(std::string_view bytes);

}  // namespace statements
