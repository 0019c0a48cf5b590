// TRANS.DAT: the agenda, a sorted collection (7078) of TransItem events (7077).

#include "store/trans_coll.h"
#include "store/trans_item.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

const CliKindRegistration kTransDat(
    MakeLayoutKind(store::TransColl::kFileName,
                   {
                       {store::TransColl::kTypeNumber, {CollectionBody(), U8("Duplicates")}},
                       {store::TransItem::kTypeNumber, {Date("Date"), U8("Kind"), I32("Ref")}},
                   }));

}  // namespace
}  // namespace tools
