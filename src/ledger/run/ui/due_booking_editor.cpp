#include "ledger/run/ui/due_booking_editor.h"

#include <utility>

#include "ledger/run/pending_lists.h"

namespace ledger::ui {

void InstallDueBookingEditor(BookingContextSource source) {
  SetDueBookingEditor(
      [source = std::move(source)](platform::WindowHandle owner, std::int32_t index, std::int32_t) {
        return EditStoredBookingOver(source, owner, index);
      });
}

}  // namespace ledger::ui
