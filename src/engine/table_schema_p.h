#pragma once

#include <string>
#include <vector>

#include "engine/field_type.h"

namespace engine {

struct FieldDef {
  std::string name;
  FieldSpec shape;
};

// Index modes of PXKeyAdd.
inline constexpr int kPrimaryMode = 0;
inline constexpr int kSecondaryMode = 1;            // recomputed when opened
inline constexpr int kMaintainedSecondaryMode = 2;  // kept up to date with every change

// Index ids: 0 the primary index, 1 ... 255 the single-field secondary index on that
// field number, 256 and up the composite secondary indexes.
inline constexpr int kPrimaryIndexId = 0;
inline constexpr int kFirstCompositeIndexId = 256;

struct IndexDef {
  int id = 0;
  std::string name;         // "KATEGORIE" for a single field, "4/17/5" for a composite
  std::vector<int> fields;  // field numbers, from 1
  int mode = kMaintainedSecondaryMode;
};

struct TableSchema {
  std::string sqlName;  // the SQLite table that holds the rows
  std::vector<FieldDef> fields;
  int keyFieldCount = 0;  // the primary key is fields 1 ... keyFieldCount
  char sortOrder = 'i';
  std::vector<IndexDef> indexes;  // secondary indexes only
  std::string password;           // salt and digest, hex; empty: not protected
};

// Composite index names are their field numbers joined with "/".
std::string CompositeIndexName(const std::vector<int>& fields);

}  // namespace engine
