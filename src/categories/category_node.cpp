#include "categories/category_node.h"

#include "base/object_stream.h"

namespace categories {

void CategoryNode::Read(base::TObjectReader& in) {
  Name = in.ReadText(kNameCapacity);
  for (std::uint8_t& line : Lines) line = in.ReadU8();
  Index = in.ReadI32();
  Sons = in.ReadU8();
  Depth = in.ReadU8();
  Expanded = in.ReadBool();
  // The drawing indents by Depth and looks up Lines by it: a depth outside the table
  // would draw outside the line and read past it.
  if (in.Ok() && (Depth < 1 || Depth > kMaxDepth)) in.SetError(base::StreamStatus::kBadData);
}

void CategoryNode::Write(base::TObjectWriter& out) const {
  out.WriteText(Name, kNameCapacity);
  for (std::uint8_t line : Lines) out.WriteU8(line);
  out.WriteI32(Index);
  out.WriteU8(Sons);
  out.WriteU8(Depth);
  out.WriteBool(Expanded);
}

}  // namespace categories
