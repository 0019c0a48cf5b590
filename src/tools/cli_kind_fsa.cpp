// FSA.DAT: the tax exemption orders, a generic collection (50) of ExemptionOrder (3088).

#include "base/collection.h"
#include "calculators/exemption_order.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

using calculators::ExemptionOrder;

const CliKindRegistration kFsaDat(
    MakeLayoutKind(calculators::ExemptionOrderList::kFileName,
                   {
                       {base::TCollection::kTypeNumber, {CollectionBody()}},
                       {ExemptionOrder::kTypeNumber,
                        {Text("BankName", ExemptionOrder::kBankNameCapacity), Double("BankCode"),
                         Double("Interest"), Double("Exempted")}},
                   }));

}  // namespace
}  // namespace tools
