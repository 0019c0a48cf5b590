#pragma once

// Reading whole tables through the engine for the tests of the delivered tables: a
// started engine on a data directory and the rows of a table in the order of one of
// its indexes, each field as text (numbers in their shortest exact form).

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace installtest {

using Row = std::vector<std::string>;

class TableReader {
public:
  explicit TableReader(const std::filesystem::path& directory) : m_engine(directory) {
    EXPECT_EQ(m_engine.PXWinInit("install_tests", engine::kShared), engine::kOk);
  }

  engine::TEngine& Engine() { return m_engine; }

  // Field names and type letters of `table`, as "NAME:A64".
  std::vector<std::string> Fields(const std::string& table) {
    std::vector<std::string> fields;
    engine::TEngine::TableHandle h = 0;
    EXPECT_EQ(m_engine.PXTblOpen(table, &h, 0, true), engine::kOk) << table;
    int count = 0;
    EXPECT_EQ(m_engine.PXRecNFlds(h, &count), engine::kOk);
    for (int f = 1; f <= count; ++f) {
      std::string name;
      std::string type;
      EXPECT_EQ(m_engine.PXFldName(h, f, &name), engine::kOk);
      EXPECT_EQ(m_engine.PXFldType(h, f, &type), engine::kOk);
      fields.push_back(name + ":" + type);
    }
    EXPECT_EQ(m_engine.PXTblClose(h), engine::kOk);
    return fields;
  }

  // Every record of `table` in the order of index `indexId`.
  std::vector<Row> Rows(const std::string& table, int indexId = 0) {
    std::vector<Row> rows;
    engine::TEngine::TableHandle h = 0;
    engine::TEngine::RecordHandle r = 0;
    EXPECT_EQ(m_engine.PXTblOpen(table, &h, indexId, true), engine::kOk) << table;
    EXPECT_EQ(m_engine.PXRecBufOpen(h, &r), engine::kOk);
    int count = 0;
    EXPECT_EQ(m_engine.PXRecNFlds(h, &count), engine::kOk);
    std::int32_t records = 0;
    EXPECT_EQ(m_engine.PXTblNRecs(h, &records), engine::kOk);
    engine::Status step = records == 0 ? engine::kEndOfTable : m_engine.PXRecFirst(h);
    while (step == engine::kOk) {
      EXPECT_EQ(m_engine.PXRecGet(h, r), engine::kOk);
      Row row;
      for (int f = 1; f <= count; ++f) row.push_back(FieldText(h, r, f));
      rows.push_back(std::move(row));
      step = m_engine.PXRecNext(h);
    }
    EXPECT_EQ(step, engine::kEndOfTable);
    EXPECT_EQ(m_engine.PXRecBufClose(r), engine::kOk);
    EXPECT_EQ(m_engine.PXTblClose(h), engine::kOk);
    return rows;
  }

  static std::string Number(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
  }

private:
  std::string FieldText(engine::TEngine::TableHandle h, engine::TEngine::RecordHandle r, int f) {
    std::string type;
    EXPECT_EQ(m_engine.PXFldType(h, f, &type), engine::kOk);
    bool blank = false;
    EXPECT_EQ(m_engine.PXFldBlank(r, f, &blank), engine::kOk);
    if (blank) return "<blank>";
    if (type[0] == 'A') {
      std::string text;
      EXPECT_EQ(m_engine.PXGetAlpha(r, f, &text), engine::kOk);
      return text;
    }
    if (type == "S") {
      std::int16_t value = 0;
      EXPECT_EQ(m_engine.PXGetShort(r, f, &value), engine::kOk);
      return std::to_string(value);
    }
    if (type == "D") {
      std::int32_t value = 0;
      EXPECT_EQ(m_engine.PXGetDate(r, f, &value), engine::kOk);
      return "date " + std::to_string(value);
    }
    double value = 0;
    EXPECT_EQ(m_engine.PXGetDoub(r, f, &value), engine::kOk);
    return Number(value);
  }

  engine::TEngine m_engine;
};

}  // namespace installtest
