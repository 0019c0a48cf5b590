#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date.h"
#include "store/db_record.h"

namespace store {

// One recipient (ADR). The members are named after the fields, in field order;
// a new object holds the blank reading of every field (the empty long, the empty
// double, -32768, 0, 1 January of year 1, empty texts). Texts hold at most their
// field's length in characters.
class TAdrRecord : public TDbRecord {
public:
  // Field numbers.
  enum Field : int {
    kIdx = 1,
    kBezeichner = 2,
    kBankname = 3,
    kBlz = 4,
    kKontonr = 5,
    kName = 6,
    kStrasse = 7,
    kOrt = 8,
    kTelefon = 9,
    kInfo = 10,
  };

  TAdrRecord();
  static const std::vector<TFieldDef>& Fields();
  bool HasMembers() const override { return true; }

  std::int32_t IDX;
  std::string BEZEICHNER;
  std::string BANKNAME;
  double BLZ;
  double KONTONR;
  std::string NAME;
  std::string STRASSE;
  std::string ORT;
  std::string TELEFON;
  std::string INFO;

protected:
  TMemberRef Member(int number) override;
  const std::vector<TFieldDef>* ClassFields() const override { return &Fields(); }
};

}  // namespace store
