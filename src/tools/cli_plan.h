#pragma once

#include "tools/cli_command.h"

namespace tools {

// plan: the agenda rebuilt from the data and saved to TRANS.DAT (one data-set step).
//
// The agenda alone records how far the runs have come: a standing order's next
// repetition and an interest or fee date not yet posted are known only from their
// events. Planning them from the booking's DATUM or from today would post repetitions
// twice or skip a period, so an event of a booking or account that still exists is kept
// as it is; what is missing is planned as the dialogs plan it (TransColl::PlanItem), and
// events of bookings and accounts that are gone, executed or no longer recurring are
// dropped.
extern const CliCommand kPlanCommand;

}  // namespace tools
