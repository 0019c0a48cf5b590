/*
 * Moves investments between memory and the object stream, formats them as list lines and registers
 * their stream types. Offers inherit Read and Write, so both kinds share one byte layout and
 * differ in their type number.
 */
#include "calculators/investment.h"

#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "calculators/list_line.h"

namespace calculators {

// The order must match Write, as the fields carry no tags: the name takes 256 bytes and the four
// doubles 32, together 288.
void Investment::Read(base::TObjectReader& in) {
  Name = in.ReadText(kNameCapacity);
  Amount = in.ReadDouble();
  Rate = in.ReadDouble();
  Months = in.ReadDouble();
  FinalAmount = in.ReadDouble();
}

void Investment::Write(base::TObjectWriter& out) const {
  out.WriteText(Name, kNameCapacity);
  out.WriteDouble(Amount);
  out.WriteDouble(Rate);
  out.WriteDouble(Months);
  out.WriteDouble(FinalAmount);
}

// Copies data alone: an Investment filled from an offer is still written as type 3017.
void Investment::AssignData(const Investment& other) {
  Name = other.Name;
  Amount = other.Amount;
  Rate = other.Rate;
  Months = other.Months;
  FinalAmount = other.FinalAmount;
}

std::string InvestmentLine(const Investment& investment) {
  // Not above 0 covers "not given" too: the empty marker is the most negative double.
  const std::string amount =
      investment.Amount > 0.0 ? AlignedNumber(investment.Amount, 2, 28) : std::string(29, ' ');
  return amount + "   " + investment.Name;
}

std::string InvestmentOfferLine(const Investment& offer) {
  return AlignedNumber(offer.Rate, 2, 16) + " " + AlignedNumber(offer.Months, 0, 26) + " " +
         AlignedNumber(offer.Amount, 2, 30) + "    " + offer.Name;
}

void RegisterInvestmentTypes(base::TStreamRegistry& registry) {
  registry.Register<Investment>();
  registry.Register<InvestmentOffer>();
  registry.Register<InvestmentOffersByName>();
  registry.Register<InvestmentOffersByRate>();
}

}  // namespace calculators
