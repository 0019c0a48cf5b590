#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/db_status.h"
#include "store/field_def.h"

namespace store {

class TDbEngine;

// The program's five tables.
enum class TTableId { kBuch, kKat, kAdr, kBlz, kFrist };

inline constexpr TTableId kAllTables[] = {TTableId::kBuch, TTableId::kKat, TTableId::kAdr,
                                          TTableId::kBlz, TTableId::kFrist};

// "BUCH", "KAT", "ADR", "BLZ", "FRIST".
std::string_view TableName(TTableId table);
// The field list of a table (number, name, type, subtype 0, alpha length).
const std::vector<TFieldDef>& TableFields(TTableId table);

// Creates the table empty with its fields and its primary key on field 1. Refuses to
// replace an existing table (engine status 121).
TDbStatus CreateTableWithSchema(TDbEngine& session, TTableId table);

// Whether the table file has the fields of its schema, in order, with field 1 as its
// primary key. On a difference the status is the engine's schema status (6) and
// `detail` says what differs; a missing or damaged file answers the engine's status.
TDbStatus CheckTableSchema(TDbEngine& session, TTableId table, std::string* detail);

}  // namespace store
