#pragma once

namespace ledger {

// Rounds a DM amount to whole pfennig: round(x × 100) / 100, where an exact half of the
// scaled value goes to the even neighbour (0.005 → 0.00, 0.015 → 0.02, 0.025 → 0.02).
// The scaling is done in double arithmetic as the postings always did, so a value like
// 1.005 (stored as 1.00499…) rounds down. The result is never −0.0: an amount that rounds
// to nothing is plain 0.00, whatever its sign was.
//
// Every automatic posting and every accrued stretch goes through this one function.
double RoundCents(double amount);

}  // namespace ledger
