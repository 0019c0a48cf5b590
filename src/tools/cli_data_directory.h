#pragma once

// Whether the current directory is a data directory, asked before a writing command takes
// the directory's lock: the lock file KASSIOPA.SET it makes stays in the directory, so a
// command run by mistake elsewhere must stop before it.

namespace tools {

// True when the current directory holds the tables of a data set (one of BUCH.DB, KAT.DB,
// ADR.DB, BLZ.DB, FRIST.DB, or KASSIOPA.SET itself), whatever its case: the commands on
// bookings and accounts need them. False after a German message on standard error saying
// nothing was changed. (write DATEI needs no tables: the file it writes makes the
// directory a data directory.)
bool RequireDataDirectory();

}  // namespace tools
