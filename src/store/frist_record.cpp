#include "store/frist_record.h"

#include <array>

#include "store/table_schemas.h"

namespace store {

TFristRecord::TFristRecord() {
  SetMembersBlank();
}

const std::vector<TFieldDef>& TFristRecord::Fields() {
  return TableFields(TTableId::kFrist);
}

TMemberRef TFristRecord::Member(int number) {
  static const std::array<TMemberSpec<TFristRecord>, 4> kMembers = {
      LongMember(&TFristRecord::INDEX),
      DateMember(&TFristRecord::DATUM),
      TextMember(&TFristRecord::MEMOTEXT),
      LongMember(&TFristRecord::BUCHINDEX),
  };
  if (number < 1 || number > static_cast<int>(kMembers.size())) return {};
  const auto index = static_cast<std::size_t>(number - 1);
  // The field table is fixed for the run; looking it up once keeps a record read (one
  // Member call per field) cheap.
  static const std::vector<TFieldDef>& kFields = Fields();
  return kMembers[index].Resolve(*this, kFields[index].length);
}

}  // namespace store
