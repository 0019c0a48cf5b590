#pragma once

// A started engine on a fresh temporary data directory, with helpers to make a small
// keyed table and to fill and read its records.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/temp_data_dir.h"

namespace enginetest {

using engine::Status;
using Handle = engine::TEngine::TableHandle;
using Record = engine::TEngine::RecordHandle;

// ID N (key), NAME A10, KONTO N, DATUM D, ART S
inline const std::vector<std::string> kNames = {"ID", "NAME", "KONTO", "DATUM", "ART"};
inline const std::vector<std::string> kTypes = {"N", "A10", "N", "D", "S"};

struct Row {
  double id;
  std::string name;
  double konto;
  std::int32_t datum;
  std::int16_t art;
};

class EngineTest : public ::testing::Test {
protected:
  EngineTest() : engine(dir.Path()) {}
  void SetUp() override { ASSERT_EQ(engine.PXWinInit("test", engine::kShared), engine::kOk); }

  // Creates table `name` with the five fields and the primary key on ID.
  void MakeTable(const std::string& name = "T") {
    ASSERT_EQ(engine.PXTblCreate(name, 5, kNames, kTypes), engine::kOk);
    ASSERT_EQ(engine.PXKeyAdd(name, {1}, 0), engine::kOk);
  }

  Handle Open(const std::string& name = "T", int index = 0, bool save = true) {
    Handle h = 0;
    EXPECT_EQ(engine.PXTblOpen(name, &h, index, save), engine::kOk);
    return h;
  }

  Record Buffer(Handle h) {
    Record r = 0;
    EXPECT_EQ(engine.PXRecBufOpen(h, &r), engine::kOk);
    return r;
  }

  void Fill(Record r, const Row& row) {
    ASSERT_EQ(engine.PXPutDoub(r, 1, row.id), engine::kOk);
    ASSERT_EQ(engine.PXPutAlpha(r, 2, row.name), engine::kOk);
    ASSERT_EQ(engine.PXPutDoub(r, 3, row.konto), engine::kOk);
    ASSERT_EQ(engine.PXPutDate(r, 4, row.datum), engine::kOk);
    ASSERT_EQ(engine.PXPutShort(r, 5, row.art), engine::kOk);
  }

  Status Append(Handle h, const Row& row) {
    const Record r = Buffer(h);
    Fill(r, row);
    const Status s = engine.PXRecAppend(h, r);
    engine.PXRecBufClose(r);
    return s;
  }

  // The ID of the current record, or -1 when it cannot be read.
  double CurrentId(Handle h) {
    const Record r = Buffer(h);
    double id = -1;
    if (engine.PXRecGet(h, r) != engine::kOk || engine.PXGetDoub(r, 1, &id) != engine::kOk) id = -1;
    engine.PXRecBufClose(r);
    return id;
  }

  std::int32_t RecNum(Handle h) {
    std::int32_t n = 0;
    EXPECT_EQ(engine.PXRecNum(h, &n), engine::kOk);
    return n;
  }

  // The IDs in the handle's order, from the first record.
  std::vector<double> Ids(Handle h) {
    std::vector<double> ids;
    if (engine.PXRecFirst(h) != engine::kOk) return ids;
    do {
      ids.push_back(CurrentId(h));
    } while (engine.PXRecNext(h) == engine::kOk);
    return ids;
  }

  testsupport::TempDataDir dir;
  engine::TEngine engine;
};

inline std::int32_t Day(int year, int month, int day) {
  std::int32_t d = 0;
  engine::PXDateEncode(month, day, year, &d);
  return d;
}

}  // namespace enginetest
