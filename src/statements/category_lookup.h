#pragma once

// The categories of KAT as the import looks them up: by key (ALPHAINDEX) exactly, else by
// name whatever the case (the booking dialog's typed form, ledger/booking_category.h), and
// by INDEX. Read once through a plain cursor: an import asks for a category per line, and
// acquiring the KAT table object for each would rebuild its sons index every time (and
// write the table file, even for a dry run).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ledger/bookings/entry.h"

namespace store {
class TDbTable;
}

namespace statements {

class TCategoryLookup {
public:
  // False when KAT cannot be read.
  bool Load(store::TDbTable& kat);

  std::optional<ledger::CategoryRef> Find(std::string_view typed) const;
  std::optional<ledger::CategoryRef> ByIndex(std::int32_t index) const;

private:
  std::map<std::string, ledger::CategoryRef> m_byKey;
  std::map<std::string, ledger::CategoryRef> m_byName;  // small ASCII letters; the first of a name
  std::map<std::int32_t, ledger::CategoryRef> m_byIndex;
};

}  // namespace statements
