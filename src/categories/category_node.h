#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/streamable.h"

namespace categories {

// One line of the category tree list (stream type 1502, 92 bytes behind its type
// number: Name 65, Lines 20, Index 4, Sons 1, Depth 1, Expanded 1; docs/formats/tree_dat.md).
class CategoryNode : public base::TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 1502;
  static constexpr std::size_t kNameCapacity = 64;
  static constexpr int kMaxDepth = 20;
  static constexpr std::size_t kRecordSize = 92;

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  void Read(base::TObjectReader& in) override;
  void Write(base::TObjectWriter& out) const override;

  // Entry d of the file's Lines (d = 1 ... 20): a later sibling follows below this line
  // at depth d (of the node itself for d = Depth, of its ancestor at depth d otherwise).
  bool Line(int depth) const { return depth >= 1 && depth <= kMaxDepth && Lines[depth - 1] != 0; }
  void SetLine(int depth, bool on) {
    if (depth >= 1 && depth <= kMaxDepth) Lines[depth - 1] = on ? 1 : 0;
  }

  std::string Name;
  std::array<std::uint8_t, kMaxDepth> Lines{};  // Lines[d - 1] is entry d
  std::int32_t Index = 0;
  std::uint8_t Sons = 0;   // NUMSONS when made; after Expand the number of sons listed
  std::uint8_t Depth = 1;  // 1 for the root
  bool Expanded = false;
};

}  // namespace categories
