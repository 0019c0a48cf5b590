/*
 * Binds the fields of a BUCH record to the members of TBuchRecord, so that generic record code can
 * reach them by number. Field definitions come from the shared table schema, while the table in
 * Member supplies the member and its kind.
 */
#include "store/buch_record.h"

#include <array>

#include "store/table_schemas.h"

namespace store {

TBuchRecord::TBuchRecord() {
  SetMembersBlank();
}

const std::vector<TFieldDef>& TBuchRecord::Fields() {
  return TableFields(TTableId::kBuch);
}

TMemberRef TBuchRecord::Member(int number) {
  // The position is the field number less one, so the entries must keep the order of the Field
  // enum and of the schema: number 5 gives index 4, DATUM.
  static const std::array<TMemberSpec<TBuchRecord>, 22> kMembers = {
      LongMember(&TBuchRecord::INDEX),       TextMember(&TBuchRecord::KATNAME),
      TextMember(&TBuchRecord::EMPFNAME),    LongMember(&TBuchRecord::KONTO),
      DateMember(&TBuchRecord::DATUM),       TextMember(&TBuchRecord::KATEGORIE),
      LongMember(&TBuchRecord::KATRECID),    LongMember(&TBuchRecord::EMPFAENGER),
      DoubleMember(&TBuchRecord::BETRAG),    ByteMember(&TBuchRecord::BETRAGTYPE),
      DoubleMember(&TBuchRecord::SOLLHABEN), SmallMember(&TBuchRecord::PERIODE),
      DateMember(&TBuchRecord::ENDE),        ByteMember(&TBuchRecord::AKTION),
      ByteMember(&TBuchRecord::BUCHTYPE),    ByteMember(&TBuchRecord::EMPFTYPE),
      LongMember(&TBuchRecord::FATHERINDEX), FlagMember(&TBuchRecord::AUSGEFUEHRT),
      FlagMember(&TBuchRecord::STEUER),      FlagMember(&TBuchRecord::TERMIN),
      TextMember(&TBuchRecord::BUCHTEXT),    LongMember(&TBuchRecord::GEGENUEBER),
  };
  // Numbers start at 1; 0 or 23 gives an empty reference.
  if (number < 1 || number > static_cast<int>(kMembers.size())) return {};
  const auto index = static_cast<std::size_t>(number - 1);
  // The field table is fixed for the run; looking it up once keeps a record read (one
  // Member call per field) cheap.
  static const std::vector<TFieldDef>& kFields = Fields();
  return kMembers[index].Resolve(*this, kFields[index].length);
}

}  // namespace store
