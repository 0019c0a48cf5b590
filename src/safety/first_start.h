#pragma once

// The first start of a new installation: the delivered user file holds the first-start
// credentials, and before the user picks his own name and password the login clears
// what an earlier installation may have left in the data directory: the index and
// family files of the four tables ADR, BUCH, KAT and FRIST (.X*, .Y*, .PX, .FAM) and
// the saved category tree Tree.Dat. The tables themselves (.DB) stay.

namespace safety {

// Deletes those files in the data directory; answers how many were deleted.
int DeleteFirstStartFiles();

}  // namespace safety
