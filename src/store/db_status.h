#pragma once

#include <cstdint>
#include <string>

#include "engine/status.h"

namespace store {

// The 16-bit status every table-layer operation answers; 0 is success. Codes below 400
// are the engine's (engine/status.h), except the few the layer produces itself.
using TDbStatus = std::int16_t;

inline constexpr TDbStatus kDbOk = 0;
inline constexpr TDbStatus kDbWrongKind = 30;        // the field's type does not allow this access
inline constexpr TDbStatus kDbOutOfMemory = 40;      // an object or buffer could not be allocated
inline constexpr TDbStatus kDbBadDateText = 73;      // a date text could not be read
inline constexpr TDbStatus kDbNoSuchField = 74;      // no field of that name
inline constexpr TDbStatus kDbFieldOutOfRange = 75;  // field number outside 1 ... field count
inline constexpr TDbStatus kDbRecordNotFound = engine::kRecordNotFound;  // 89
inline constexpr TDbStatus kDbEndOfTable = 101;    // next record asked for at the end
inline constexpr TDbStatus kDbStartOfTable = 102;  // previous record asked for at the start
inline constexpr TDbStatus kDbNoBuffer = 104;      // the record object has no record buffer
inline constexpr TDbStatus kDbBufferTooSmall =
    117;  // a buffer or field too small: the text was cut
inline constexpr TDbStatus kDbEngineTypeNotSupported = 400;  // only engine type 2 is
inline constexpr TDbStatus kDbEngineStarted = 401;
inline constexpr TDbStatus kDbEngineNotStarted = 402;
inline constexpr TDbStatus kDbSessionOpen = 403;
inline constexpr TDbStatus kDbSessionNotOpen = 404;
inline constexpr TDbStatus kDbCursorOpen = 405;
inline constexpr TDbStatus kDbCursorNotOpen = 406;
inline constexpr TDbStatus kDbRecordAttached = 407;
inline constexpr TDbStatus kDbRecordNotAttached = 408;
inline constexpr TDbStatus kDbUnknownFieldType = 409;  // in a table definition
inline constexpr TDbStatus kDbNotOnRecord = 410;       // the cursor does not stand on a record
inline constexpr TDbStatus kDbBlobNotOpen = 416;       // the memo/binary field has not been opened

// The error text of a status: 132, 134 and 135 have their own texts, every other code is
// "DB-Error " and the code right-aligned in three places ("DB-Error   7").
std::string DbErrorText(int code);

// The last status of any TDbTable operation, for the callers that test one global value.
TDbStatus LastTableStatus();
void SetLastTableStatus(TDbStatus status);

}  // namespace store
