// Allowed: the accounts use the bookings.
#include "ledger/bookings/entry.h"
