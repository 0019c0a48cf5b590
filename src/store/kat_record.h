#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date.h"
#include "store/db_record.h"

namespace store {

// One category of the category tree (KAT). The members are named after the fields, in field order;
// a new object holds the blank reading of every field (the empty long, the empty
// double, -32768, 0, 1 January of year 1, empty texts). Texts hold at most their
// field's length in characters.
class TKatRecord : public TDbRecord {
public:
  // Field numbers.
  enum Field : int {
    kIndex = 1,
    kFatherindex = 2,
    kNumsons = 3,
    kAlphaindex = 4,
    kName = 5,
    kPrivat = 6,
    kSteuerrelevant = 7,
    kBudgetart = 8,
    kSteuersatz = 9,
    kZahlungseitra = 10,
    kBudget = 11,
  };

  TKatRecord();
  static const std::vector<TFieldDef>& Fields();
  bool HasMembers() const override { return true; }

  std::int32_t INDEX;
  std::int32_t FATHERINDEX;
  std::uint8_t NUMSONS;
  std::string ALPHAINDEX;
  std::string NAME;
  std::uint8_t PRIVAT;
  std::uint8_t STEUERRELEVANT;
  std::uint8_t BUDGETART;
  double STEUERSATZ;
  double ZAHLUNGSEITRA;
  double BUDGET;

protected:
  TMemberRef Member(int number) override;
  const std::vector<TFieldDef>* ClassFields() const override { return &Fields(); }
};

}  // namespace store
