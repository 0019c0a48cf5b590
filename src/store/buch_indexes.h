#pragma once

#include <vector>

#include "store/buch_record.h"

namespace store {

// The indexes of BUCH, by field number. Composite indexes are named by their field
// numbers joined with "/" ("4/17/5") and exist only while BUCH is acquired; the
// single-field ones are kept as maintained secondary indexes.
namespace buch_index {

// KONTO, FATHERINDEX, DATUM: the main and plain bookings of an account by date (the
// date view).
inline const std::vector<int> kAccountMainByDate = {TBuchRecord::kKonto, TBuchRecord::kFatherindex,
                                                    TBuchRecord::kDatum};
// KONTO, DATUM, INDEX: all bookings of an account, parts included, by date and number.
inline const std::vector<int> kAccountByDate = {TBuchRecord::kKonto, TBuchRecord::kDatum,
                                                TBuchRecord::kIndex};
// KATRECID, DATUM, INDEX: the bookings of a category by date and number.
inline const std::vector<int> kCategoryByDate = {TBuchRecord::kKatrecid, TBuchRecord::kDatum,
                                                 TBuchRecord::kIndex};
// KONTO, FATHERINDEX, AUSGEFUEHRT, DATUM: the order of the balance walk.
inline const std::vector<int> kBalanceWalk = {TBuchRecord::kKonto, TBuchRecord::kFatherindex,
                                              TBuchRecord::kAusgefuehrt, TBuchRecord::kDatum};
// The nine-field index an older release left behind; the first Acquire drops it.
inline const std::vector<int> kLegacyNineFields = {17, 5, 4, 1, 6, 9, 14, 12, 15};

// Single-field secondary indexes: their id is the field number.
inline constexpr int kCategoryKey = TBuchRecord::kKategorie;  // KATEGORIE
inline constexpr int kFather = TBuchRecord::kFatherindex;     // FATHERINDEX

}  // namespace buch_index

}  // namespace store
