#pragma once

// A started engine and an open session on a fresh temporary data directory, with the
// program's tables created empty on demand.

#include <gtest/gtest.h>

#include <memory>

#include "store/database.h"
#include "store/db_cursor.h"
#include "store/db_engine.h"
#include "store/px_engine.h"
#include "store/table_schemas.h"
#include "support/temp_data_dir.h"

namespace storetest {

class SessionTest : public ::testing::Test {
protected:
  SessionTest() : engine(dir.Path(), store::TDatabase::ProgramConfig()), session(&engine) {}
  void SetUp() override {
    ASSERT_EQ(engine.Status(), store::kDbOk);
    ASSERT_EQ(session.Open(), store::kDbOk);
  }
  void Create(store::TTableId table) {
    ASSERT_EQ(store::CreateTableWithSchema(session, table), store::kDbOk);
  }

  testsupport::TempDataDir dir;
  store::TPxEngine engine;
  store::TDbEngine session;
};

}  // namespace storetest
