// KRE.DAT: the credit list, a generic collection (50) of Credit (3001).

#include "base/collection.h"
#include "calculators/credit.h"
#include "tools/cli_kind_calculator_layouts.h"

namespace tools {
namespace {

const CliKindRegistration kKreDat(MakeLayoutKind(
    calculators::kCreditFileName, {
                                      {base::TCollection::kTypeNumber, {CollectionBody()}},
                                      {calculators::Credit::kTypeNumber, CreditLayout()},
                                  }));

}  // namespace
}  // namespace tools
