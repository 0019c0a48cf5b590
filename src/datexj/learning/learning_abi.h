#pragma once

// The calling convention between the program and the learning library "Lernen.DLL" (a
// shared object; entry n is the exported C function kassiopa_ordinal_<n>). Plain C types,
// so a library built apart still fits. Texts are length-prefixed (256 bytes, UTF-8).
//
//   1  void (KassiopaLearningHost* host, const std::uint8_t* record, int* status,
//            int* connection)      prepares learning or replaying: the 1340-byte transfer
//                                  record (transfer_record.h); *status 0 when taken, 1 when
//                                  the record is unreadable; *connection the program's
//                                  flag "a connection is open" (0: every step fails)
//   2  int  ()                     starts recording dialogue 1 "Bankzugang"
//   3  int  ()                     starts recording dialogue 2 "Kontozugang"
//   4  void (const std::uint8_t* keys)  the keys about to go out while recording
//   5  int  ()                     starts recording dialogue 3 "Überweisung"
//   6  int  ()                     ends the dialogue being recorded and stores it in
//                                  "BB.DAT" of host->directory; 0 when that failed (a
//                                  damaged BB.DAT is never overwritten: ask the user, and
//                                  replace it by an empty list first)
//   7  void (std::uint8_t* out)    the last message (empty after success)
//   8  int  ()                     replays the procedure of the record's bank: 1 when the
//                                  transfer was carried out
//   9  int  ()                     version of this convention (1)
//
// The library calls back through the host for the line and the TAN list; the host's
// TAN functions follow TransactionNumberSupply (transaction_number_supply.h).

#include <cstdint>

extern "C" {

struct KassiopaLearningHost {
  void* context;
  const char* directory;  // the working directory, UTF-8
  void (*sendKeys)(void* context, const char* bytes, int count);
  // Row 1-24 into out (256 bytes, length-prefixed UTF-8).
  void (*readRow)(void* context, int row, std::uint8_t* out);
  int (*waitForAnswer)(void* context, int timeoutMs);
  int (*online)(void* context);
  int (*tanCount)(void* context, double bankCode, double accountNo);
  // The next TAN into out (7 bytes: six digits and NUL); 0 when none is left.
  int (*tanTake)(void* context, double bankCode, double accountNo, char* out);
  int (*tanSpent)(void* context, double bankCode, double accountNo, const char* tan);
  void (*tanGiveBack)(void* context, double bankCode, double accountNo, const char* tan);
  int (*tanHolds)(void* context, double bankCode, double accountNo, const char* text);
};

}  // extern "C"

namespace datexj {
inline constexpr int kLearningAbiVersion = 1;
}  // namespace datexj
