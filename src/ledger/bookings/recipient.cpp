#include "ledger/bookings/recipient.h"

#include <string>

#include "ledger/bookings/lookup_p.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/db_cursor.h"
#include "store/db_table.h"
#include "store/runtime_error.h"

namespace ledger {

std::int32_t StoreNewRecipient(store::TDbTable& adr, store::TAdrRecord& address) {
  store::TAcquired acquired(adr);
  const std::int32_t index = adr.AppendWithNewKey(address);
  if (index == 0) {
    store::RuntimeError(store::kRuntimeBookingUnwritable,
                        adr.Name() + ": Empfänger " + address.BEZEICHNER + " nicht speicherbar (" +
                            store::DbErrorText(adr.Status()) + ")");
  }
  address.IDX = index;
  return index;
}

Recipient ResolveTypedRecipient(store::TDbTable& adr, const store::AccountCollection* accounts,
                                AmountType type, std::string_view typed, std::int32_t ownAccount) {
  Recipient to;
  typed = detail::Trimmed(typed);
  if (typed.empty() || typed == "< unbenannt >") return to;
  if (type == AmountType::kTransfer) {
    to.Kind = kRecipientAccount;
    for (int i = 0; accounts != nullptr && i < accounts->Count(); ++i) {
      const store::Account* account = accounts->At(i);
      if (account == nullptr || account->IsDeleted() || account->Number == ownAccount) continue;
      if (detail::SameIgnoringCase(account->Name, typed)) {
        to.Id = account->Number;
        to.Name = account->Name;
        break;
      }
    }
    return to;
  }
  to.Kind = kRecipientAddress;
  to.Name = std::string(typed);
  store::TAcquired acquired(adr);
  store::TAdrRecord row;
  store::TDbCursor* cursor = adr.Cursor();
  for (store::TDbStatus status = cursor->GotoBegin(); status == store::kDbOk;) {
    status = cursor->Next();
    if (status != store::kDbOk || cursor->Read(row) != store::kDbOk) break;
    if (detail::SameIgnoringCase(row.BEZEICHNER, typed)) {
      to.Id = row.IDX;
      to.Name = row.BEZEICHNER;
      return to;
    }
  }
  store::TAdrRecord address;
  address.BEZEICHNER = to.Name;
  address.NAME = to.Name;
  to.NewAddress = address;
  return to;
}

}  // namespace ledger
