// ANL.DAT: the investment list, a generic collection (50) of Investment (3017).

#include "base/collection.h"
#include "calculators/investment.h"
#include "tools/cli_kind_calculator_layouts.h"

namespace tools {
namespace {

const CliKindRegistration kAnlDat(
    MakeLayoutKind(calculators::kInvestmentFileName,
                   {
                       {base::TCollection::kTypeNumber, {CollectionBody()}},
                       {calculators::Investment::kTypeNumber, InvestmentLayout()},
                   }));

}  // namespace
}  // namespace tools
