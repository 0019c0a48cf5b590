#include "store/trans_item.h"

#include "base/object_stream.h"

namespace store {

void TransItem::Read(base::TObjectReader& in) {
  Date = in.ReadDate();
  const std::uint8_t kind = in.ReadU8();
  if (kind > static_cast<std::uint8_t>(TransKind::FeesDue)) {
    in.SetError(base::StreamStatus::kBadData);
  }
  Kind = static_cast<TransKind>(kind);
  Ref = in.ReadI32();
}

void TransItem::Write(base::TObjectWriter& out) const {
  out.WriteDate(Date);
  out.WriteU8(static_cast<std::uint8_t>(Kind));
  out.WriteI32(Ref);
}

std::strong_ordering CompareTransItems(const TransItem& a, const TransItem& b) {
  if (const auto c = a.Date <=> b.Date; c != 0) return c;
  if (const auto c = a.Kind <=> b.Kind; c != 0) return c;
  return a.Ref <=> b.Ref;
}

}  // namespace store
