// A handle that walks a table and updates every record it passes keeps its position
// without a new search as long as no index order changed; these cases check that it
// still visits every record once, in order, with the right record numbers, when some of
// the updates move their record in another index, and that searches on that index then
// find what a plain model finds.

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

class WalkUpdateTest : public EngineTest {};

TEST_F(WalkUpdateTest, UpdatesDuringAWalkKeepPositionsAndOtherIndexesRight) {
  MakeTable();
  int composite = 0;
  ASSERT_EQ(engine.PXKeyMap("T", {3, 4}, &composite), kOk);
  ASSERT_EQ(engine.PXKeyAdd("T", {3, 4}, 2), kOk);
  const Handle primary = Open("T", 0, false);
  const Handle byKonto = Open("T", composite, false);
  const Record r = Buffer(primary);

  // Enough rows for several blocks in every index.
  constexpr int kRows = 3000;
  std::mt19937 random(77);
  std::map<double, Row> model;
  ASSERT_EQ(engine.PXTransBegin(), kOk);
  for (int i = 1; i <= kRows; ++i) {
    const Row row{double(i), "n", double(random() % 5),
                  Day(1995, 1, 1) + static_cast<std::int32_t>(random() % 400), 0};
    ASSERT_EQ(Append(primary, row), kOk);
    model[row.id] = row;
  }

  // A handle of the composite index stands on a record and knows its number; the
  // moves below change that number.
  ASSERT_EQ(engine.PXRecGoto(byKonto, kRows / 2), kOk);
  ASSERT_EQ(RecNum(byKonto), kRows / 2);
  const double watched = CurrentId(byKonto);

  ASSERT_EQ(engine.PXRecFirst(primary), kOk);
  std::vector<double> visited;
  for (int n = 1;; ++n) {
    ASSERT_EQ(RecNum(primary), n);
    ASSERT_EQ(engine.PXRecGet(primary, r), kOk);
    double id = 0;
    ASSERT_EQ(engine.PXGetDoub(r, 1, &id), kOk);
    visited.push_back(id);
    Row& row = model[id];
    // Every record gets a new ART (in no index); every seventh also a new date, which
    // moves it in the composite index but not in the primary one.
    row.art = static_cast<std::int16_t>(n % 100);
    ASSERT_EQ(engine.PXPutShort(r, 5, row.art), kOk);
    if (n % 7 == 0) {
      row.datum = Day(1995, 1, 1) + static_cast<std::int32_t>(random() % 400);
      ASSERT_EQ(engine.PXPutDate(r, 4, row.datum), kOk);
    }
    ASSERT_EQ(engine.PXRecUpdate(primary, r), kOk);
    ASSERT_EQ(RecNum(primary), n);
    if (engine.PXRecNext(primary) == kEndOfTable) break;
  }
  ASSERT_EQ(engine.PXTransCommit(), kOk);

  std::vector<double> ids;
  for (const auto& [id, row] : model) ids.push_back(id);
  EXPECT_EQ(visited, ids);

  std::vector<Row> rows;
  for (const auto& [id, row] : model) rows.push_back(row);
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return std::tie(a.konto, a.datum, a.id) < std::tie(b.konto, b.datum, b.id);
  });
  std::vector<double> byKontoIds;
  for (const Row& row : rows) byKontoIds.push_back(row.id);
  const auto watchedAt = std::find(byKontoIds.begin(), byKontoIds.end(), watched);
  ASSERT_NE(watchedAt, byKontoIds.end());
  EXPECT_EQ(CurrentId(byKonto), watched);
  EXPECT_EQ(RecNum(byKonto), static_cast<std::int32_t>(watchedAt - byKontoIds.begin()) + 1);
  EXPECT_EQ(Ids(byKonto), byKontoIds);

  // Closest-record searches on the composite index land where the model says.
  for (int probe = 0; probe < 50; ++probe) {
    const double konto = double(random() % 6);
    const std::int32_t datum = Day(1995, 1, 1) + static_cast<std::int32_t>(random() % 420);
    SCOPED_TRACE(std::to_string(konto) + " " + std::to_string(datum));
    ASSERT_EQ(engine.PXPutDoub(r, 3, konto), kOk);
    ASSERT_EQ(engine.PXPutDate(r, 4, datum), kOk);
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& row) {
      return std::tie(row.konto, row.datum) >= std::tie(konto, datum);
    });
    const Status s = engine.PXSrchFld(byKonto, r, composite, kClosestRecord);
    if (it == rows.end()) {
      EXPECT_EQ(s, kEndOfTable);
      continue;
    }
    EXPECT_EQ(s, it->konto == konto && it->datum == datum ? kOk : kRecordNotFound);
    EXPECT_EQ(CurrentId(byKonto), it->id);
    EXPECT_EQ(RecNum(byKonto), static_cast<std::int32_t>(it - rows.begin()) + 1);
  }
}

}  // namespace
}  // namespace enginetest
