// Tree.Dat: the category tree list (1501), a collection of CategoryNode lines (1502)
// followed by the 16-bit Selected.

#include "categories/category_node.h"
#include "categories/category_node_list.h"
#include "categories/tree_file.h"
#include "tools/stream_layout.h"

namespace tools {
namespace {

using categories::CategoryNode;
using categories::CategoryNodeList;

const CliKindRegistration kTreeDat(MakeLayoutKind(
    categories::kTreeFileName,
    {
        {CategoryNodeList::kTypeNumber, {CollectionBody(), I16("Selected")}},
        {CategoryNode::kTypeNumber,
         {Text("Name", CategoryNode::kNameCapacity), Bytes("Lines", CategoryNode::kMaxDepth),
          I32("Index"), U8("Sons"), U8("Depth"), Bool("Expanded")}},
    }));

}  // namespace
}  // namespace tools
