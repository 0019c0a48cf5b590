// Indexes kept in the table file as SQLite indexes, and the walks back and forward that read them
// without the table in memory.

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using engine::FileValue;

FileValue Num(double v) {
  FileValue f;
  f.blank = false;
  f.number = v;
  return f;
}

class FileIndexTest : public EngineTest {
protected:
  // The IDs the walk visits, in its order; `limit` stops it after that many.
  std::vector<double> Walk(const std::vector<FileValue>& probe, int equalCount, int limit = 100,
                           Status* status = nullptr) {
    std::vector<double> ids;
    const Status s = engine.PXFileIndexReadBack("T", {3, 4}, probe, equalCount, {1, 4},
                                                [&](const std::vector<FileValue>& f) {
                                                  ids.push_back(f[0].number);
                                                  return static_cast<int>(ids.size()) < limit;
                                                });
    if (status != nullptr) *status = s;
    return ids;
  }

  // The same, forward.
  std::vector<double> WalkForward(const std::vector<FileValue>& probe, int equalCount,
                                  int limit = 100, Status* status = nullptr) {
    std::vector<double> ids;
    const Status s = engine.PXFileIndexRead("T", {3, 4}, probe, equalCount, {1, 4},
                                            [&](const std::vector<FileValue>& f) {
                                              ids.push_back(f[0].number);
                                              return static_cast<int>(ids.size()) < limit;
                                            });
    if (status != nullptr) *status = s;
    return ids;
  }

  void Exec(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("T.DB").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
};

TEST_F(FileIndexTest, TheWalkGoesBackInIndexOrderWithinTheRangeWithBlanksLast) {
  MakeTable();
  ASSERT_EQ(engine.PXKeyToFile("T", {3, 4}), engine::kOk);
  const Handle h = Open();
  // KONTO 1: days 10, 20 (twice: the key decides), 30 and a blank day; KONTO 2: day 15.
  ASSERT_EQ(Append(h, {1, "a", 1, Day(2020, 1, 10), 0}), engine::kOk);
  ASSERT_EQ(Append(h, {2, "b", 1, Day(2020, 1, 20), 0}), engine::kOk);
  ASSERT_EQ(Append(h, {3, "c", 2, Day(2020, 1, 15), 0}), engine::kOk);
  ASSERT_EQ(Append(h, {4, "d", 1, Day(2020, 1, 30), 0}), engine::kOk);
  ASSERT_EQ(Append(h, {5, "e", 1, Day(2020, 1, 20), 0}), engine::kOk);
  ASSERT_EQ(Append(h, {6, "f", 1, engine::kBlankDate, 0}), engine::kOk);

  // Read on the open table's connection.
  EXPECT_EQ(Walk({Num(1)}, 1), (std::vector<double>{4, 5, 2, 1, 6}));
  EXPECT_EQ(Walk({Num(1), Num(Day(2020, 1, 20))}, 1), (std::vector<double>{5, 2, 1, 6}));
  EXPECT_EQ(Walk({Num(1), Num(Day(2020, 1, 19))}, 1, 2), (std::vector<double>{1, 6}));
  EXPECT_EQ(Walk({Num(1), FileValue{}}, 1), (std::vector<double>{6}));
  EXPECT_EQ(Walk({Num(1), Num(Day(2020, 1, 20))}, 2), (std::vector<double>{5, 2}));
  EXPECT_EQ(Walk({Num(1)}, 1, 1), (std::vector<double>{4}));
  EXPECT_TRUE(Walk({Num(3)}, 1).empty());

  // Closed, the file is read on a connection of its own, changes since included.
  ASSERT_EQ(engine.PXRecFirst(h), engine::kOk);
  ASSERT_EQ(engine.PXRecDelete(h), engine::kOk);  // ID 1
  ASSERT_EQ(engine.PXTblClose(h), engine::kOk);
  EXPECT_EQ(Walk({Num(1)}, 1), (std::vector<double>{4, 5, 2, 6}));
  const Handle again = Open();
  ASSERT_EQ(Append(again, {7, "g", 1, Day(2021, 1, 1), 0}), engine::kOk);
  ASSERT_EQ(engine.PXTblClose(again), engine::kOk);
  EXPECT_EQ(Walk({Num(1)}, 1, 1), (std::vector<double>{7}));
}

TEST_F(FileIndexTest, TheForwardWalkStartsWhereAClosestRecordSearchLandsAndStaysInTheRange) {
  MakeTable();
  ASSERT_EQ(engine.PXKeyToFile("T", {3, 4}), engine::kOk);
  const Handle h = Open();
  // KONTO 1: a blank day, days 10, 20 (twice: the key decides) and 30; KONTO 2: day 15.
  ASSERT_EQ(Append(h, {5, "e", 1, Day(2020, 1, 20), 0}), engine::kOk);
  ASSERT_EQ(Append(h, {1, "a", 1, Day(2020, 1, 10), 0}), engine::kOk);
  ASSERT_EQ(Append(h, {3, "c", 2, Day(2020, 1, 15), 0}), engine::kOk);
  ASSERT_EQ(Append(h, {6, "f", 1, engine::kBlankDate, 0}), engine::kOk);
  ASSERT_EQ(Append(h, {4, "d", 1, Day(2020, 1, 30), 0}), engine::kOk);
  ASSERT_EQ(Append(h, {2, "b", 1, Day(2020, 1, 20), 0}), engine::kOk);

  struct Case {
    std::vector<FileValue> probe;
    int equalCount;
    int limit;
    std::vector<double> ids;
  };
  const Case cases[] = {
      {{Num(1)}, 1, 100, {6, 1, 2, 5, 4}},
      {{Num(1), Num(Day(2020, 1, 20))}, 1, 100, {2, 5, 4}},
      {{Num(1), Num(Day(2020, 1, 21))}, 1, 100, {4}},
      {{Num(1), Num(Day(2020, 1, 31))}, 1, 100, {}},
      // A blank lower bound: the blanks first, then every value.
      {{Num(1), FileValue{}}, 1, 100, {6, 1, 2, 5, 4}},
      {{Num(1), Num(Day(2020, 1, 20))}, 2, 100, {2, 5}},
      {{Num(1)}, 1, 2, {6, 1}},
      // Without equal fields the walk runs on past the account, to the end of the index.
      {{}, 0, 100, {6, 1, 2, 5, 4, 3}},
      {{Num(2)}, 0, 100, {3}},
      {{Num(3)}, 1, 100, {}},
  };
  for (const Case& c : cases) {
    Status status = engine::kInvalidParameter;
    EXPECT_EQ(WalkForward(c.probe, c.equalCount, c.limit, &status), c.ids)
        << "probe of " << c.probe.size() << ", equal " << c.equalCount;
    EXPECT_EQ(status, engine::kOk);
  }

  // Closed, the file is read on a connection of its own; a bad probe is refused.
  ASSERT_EQ(engine.PXTblClose(h), engine::kOk);
  EXPECT_EQ(WalkForward({Num(1), Num(Day(2020, 1, 20))}, 1), (std::vector<double>{2, 5, 4}));
  Status status = engine::kOk;
  WalkForward({Num(1), Num(2)}, 0, 100, &status);
  EXPECT_EQ(status, engine::kInvalidParameter);
  ASSERT_EQ(engine.PXKeyAdd("T", {1, 2}, 0), engine::kOk);
  WalkForward({Num(1)}, 1, 100, &status);
  EXPECT_EQ(status, engine::kIndexNotFound);
}

TEST_F(FileIndexTest, OnlyAnIndexTheFileKeepsIsReadAndDroppingTheIndexRemovesIt) {
  MakeTable();
  Status status = engine::kOk;
  Walk({Num(1)}, 1, 100, &status);
  EXPECT_EQ(status, engine::kIndexNotFound);
  // Texts order by the table's sort order, which SQLite does not know.
  EXPECT_EQ(engine.PXKeyToFile("T", {2, 3}), engine::kInvalidIndex);
  EXPECT_EQ(engine.PXKeyToFile("T", {3, 4}), engine::kOk);
  EXPECT_EQ(engine.PXKeyToFile("T", {3, 4}), engine::kOk);  // there already
  Walk({Num(1)}, 1, 100, &status);
  EXPECT_EQ(status, engine::kOk);
  // A probe longer than one bound field past the equal ones is refused.
  Walk({Num(1), Num(2)}, 0, 100, &status);
  EXPECT_EQ(status, engine::kInvalidParameter);

  // The secondary index over the same fields goes, and with it the file's.
  int id = 0;
  ASSERT_EQ(engine.PXKeyMap("T", {3, 4}, &id), engine::kOk);
  ASSERT_EQ(engine.PXKeyAdd("T", {3, 4}, 2), engine::kOk);
  ASSERT_EQ(engine.PXKeyDrop("T", id), engine::kOk);
  Walk({Num(1)}, 1, 100, &status);
  EXPECT_EQ(status, engine::kIndexNotFound);

  // Another primary key orders the ties otherwise: the file's indexes go.
  ASSERT_EQ(engine.PXKeyToFile("T", {3, 4}), engine::kOk);
  ASSERT_EQ(engine.PXKeyAdd("T", {1, 2}, 0), engine::kOk);
  Walk({Num(1)}, 1, 100, &status);
  EXPECT_EQ(status, engine::kIndexNotFound);
}

TEST_F(FileIndexTest, AValueOfTheWrongKindIsADamagedTableNamingTheFile) {
  MakeTable();
  ASSERT_EQ(engine.PXKeyToFile("T", {3, 4}), engine::kOk);
  Exec("INSERT INTO T (ID, NAME, KONTO, DATUM, ART) VALUES (1, 'a', 1, 'gestern', 0)");
  Status status = engine::kOk;
  EXPECT_TRUE(Walk({Num(1)}, 1, 100, &status).empty());
  EXPECT_EQ(status, engine::kTableDamaged);
  EXPECT_NE(engine.LastErrorDetail().find("T.DB"), std::string::npos) << engine.LastErrorDetail();
}

TEST_F(FileIndexTest, TheWholeFileIsReadInRowIdOrderWithOnlyTheFieldsAsked) {
  MakeTable();
  const Handle h = Open();
  ASSERT_EQ(Append(h, {3, "c", 1, Day(2020, 1, 3), 7}), engine::kOk);
  ASSERT_EQ(Append(h, {1, "", 2, engine::kBlankDate, 8}), engine::kOk);
  ASSERT_EQ(Append(h, {2, "b", 3, Day(2020, 1, 2), 9}), engine::kOk);
  std::vector<std::string> rows;
  const auto read = [&](int limit) {
    rows.clear();
    return engine.PXFileRead("T", {5, 2, 4}, [&](const std::vector<FileValue>& f) {
      rows.push_back(std::to_string(static_cast<int>(f[0].number)) + ":" +
                     (f[1].blank ? "-" : f[1].text) + ":" +
                     (f[2].blank ? "-" : std::to_string(static_cast<int>(f[2].number))));
      return static_cast<int>(rows.size()) < limit;
    });
  };
  ASSERT_EQ(read(100), engine::kOk);
  EXPECT_EQ(rows, (std::vector<std::string>{"7:c:" + std::to_string(Day(2020, 1, 3)), "8:-:-",
                                            "9:b:" + std::to_string(Day(2020, 1, 2))}));
  ASSERT_EQ(read(1), engine::kOk);
  EXPECT_EQ(rows.size(), 1u);
  EXPECT_EQ(engine.PXFileRead("T", {6}, [](const std::vector<FileValue>&) { return true; }),
            engine::kInvalidFieldNumber);
}

}  // namespace
}  // namespace enginetest
