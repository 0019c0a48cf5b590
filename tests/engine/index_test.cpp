// The indexes against a plain model: thousands of random appends, updates and deletes
// through several handles, then every index is compared with the model's order.

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

class IndexTest : public EngineTest {};

struct ModelRow {
  double id;
  std::string name;
  double konto;
  std::int32_t datum;
};

TEST_F(IndexTest, RandomChangesKeepEveryIndexInOrder) {
  ASSERT_EQ(engine.PXSetDefaults(256, 64, 1024, 256, 64, 'a'), kOk);
  MakeTable();
  ASSERT_EQ(engine.PXKeyAdd("T", {3}, 2), kOk);
  int composite = 0;
  ASSERT_EQ(engine.PXKeyMap("T", {3, 4}, &composite), kOk);
  ASSERT_EQ(engine.PXKeyAdd("T", {3, 4}, 2), kOk);
  ASSERT_EQ(engine.PXKeyAdd("T", {2}, 1), kOk);
  const Handle primary = Open("T", 0, false);
  const Handle byKonto = Open("T", 3, false);
  const Handle byBoth = Open("T", composite, false);
  const Handle byName = Open("T", 2, false);
  const Record r = Buffer(primary);

  std::mt19937 random(4711);
  std::map<double, ModelRow> model;
  const auto put = [&](const ModelRow& m) { Fill(r, {m.id, m.name, m.konto, m.datum, 0}); };
  // Enough rows that every index splits its blocks many times.
  for (int step = 0; step < 12000; ++step) {
    const int what = static_cast<int>(random() % 10);
    if (what < 6 || model.size() < 10) {
      ModelRow m{double(random() % 100000), "n" + std::to_string(random() % 50),
                 double(random() % 7), Day(1990, 1, 1) + static_cast<std::int32_t>(random() % 30)};
      put(m);
      const Status s = engine.PXRecAppend(primary, r);
      if (model.count(m.id)) {
        ASSERT_EQ(s, kKeyViolation);
      } else {
        ASSERT_EQ(s, kOk);
        model[m.id] = m;
      }
    } else {
      // Position a random handle on a random record by number.
      const Handle handles[] = {primary, byKonto, byBoth, byName};
      const Handle h = handles[random() % 4];
      ASSERT_EQ(engine.PXRecGoto(h, static_cast<std::int32_t>(random() % model.size()) + 1), kOk);
      const double id = CurrentId(h);
      ASSERT_TRUE(model.count(id));
      if (what < 8) {
        ModelRow m = model[id];
        m.konto = double(random() % 7);
        m.datum = Day(1990, 1, 1) + static_cast<std::int32_t>(random() % 30);
        if (random() % 4 == 0) m.name = "u" + std::to_string(random() % 50);
        put(m);
        ASSERT_EQ(engine.PXRecUpdate(h, r), kOk);
        model[id] = m;
        ASSERT_EQ(CurrentId(h), id);
      } else {
        ASSERT_EQ(engine.PXRecDelete(h), kOk);
        model.erase(id);
      }
    }
  }
  std::vector<ModelRow> rows;
  for (const auto& [id, m] : model) rows.push_back(m);
  const auto ids = [](const std::vector<ModelRow>& v) {
    std::vector<double> out;
    for (const ModelRow& m : v) out.push_back(m.id);
    return out;
  };
  EXPECT_EQ(Ids(primary), ids(rows));
  std::sort(rows.begin(), rows.end(), [](const ModelRow& a, const ModelRow& b) {
    return std::tie(a.konto, a.id) < std::tie(b.konto, b.id);
  });
  EXPECT_EQ(Ids(byKonto), ids(rows));
  std::sort(rows.begin(), rows.end(), [](const ModelRow& a, const ModelRow& b) {
    return std::tie(a.konto, a.datum, a.id) < std::tie(b.konto, b.datum, b.id);
  });
  EXPECT_EQ(Ids(byBoth), ids(rows));
  std::sort(rows.begin(), rows.end(), [](const ModelRow& a, const ModelRow& b) {
    return std::tie(a.name, a.id) < std::tie(b.name, b.id);
  });
  EXPECT_EQ(Ids(byName), ids(rows));

  // Record numbers agree with positions in every order.
  ASSERT_EQ(engine.PXRecGoto(byBoth, 77), kOk);
  EXPECT_EQ(RecNum(byBoth), 77);
  EXPECT_EQ(
      CurrentId(byBoth), rows.empty() ? -1 : [&] {
        auto v = rows;
        std::sort(v.begin(), v.end(), [](const ModelRow& a, const ModelRow& b) {
          return std::tie(a.konto, a.datum, a.id) < std::tie(b.konto, b.datum, b.id);
        });
        return v[76].id;
      }());

  // The file holds what memory holds: open it anew and compare again.
  ASSERT_EQ(engine.PXSave(), kOk);
  for (Handle h : {primary, byKonto, byBoth, byName}) ASSERT_EQ(engine.PXTblClose(h), kOk);
  const Handle reopened = Open("T", 2);
  EXPECT_EQ(Ids(reopened), ids(rows));
}

TEST_F(IndexTest, InternationalOrderIgnoresCaseAndAccentsFirst) {
  MakeTable();
  ASSERT_EQ(engine.PXKeyAdd("T", {2}, 2), kOk);
  const Handle h = Open();
  const char* names[] = {"Zinsen", "ärzte", "Miete", "miete", "Mieten", "Auto", "Ärger", "Bus"};
  double id = 1;
  for (const char* name : names) ASSERT_EQ(Append(h, {id++, name, 0, Day(2000, 1, 1), 0}), kOk);
  const Handle byName = Open("T", 2);
  std::vector<std::string> order;
  ASSERT_EQ(engine.PXRecFirst(byName), kOk);
  const Record r = Buffer(byName);
  do {
    std::string name;
    ASSERT_EQ(engine.PXRecGet(byName, r), kOk);
    ASSERT_EQ(engine.PXGetAlpha(r, 2, &name), kOk);
    order.push_back(name);
  } while (engine.PXRecNext(byName) == kOk);
  EXPECT_EQ(order, (std::vector<std::string>{"Ärger", "ärzte", "Auto", "Bus", "Miete", "miete",
                                             "Mieten", "Zinsen"}));
  // An exact search finds the exact text.
  ASSERT_EQ(engine.PXPutAlpha(r, 2, "miete"), kOk);
  ASSERT_EQ(engine.PXSrchFld(byName, r, 2, kSearchFirst), kOk);
  EXPECT_EQ(CurrentId(byName), 4);
}

// An index built when its table is opened (sorted from the primary order) against the
// same index kept up to date through the changes that made the file: the same records
// in the same order, with the same record numbers. The values take blanks, -0.0 beside
// 0.0, fractions and ties, and the rows lie in the file out of key order with gaps of
// deleted rows; without a primary key ties fall to the row id.
TEST_F(IndexTest, AnIndexBuiltAtOpenMatchesTheOneKeptThroughTheChanges) {
  for (const bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "keyed" : "without key");
    const std::string name = keyed ? "K" : "U";
    ASSERT_EQ(engine.PXTblCreate(name, 5, kNames, kTypes), kOk);
    if (keyed) {
      ASSERT_EQ(engine.PXKeyAdd(name, {1}, 0), kOk);
    }
    int composite = 0;
    ASSERT_EQ(engine.PXKeyMap(name, {3, 4, 5}, &composite), kOk);
    ASSERT_EQ(engine.PXKeyAdd(name, {3, 4, 5}, 2), kOk);
    ASSERT_EQ(engine.PXKeyAdd(name, {5}, 2), kOk);
    const Handle primary = Open(name, 0, false);
    const Handle kept = Open(name, composite, false);
    const Handle keptArt = Open(name, 5, false);
    const Record r = Buffer(primary);

    std::mt19937 random(1907);
    const double kontos[] = {-1.5, -0.0, 0.0, 2.0, 2.5, 1e9};
    double nextId = 0;
    int rows = 0;
    for (int step = 0; step < 3000; ++step) {
      const int what = static_cast<int>(random() % 10);
      if (what < 6 || rows < 10) {
        // Ids out of order, so that the file's row order is not the key order.
        const double id = keyed ? static_cast<double>(random() % 1000000) : ++nextId;
        Fill(r, {id, "", kontos[random() % 6], Day(1995, 1, 1) + static_cast<int>(random() % 5),
                 static_cast<std::int16_t>(static_cast<int>(random() % 4) - 1)});
        for (int field = 3; field <= 5; ++field) {
          if (random() % 8 == 0) {
            ASSERT_EQ(engine.PXPutBlank(r, field), kOk);
          }
        }
        const Status s = engine.PXRecAppend(primary, r);
        ASSERT_TRUE(s == kOk || (keyed && s == kKeyViolation)) << s;
        if (s == kOk) ++rows;
      } else {
        ASSERT_EQ(engine.PXRecGoto(primary, static_cast<std::int32_t>(random() % rows) + 1), kOk);
        if (what < 8) {
          ASSERT_EQ(engine.PXRecGet(primary, r), kOk);
          ASSERT_EQ(engine.PXPutDoub(r, 3, kontos[random() % 6]), kOk);
          ASSERT_EQ(engine.PXRecUpdate(primary, r), kOk);
        } else {
          ASSERT_EQ(engine.PXRecDelete(primary), kOk);
          --rows;
        }
      }
    }
    const std::vector<double> keptOrder = Ids(kept);
    const std::vector<double> keptArtOrder = Ids(keptArt);
    ASSERT_EQ(keptOrder.size(), static_cast<std::size_t>(rows));
    ASSERT_EQ(engine.PXSave(), kOk);
    for (Handle h : {primary, kept, keptArt}) ASSERT_EQ(engine.PXTblClose(h), kOk);

    // The table is closed: opening it reads the rows and builds each index anew.
    const Handle built = Open(name, composite);
    EXPECT_EQ(Ids(built), keptOrder);
    for (const std::int32_t n : {1, rows / 3, rows}) {
      ASSERT_EQ(engine.PXRecGoto(built, n), kOk);
      EXPECT_EQ(CurrentId(built), keptOrder[static_cast<std::size_t>(n - 1)]);
      EXPECT_EQ(RecNum(built), n);
    }
    const Handle builtArt = Open(name, 5);
    EXPECT_EQ(Ids(builtArt), keptArtOrder);
    for (Handle h : {built, builtArt}) ASSERT_EQ(engine.PXTblClose(h), kOk);
  }
}

}  // namespace
}  // namespace enginetest
