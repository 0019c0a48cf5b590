// KSKKDATA.DAT: the credit offers, by lender (3030) and by effective rate (3031), each a
// collection of CreditOffer (3029).

#include "calculators/credit.h"
#include "tools/cli_kind_calculator_layouts.h"

namespace tools {
namespace {

const CliKindRegistration kKskkData(
    MakeConditionsKind(calculators::kCreditConditionsFileName,
                       {
                           {calculators::CreditOffersByLender::kTypeNumber, OfferCollection()},
                           {calculators::CreditOffersByRate::kTypeNumber, OfferCollection()},
                           {calculators::CreditOffer::kTypeNumber, CreditLayout()},
                       }));

}  // namespace
}  // namespace tools
