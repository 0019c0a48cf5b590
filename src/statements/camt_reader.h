#pragma once

// ISO 20022 bank-to-customer statements: camt.053 (the account statement, versions
// .001.02 to .001.08 and later ones of the same structure) and camt.052 (the intraday
// account report, same structure, read alike). Read with Qt's QXmlStreamReader, a
// streaming parser of QtCore: the file is gone through once, never held as a tree, and
// malformed XML is reported with its line instead of being guessed at.
//
// What is read: the account (Acct/Id/IBAN, else Acct/Id/Othr/Id), its currency, the
// balances OPBD/PRCD (opening) and CLBD (closing), and each booked entry (Ntry with status
// BOOK; pending entries of an intraday report are not bookings yet): amount with
// CdtDbtInd, BookgDt (else ValDt), the bank's AcctSvcrRef, the other party's name and
// IBAN from the first TxDtls (Dbtr of a credit, Cdtr of a debit; in .001.08 under Pty),
// and the purpose RmtInf/Ustrd (else AddtlNtryInf).
//
// The file must be UTF-8 (the schema's encoding); amounts have a decimal point. A
// statement of several accounts is refused: each account is imported for itself.

#include <string_view>

#include "statements/statement.h"

namespace statements {

ReadResult ReadCamt(std::string_view bytes);

// Whether the file looks like XML (after blanks and a UTF-8 byte order mark, "<").
bool LooksLikeXml(std::string_view bytes);

}  // namespace statements
