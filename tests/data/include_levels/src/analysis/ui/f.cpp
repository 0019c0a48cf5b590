#include "categories/ui/x.h"
#include "ledger/window/ui/y.h"
