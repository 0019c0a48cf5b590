#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date.h"
#include "store/db_record.h"

namespace store {

// One entry of the bank directory (BLZ). The members are named after the fields, in field order;
// a new object holds the blank reading of every field (the empty long, the empty
// double, -32768, 0, 1 January of year 1, empty texts). Texts hold at most their
// field's length in characters.
class TBlzRecord : public TDbRecord {
public:
  // Field numbers.
  enum Field : int {
    kIndex = 1,
    kBlz1 = 2,
    kName1 = 3,
    kBlz2 = 4,
    kName2 = 5,
  };

  TBlzRecord();
  static const std::vector<TFieldDef>& Fields();
  bool HasMembers() const override { return true; }

  std::int32_t INDEX;
  std::string BLZ1;
  std::string NAME1;
  std::string BLZ2;
  std::string NAME2;

protected:
  TMemberRef Member(int number) override;
  const std::vector<TFieldDef>* ClassFields() const override { return &Fields(); }
};

}  // namespace store
