#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Every engine operation answers a 16-bit status; 0 is success. This is the one place
// where the engine's codes are defined. The table layer relies on 0, 40, 89, 101, 102
// and on 120 from a table delete; it defines 30, 73, 74, 75, 104, 117 and 400 ... 416
// itself, so the engine never answers those.
using Status = std::int16_t;

inline constexpr Status kOk = 0;

// Files and tables.
inline constexpr Status kDirectoryNotFound = 2;  // the data directory does not exist
inline constexpr Status kTableBusy = 3;          // the table is open; the operation needs it closed
inline constexpr Status kTableDamaged = 5;    // the file is no table (not a database, damaged rows)
inline constexpr Status kSchemaMismatch = 6;  // a database, but not laid out as a table of ours
inline constexpr Status kIoError = 8;         // reading or writing the file failed
inline constexpr Status kDiskFull = 9;        // the disk has no room for the change
inline constexpr Status kAccessDenied = 10;   // the file cannot be opened for writing
inline constexpr Status kDirectoryLocked = 11;  // another process writes in the data directory
inline constexpr Status kRowMissing =
    13;  // the file lacks a row the table holds (changed behind it)

// Engine state and arguments.
inline constexpr Status kNotInitialized = 20;      // the engine was not started (PXWinInit)
inline constexpr Status kAlreadyInitialized = 21;  // PXWinInit while started
inline constexpr Status kInvalidParameter = 22;    // an argument outside its range
inline constexpr Status kInvalidTableName = 23;    // not a plain file name
inline constexpr Status kInvalidTableHandle = 24;
inline constexpr Status kInvalidRecordHandle = 25;
inline constexpr Status kInvalidFieldNumber = 26;  // field number outside 1 ... field count
inline constexpr Status kFieldTypeMismatch = 27;   // e.g. PXGetShort on an alpha field
inline constexpr Status kInvalidDate = 28;         // month, day and year name no date of 1 ... 9999
inline constexpr Status kInvalidFieldDefinition = 29;    // bad field name or type letter
inline constexpr Status kInvalidRecordNumber = 31;       // PXRecGoto outside 1 ... record count
inline constexpr Status kRecordHandleOfOtherTable = 32;  // buffer belongs to another table

inline constexpr Status kOutOfMemory = 40;

// Records and indexes.
inline constexpr Status kRecordLocked = 50;     // never answered by this single-process engine
inline constexpr Status kKeyViolation = 53;     // the primary key exists already
inline constexpr Status kIndexNotFound = 54;    // no index of that id on the table
inline constexpr Status kIndexInUse = 55;       // an open table handle uses the index
inline constexpr Status kInvalidIndex = 56;     // bad field list or mode for an index
inline constexpr Status kNoCurrentRecord = 60;  // the table is empty
inline constexpr Status kTransactionActive = 61;
inline constexpr Status kNoTransaction = 62;
inline constexpr Status kIncompatibleTables = 63;  // PXTblAdd: field lists differ
inline constexpr Status kBlobNotOpen = 64;         // unused by the table layer
inline constexpr Status kTransactionAborted = 65;  // a failed write undid the open transaction

// Passwords.
inline constexpr Status kPasswordRequired = 70;  // the table is protected; add its password
inline constexpr Status kNotProtected = 71;      // PXTblDecrypt on an unprotected table
inline constexpr Status kAlreadyProtected = 72;  // PXTblEncrypt on a protected table

inline constexpr Status kRecordNotFound = 89;  // search without a match
inline constexpr Status kEndOfTable = 101;     // no record after the current one
inline constexpr Status kStartOfTable = 102;   // no record before the current one

inline constexpr Status kTableNotFound = 120;  // no such table (a delete answering it did nothing)
inline constexpr Status kTableExists = 121;    // PXTblCreate never overwrites a table

inline constexpr Status kLimitExceeded = 132;   // more open tables or buffers than configured
inline constexpr Status kShareNotLoaded = 134;  // never answered: file locking is always there
inline constexpr Status kRealMode = 135;        // never answered

// The engine's own German description of a status ("Tabelle nicht gefunden"); for codes
// it does not define, "Unbekannter Fehler <code>".
std::string StatusMessage(Status status);

}  // namespace engine
