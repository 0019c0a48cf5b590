#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date.h"
#include "store/db_record.h"

namespace store {

// One booking, or one part of a split booking, of BUCH. The members are named after the fields, in
// field order; a new object holds the blank reading of every field (the empty long, the empty
// double, -32768, 0, 1 January of year 1, empty texts). Texts hold at most their
// field's length in characters.
class TBuchRecord : public TDbRecord {
public:
  // Field numbers.
  enum Field : int {
    kIndex = 1,
    kKatname = 2,
    kEmpfname = 3,
    kKonto = 4,
    kDatum = 5,
    kKategorie = 6,
    kKatrecid = 7,
    kEmpfaenger = 8,
    kBetrag = 9,
    kBetragtype = 10,
    kSollhaben = 11,
    kPeriode = 12,
    kEnde = 13,
    kAktion = 14,
    kBuchtype = 15,
    kEmpftype = 16,
    kFatherindex = 17,
    kAusgefuehrt = 18,
    kSteuer = 19,
    kTermin = 20,
    kBuchtext = 21,
    kGegenueber = 22,
  };

  TBuchRecord();
  static const std::vector<TFieldDef>& Fields();
  bool HasMembers() const override { return true; }

  std::int32_t INDEX;
  std::string KATNAME;
  std::string EMPFNAME;
  std::int32_t KONTO;
  base::TDate DATUM;
  std::string KATEGORIE;
  std::int32_t KATRECID;
  std::int32_t EMPFAENGER;
  double BETRAG;
  std::uint8_t BETRAGTYPE;
  double SOLLHABEN;
  std::int16_t PERIODE;
  base::TDate ENDE;
  std::uint8_t AKTION;
  std::uint8_t BUCHTYPE;
  std::uint8_t EMPFTYPE;
  std::int32_t FATHERINDEX;
  std::uint8_t AUSGEFUEHRT;
  std::uint8_t STEUER;
  std::uint8_t TERMIN;
  std::string BUCHTEXT;
  std::int32_t GEGENUEBER;

protected:
  TMemberRef Member(int number) override;
  const std::vector<TFieldDef>* ClassFields() const override { return &Fields(); }
};

}  // namespace store
