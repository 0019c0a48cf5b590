// SACH.DAT: the asset register, an asset collection (7098) of Asset (7097).

#include "calculators/asset.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

using calculators::Asset;

const CliKindRegistration kSachDat(
    MakeLayoutKind(calculators::AssetCollection::kFileName,
                   {
                       {calculators::AssetCollection::kTypeNumber, {CollectionBody()}},
                       {Asset::kTypeNumber,
                        {I32("Key"), Text("Name", Asset::kNameCapacity), Date("PurchaseDate"),
                         Date("ValueDate"), Double("PurchasePrice"), Double("CurrentValue"),
                         Double("Growth"), Text("Notes", Asset::kNotesCapacity)}},
                   }));

}  // namespace
}  // namespace tools
