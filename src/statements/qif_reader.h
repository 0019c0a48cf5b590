#pragma once

// QIF (Quicken Interchange Format), the bank and cash sections: after "!Type:Bank" or
// "!Type:Cash" one record per line of the statement, each ended by "^", with D the date,
// T (or U) the signed amount, P the payee, M the memo, N the check or reference number,
// L the category, and for a split booking S (category), E (memo) and $ (amount) once per
// part. Other sections (accounts, categories, investments, ...) are passed over. QIF names
// no account and no balance: the account is chosen on import.
//
// Dates: DD.MM.YYYY or DD.MM.YY as German programs write them, MM/DD/YY, MM/DD/YYYY or
// MM/DD'YY as the American ones do (years 70 ... 99 are 19xx, 00 ... 69 are 20xx).
// Amounts: the last point or comma followed by one or two digits is the decimal
// separator, the other mark groups thousands; an amount with one mark followed by three
// digits ("1.234") is refused as ambiguous. The file is UTF-8 or, failing that, code page
// 1252.

#include <string_view>

#include "statements/statement.h"

namespace statements {

ReadResult ReadQif(std::string_view bytes);

// Whether the file begins (after blanks and a byte order mark) with a QIF header "!".
bool LooksLikeQif(std::string_view bytes);

}  // namespace statements
