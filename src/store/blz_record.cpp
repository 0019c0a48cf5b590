#include "store/blz_record.h"

#include <array>

#include "store/table_schemas.h"

namespace store {

TBlzRecord::TBlzRecord() {
  SetMembersBlank();
}

const std::vector<TFieldDef>& TBlzRecord::Fields() {
  return TableFields(TTableId::kBlz);
}

TMemberRef TBlzRecord::Member(int number) {
  static const std::array<TMemberSpec<TBlzRecord>, 5> kMembers = {
      LongMember(&TBlzRecord::INDEX), TextMember(&TBlzRecord::BLZ1),
      TextMember(&TBlzRecord::NAME1), TextMember(&TBlzRecord::BLZ2),
      TextMember(&TBlzRecord::NAME2),
  };
  if (number < 1 || number > static_cast<int>(kMembers.size())) return {};
  const auto index = static_cast<std::size_t>(number - 1);
  // The field table is fixed for the run; looking it up once keeps a record read (one
  // Member call per field) cheap.
  static const std::vector<TFieldDef>& kFields = Fields();
  return kMembers[index].Resolve(*this, kFields[index].length);
}

}  // namespace store
