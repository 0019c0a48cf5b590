// KSAKDATA.DAT: the investment offers, by institution (3033) and by rate (3034), each a
// collection of InvestmentOffer (3032).

#include "calculators/investment.h"
#include "tools/cli_kind_calculator_layouts.h"

namespace tools {
namespace {

const CliKindRegistration kKsakData(
    MakeConditionsKind(calculators::kInvestmentConditionsFileName,
                       {
                           {calculators::InvestmentOffersByName::kTypeNumber, OfferCollection()},
                           {calculators::InvestmentOffersByRate::kTypeNumber, OfferCollection()},
                           {calculators::InvestmentOffer::kTypeNumber, InvestmentLayout()},
                       }));

}  // namespace
}  // namespace tools
