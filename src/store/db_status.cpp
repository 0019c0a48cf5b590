/*
 * Turns status codes into message text and holds one process-wide last table status.
 */
#include "store/db_status.h"

#include <cstdio>

namespace store {

namespace {
TDbStatus g_lastTableStatus = kDbOk;
}  // namespace

std::string DbErrorText(int code) {
  switch (code) {
    case 132:
      return "Exceeds limits specified in WIN.INI";
    case 134:
      return "Can't share Paradox net file -- is SHARE.EXE loaded?";
    case 135:
      return "Can't run Engine in Windows real mode";
    default: {
      // Fits any 32-bit int: at most 9 + 11 characters and the terminator.
      char text[32];
      std::snprintf(text, sizeof text, "DB-Error %3d", code);
      return text;
    }
  }
}

TDbStatus LastTableStatus() {
  return g_lastTableStatus;
}
// Overwrites unconditionally, so a later success replaces an earlier error.
void SetLastTableStatus(TDbStatus status) {
  g_lastTableStatus = status;
}

}  // namespace store
