#include "store/a.h"

#include "ledger/bookings/entry.h"
