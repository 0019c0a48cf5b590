#pragma once

// A fresh data directory with the program's tables, KAT acquired, and a helper that adds
// categories with the keys given; the tree's log lines are collected.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "categories/category_source.h"
#include "categories/tree_log.h"
#include "store/database.h"
#include "store/kat_record.h"
#include "support/temp_data_dir.h"

namespace categoriestest {

class KatTest : public ::testing::Test {
protected:
  KatTest() {
    store::TDatabaseOptions options;
    options.directory = dir.Path();
    options.createMissingTables = true;
    store::TStartupReport report;
    database = store::TDatabase::Start(options, &report);
    previousSink =
        categories::SetTreeLogSink([this](std::string_view line) { log.emplace_back(line); });
  }
  ~KatTest() override {
    source.reset();
    categories::SetTreeLogSink(std::move(previousSink));
  }
  void SetUp() override {
    ASSERT_NE(database, nullptr);
    ASSERT_TRUE(database->Kat().Acquire());
  }
  void TearDown() override { database->Kat().Release(); }

  // Appends a category; keys are handed out in order, so the n-th call gets INDEX n.
  std::int32_t Add(std::int32_t father, const std::string& code, const std::string& name,
                   std::uint8_t sons = 0) {
    store::TKatRecord r;
    r.FATHERINDEX = father;
    r.ALPHAINDEX = code;
    r.NAME = name;
    r.NUMSONS = sons;
    return database->Kat().AppendWithNewKey(r);
  }

  categories::TCategorySource& Source() {
    if (!source) source = std::make_unique<categories::TKatCategorySource>(database->Kat());
    return *source;
  }

  testsupport::TempDataDir dir;
  std::unique_ptr<store::TDatabase> database;
  std::unique_ptr<categories::TKatCategorySource> source;
  std::vector<std::string> log;
  categories::TreeLogSink previousSink;
};

}  // namespace categoriestest
