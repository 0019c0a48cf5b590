#include "store/kat_record.h"

#include <array>

#include "store/table_schemas.h"

namespace store {

TKatRecord::TKatRecord() {
  SetMembersBlank();
}

const std::vector<TFieldDef>& TKatRecord::Fields() {
  return TableFields(TTableId::kKat);
}

TMemberRef TKatRecord::Member(int number) {
  static const std::array<TMemberSpec<TKatRecord>, 11> kMembers = {
      LongMember(&TKatRecord::INDEX),          LongMember(&TKatRecord::FATHERINDEX),
      ByteMember(&TKatRecord::NUMSONS),        TextMember(&TKatRecord::ALPHAINDEX),
      TextMember(&TKatRecord::NAME),           FlagMember(&TKatRecord::PRIVAT),
      FlagMember(&TKatRecord::STEUERRELEVANT), FlagMember(&TKatRecord::BUDGETART),
      DoubleMember(&TKatRecord::STEUERSATZ),   DoubleMember(&TKatRecord::ZAHLUNGSEITRA),
      DoubleMember(&TKatRecord::BUDGET),
  };
  if (number < 1 || number > static_cast<int>(kMembers.size())) return {};
  const auto index = static_cast<std::size_t>(number - 1);
  // The field table is fixed for the run; looking it up once keeps a record read (one
  // Member call per field) cheap.
  static const std::vector<TFieldDef>& kFields = Fields();
  return kMembers[index].Resolve(*this, kFields[index].length);
}

}  // namespace store
