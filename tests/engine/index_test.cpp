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

}  // namespace
}  // namespace enginetest
