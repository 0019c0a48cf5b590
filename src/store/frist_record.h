#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date.h"
#include "store/db_record.h"

namespace store {

// One deadline attached to a booking (FRIST). The members are named after the fields, in field
// order; a new object holds the blank reading of every field (the empty long, the empty double,
// -32768, 0, 1 January of year 1, empty texts). Texts hold at most their field's length in
// characters.
class TFristRecord : public TDbRecord {
public:
  // Field numbers.
  enum Field : int {
    kIndex = 1,
    kDatum = 2,
    kMemotext = 3,
    kBuchindex = 4,
  };

  TFristRecord();
  static const std::vector<TFieldDef>& Fields();
  bool HasMembers() const override { return true; }

  std::int32_t INDEX;
  base::TDate DATUM;
  std::string MEMOTEXT;
  std::int32_t BUCHINDEX;

protected:
  TMemberRef Member(int number) override;
  const std::vector<TFieldDef>* ClassFields() const override { return &Fields(); }
};

}  // namespace store
