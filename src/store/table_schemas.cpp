#include "store/table_schemas.h"

#include "engine/status.h"
#include "store/db_engine.h"

namespace store {

namespace {

TFieldDef F(std::int16_t number, const char* name, std::uint8_t type, std::int16_t length = 0) {
  TFieldDef def;
  def.number = number;
  def.name = name;
  def.type = type;
  def.length = length;
  return def;
}

constexpr std::uint8_t A = kFieldAlpha;
constexpr std::uint8_t S = kFieldShort;
constexpr std::uint8_t N = kFieldNumber;
constexpr std::uint8_t D = kFieldDate;

}  // namespace

std::string_view TableName(TTableId table) {
  switch (table) {
    case TTableId::kBuch:
      return "BUCH";
    case TTableId::kKat:
      return "KAT";
    case TTableId::kAdr:
      return "ADR";
    case TTableId::kBlz:
      return "BLZ";
    case TTableId::kFrist:
      return "FRIST";
  }
  return "";
}

const std::vector<TFieldDef>& TableFields(TTableId table) {
  static const std::vector<TFieldDef> kBuch = {
      F(1, "INDEX", N),       F(2, "KATNAME", A, 64),  F(3, "EMPFNAME", A, 64),
      F(4, "KONTO", N),       F(5, "DATUM", D),        F(6, "KATEGORIE", A, 16),
      F(7, "KATRECID", N),    F(8, "EMPFAENGER", N),   F(9, "BETRAG", N),
      F(10, "BETRAGTYPE", S), F(11, "SOLLHABEN", N),   F(12, "PERIODE", S),
      F(13, "ENDE", D),       F(14, "AKTION", S),      F(15, "BUCHTYPE", S),
      F(16, "EMPFTYPE", S),   F(17, "FATHERINDEX", N), F(18, "AUSGEFUEHRT", S),
      F(19, "STEUER", S),     F(20, "TERMIN", S),      F(21, "BUCHTEXT", A, 255),
      F(22, "GEGENUEBER", N),
  };
  static const std::vector<TFieldDef> kKat = {
      F(1, "INDEX", N),          F(2, "FATHERINDEX", N), F(3, "NUMSONS", S),
      F(4, "ALPHAINDEX", A, 16), F(5, "NAME", A, 64),    F(6, "PRIVAT", S),
      F(7, "STEUERRELEVANT", S), F(8, "BUDGETART", S),   F(9, "STEUERSATZ", N),
      F(10, "ZAHLUNGSEITRA", N), F(11, "BUDGET", N),
  };
  static const std::vector<TFieldDef> kAdr = {
      F(1, "IDX", N),         F(2, "BEZEICHNER", A, 64), F(3, "BANKNAME", A, 64),
      F(4, "BLZ", N),         F(5, "KONTONR", N),        F(6, "NAME", A, 64),
      F(7, "STRASSE", A, 64), F(8, "ORT", A, 64),        F(9, "TELEFON", A, 64),
      F(10, "INFO", A, 64),
  };
  static const std::vector<TFieldDef> kBlz = {
      F(1, "INDEX", N),   F(2, "BLZ1", A, 8),   F(3, "NAME1", A, 27),
      F(4, "BLZ2", A, 8), F(5, "NAME2", A, 27),
  };
  static const std::vector<TFieldDef> kFrist = {
      F(1, "INDEX", N),
      F(2, "DATUM", D),
      F(3, "MEMOTEXT", A, 255),
      F(4, "BUCHINDEX", N),
  };
  switch (table) {
    case TTableId::kBuch:
      return kBuch;
    case TTableId::kKat:
      return kKat;
    case TTableId::kAdr:
      return kAdr;
    case TTableId::kBlz:
      return kBlz;
    case TTableId::kFrist:
      return kFrist;
  }
  return kFrist;
}

TDbStatus CreateTableWithSchema(TDbEngine& session, TTableId table) {
  const std::string name(TableName(table));
  TDbStatus status = session.CreateTable(name, TableFields(table));
  if (status != kDbOk) return status;
  status = session.AddKeys(name, {1}, kIndexPrimary);
  if (status != kDbOk) session.DeleteTable(name);
  return status;
}

TDbStatus CheckTableSchema(TDbEngine& session, TTableId table, std::string* detail) {
  const std::string name(TableName(table));
  const std::vector<TFieldDef> actual = session.FieldDefs(name);
  if (session.Status() != kDbOk) {
    if (detail != nullptr) *detail = session.LastErrorDetail();
    return session.Status();
  }
  const std::vector<TFieldDef>& expected = TableFields(table);
  const auto differs = [&](const std::string& why) {
    if (detail != nullptr) *detail = name + ".DB: " + why;
    return static_cast<TDbStatus>(engine::kSchemaMismatch);
  };
  if (actual.size() != expected.size()) {
    return differs(std::to_string(actual.size()) + " Felder statt " +
                   std::to_string(expected.size()));
  }
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (actual[i].name != expected[i].name || TypeLetters(actual[i]) != TypeLetters(expected[i])) {
      return differs("Feld " + std::to_string(i + 1) + " ist " + actual[i].name + " " +
                     TypeLetters(actual[i]) + " statt " + expected[i].name + " " +
                     TypeLetters(expected[i]));
    }
  }
  if (session.KeyFieldCount(name) != 1) return differs("Primärschlüssel nicht auf Feld 1");
  return kDbOk;
}

}  // namespace store
