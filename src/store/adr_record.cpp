#include "store/adr_record.h"

#include <array>

#include "store/table_schemas.h"

namespace store {

TAdrRecord::TAdrRecord() {
  SetMembersBlank();
}

const std::vector<TFieldDef>& TAdrRecord::Fields() {
  return TableFields(TTableId::kAdr);
}

TMemberRef TAdrRecord::Member(int number) {
  static const std::array<TMemberSpec<TAdrRecord>, 10> kMembers = {
      LongMember(&TAdrRecord::IDX),       TextMember(&TAdrRecord::BEZEICHNER),
      TextMember(&TAdrRecord::BANKNAME),  DoubleMember(&TAdrRecord::BLZ),
      DoubleMember(&TAdrRecord::KONTONR), TextMember(&TAdrRecord::NAME),
      TextMember(&TAdrRecord::STRASSE),   TextMember(&TAdrRecord::ORT),
      TextMember(&TAdrRecord::TELEFON),   TextMember(&TAdrRecord::INFO),
  };
  if (number < 1 || number > static_cast<int>(kMembers.size())) return {};
  const auto index = static_cast<std::size_t>(number - 1);
  // The field table is fixed for the run; looking it up once keeps a record read (one
  // Member call per field) cheap.
  static const std::vector<TFieldDef>& kFields = Fields();
  return kMembers[index].Resolve(*this, kFields[index].length);
}

}  // namespace store
