/*
 * Moves loans between memory and the object stream, formats them as list lines and registers the
 * stream types. Read and Write work through the fields in one fixed order without tags, so a
 * change to one needs the same change in the other.
 */
#include "calculators/credit.h"

#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "calculators/list_line.h"

namespace calculators {

void Credit::Read(base::TObjectReader& in) {
  TotalNeed = in.ReadDouble();
  OwnShare = in.ReadDouble();
  Lender = in.ReadText(kLenderCapacity);
  LoanAmount = in.ReadDouble();
  ValueDate = in.ReadDate();
  Payout = in.ReadDouble();
  PayoutRate = in.ReadDouble();
  Disagio = in.ReadDouble();
  NominalRate = in.ReadDouble();
  Months = in.ReadDouble();
  MonthlyRate = in.ReadDouble();
  EffectiveRate = in.ReadDouble();
}

void Credit::Write(base::TObjectWriter& out) const {
  out.WriteDouble(TotalNeed);
  out.WriteDouble(OwnShare);
  out.WriteText(Lender, kLenderCapacity);
  out.WriteDouble(LoanAmount);
  out.WriteDate(ValueDate);
  out.WriteDouble(Payout);
  out.WriteDouble(PayoutRate);
  out.WriteDouble(Disagio);
  out.WriteDouble(NominalRate);
  out.WriteDouble(Months);
  out.WriteDouble(MonthlyRate);
  out.WriteDouble(EffectiveRate);
}

void Credit::AssignData(const Credit& other) {
  // The cast picks Credit's own assignment, which copies the data fields only; a CreditOffer keeps
  // its type and so its type number 3029.
  static_cast<Credit&>(*this) = other;
}

std::string CreditLine(const Credit& credit) {
  return AlignedNumber(credit.LoanAmount, 2, 28) + "      " + credit.Lender;
}

std::string CreditOfferLine(const Credit& offer) {
  return AlignedNumber(offer.EffectiveRate, 2, 16) + " " + AlignedNumber(offer.Months, 0, 26) +
         "    " + offer.Lender;
}

// Both offer collections are registered along with the item classes, because each has a type
// number of its own.
void RegisterCreditTypes(base::TStreamRegistry& registry) {
  registry.Register<Credit>();
  registry.Register<CreditOffer>();
  registry.Register<CreditOffersByLender>();
  registry.Register<CreditOffersByRate>();
}

}  // namespace calculators
