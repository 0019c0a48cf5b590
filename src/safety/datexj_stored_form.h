#pragma once

// The Datex-J block as the user file stores it. Written always in form 102: the 462
// bytes of the block in their order, with ConnectionId, SubscriberNo and Password
// scrambled (only their characters; the length bytes stay plain):
//
//   SetKey(fixed key); scramble ConnectionId;
//   SetKey(plain ConnectionId); scramble SubscriberNo; CoUserNo plain;
//   scramble Password (the key stream goes on from SubscriberNo).
//
// An empty ConnectionId switches the scrambler off for SubscriberNo and Password; that
// is the file format and stays so. Reading also takes the older plain forms, told apart
// by the first 16-bit value:
//
//   below 100  no version; the value is ComPort. BaudRate, the six modem texts,
//              ConnectionId, CoUserNo, Password, StartPage, AutoLogin, AutoDial (416
//              bytes in all). SubscriberNo empty, Mobile false, all display flags set.
//   100        version, ComPort, BaudRate, the six texts, ConnectionId, SubscriberNo,
//              CoUserNo, Password, StartPage, AutoLogin, AutoDial, Mobile (460 bytes).
//              All display flags set.
//   101        as 100, then DisplayFlags (462 bytes).
//   102        the stored form above (462 bytes).
//
// Any later number is kBadData. Whatever was read has Version 102 in memory.

#include "base/object_stream.h"
#include "datexj/datexj_params.h"

namespace safety {

inline constexpr std::uint16_t kDatexJOldestVersionedForm = 100;

void WriteDatexJStoredForm(base::TObjectWriter& out, const datexj::DatexJParams& params);
// Reads one block in any of the forms above. Errors go to the reader's status.
datexj::DatexJParams ReadDatexJStoredForm(base::TObjectReader& in);

}  // namespace safety
