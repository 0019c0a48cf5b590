#include "ledger/run/round_cents.h"

#include <cfenv>
#include <cmath>

namespace ledger {

double RoundCents(double amount) {
  // std::nearbyint rounds in the current mode; the program never leaves the default
  // (to nearest, ties to even), but a library that changed it must not move pfennig.
  const int mode = std::fegetround();
  if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  const double cents = std::nearbyint(amount * 100.0);
  if (mode != FE_TONEAREST) std::fesetround(mode);
  const double rounded = cents / 100.0;
  return rounded == 0.0 ? 0.0 : rounded;
}

}  // namespace ledger
