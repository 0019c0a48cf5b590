#include <string>

#include "ledger/run/pending_failure_p.h"
#include "store/runtime_error.h"

namespace ledger {

void BookingFailure(int code, std::string_view what, std::int32_t number) {
  store::RuntimeError(code, "BUCH: " + std::string(what) + " " + std::to_string(number) + " (" +
                                store::DbErrorText(store::LastTableStatus()) + ")");
}

void IndexFailure(std::string_view table, std::string_view index, store::TDbStatus status) {
  store::SetLastTableStatus(status);
  store::RuntimeError(store::kRuntimeTableUnusable, std::string(table) + ": Index " +
                                                        std::string(index) + " nicht verfügbar (" +
                                                        store::DbErrorText(status) + ")");
}

}  // namespace ledger
