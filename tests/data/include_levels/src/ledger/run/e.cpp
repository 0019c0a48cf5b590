#include "ledger/bookings/entry.h"
#include "ledger/accounts/store.h"
