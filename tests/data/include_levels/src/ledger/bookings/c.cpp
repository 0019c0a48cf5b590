#include "ledger/run/pending_run.h"
