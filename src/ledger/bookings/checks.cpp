#include "ledger/bookings/checks.h"

#include <cmath>

#include "base/empty_values.h"
#include "ledger/bookings/form.h"

namespace ledger {

bool IsReceivingSide(const store::TBuchRecord& booking) {
  return booking.AmountKind() == store::AmountType::kTransfer && booking.EMPFNAME.empty();
}

bool SplitSumMatches(const std::vector<SplitEntry>& splits, int partsEntered, double amount) {
  const std::size_t counted = partsEntered > 0
                                  ? std::min(splits.size(), static_cast<std::size_t>(partsEntered))
                                  : splits.size();
  double sum = 0.0;
  for (std::size_t i = 0; i < counted; ++i) sum += std::fabs(splits[i].Amount);
  return std::fabs(sum - std::fabs(amount)) <= kSplitSumTolerance;
}

std::optional<BookingProblem> ValidateBookingEntry(const BookingEntry& entry) {
  const bool transfer = entry.Type == AmountType::kTransfer;
  if (entry.Mode == BookingMode::kChange && entry.Edited && IsReceivingSide(*entry.Edited)) {
    return BookingProblem{kReceivingSideText, kWrongInputCaption};
  }
  if (transfer && !entry.To.Given()) {
    return BookingProblem{kTransferNeedsRecipientText, kWrongInputCaption};
  }
  if (!(entry.Amount >= 0.0 && entry.Amount <= kMaxBookingAmount)) {
    return BookingProblem{"Positiver Wert kleiner als 1.000.000,00 erwartet!", "Fehler"};
  }
  if (base::IsEmpty(entry.Date)) {
    return BookingProblem{"An dieser Stelle muß etwas eingegeben werden!", "Fehlende Eingabe"};
  }
  if (entry.Period > 12) return BookingProblem{"Wert kleiner oder gleich 12 erwartet!", "Fehler"};
  if (entry.Period < 0) return BookingProblem{"Negative Zahlangabe unzulässig", "Fehler"};
  if (!transfer && entry.Splits.empty()) {
    return BookingProblem{kNoCategoryText, kWrongInputCaption};
  }
  if (!transfer && entry.Splits.size() > 1 && !SplitSumMatches(entry.Splits, 0, entry.Amount)) {
    return BookingProblem{kSplitSumText, kSplitSumCaption};
  }
  if (PaymentNeedsRecipient(entry.Action) && !entry.To.Given()) {
    return BookingProblem{kPaymentNeedsRecipientText, kWrongInputCaption};
  }
  return std::nullopt;
}

}  // namespace ledger
