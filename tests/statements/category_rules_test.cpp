// The rule file's lines and the matching of its patterns; the categories are looked up in
// a KAT of two categories.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "statements/category_lookup.h"
#include "statements/category_rules.h"
#include "store/database.h"
#include "store/db_engine.h"
#include "store/kat_record.h"
#include "store/kat_table.h"
#include "support/temp_data_dir.h"

namespace {

class CategoryRulesTest : public ::testing::Test {
protected:
  void SetUp() override {
    store::TDatabaseOptions options;
    options.directory = m_dir.Path();
    options.createMissingTables = true;
    store::TStartupReport report;
    m_db = store::TDatabase::Start(options, &report);
    ASSERT_TRUE(m_db);
    m_db->Kat().Acquire();
    for (const auto& [name, key] : {std::pair{"Lebensmittel", "AAB"}, {"Miete", "AAC"}}) {
      store::TKatRecord row;
      row.NAME = name;
      row.ALPHAINDEX = key;
      m_db->Kat().AppendWithNewKey(row);
    }
    ASSERT_TRUE(m_kat.Load(m_db->Kat()));
  }
  void TearDown() override {
    if (m_db) m_db->Kat().Release();
  }

  testsupport::TempDataDir m_dir;
  std::unique_ptr<store::TDatabase> m_db;
  statements::TCategoryLookup m_kat;
};

TEST_F(CategoryRulesTest, FirstMatchingRuleGivesTheCategory) {
  statements::TCategoryRules rules;
  std::string error;
  ASSERT_TRUE(
      rules.Parse("# Regeln\n"
                  "\n"
                  "EMPFAENGER;supermarkt*;Lebensmittel\n"
                  "TEXT;*MIETE*;AAC\n"
                  "TEXT;*;Lebensmittel\r\n",
                  m_kat, error))
      << error;
  ASSERT_EQ(rules.Rules().size(), 3u);
  const ledger::CategoryRef* c = rules.Match("Supermarkt Nord", "Einkauf");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Key, "AAB");
  c = rules.Match("Vermieter", "Miete Januar");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Name, "Miete");
  EXPECT_EQ(rules.Match("", "")->Key, "AAB");  // "*" matches the empty text too
}

TEST_F(CategoryRulesTest, FaultyLinesAreRefusedWithTheirLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"TEXT;*;Lebensmittel\nBETRAG;10;Miete\n", "KATREGEL.TXT, Zeile 2: \"BETRAG\" ist kein Feld"},
      {"TEXT;*Kino*;Kino\n", "Zeile 1: die Kategorie \"Kino\" gibt es nicht"},
      {"TEXT *Kino* Miete\n", "Zeile 1: eine Regel hat die Form FELD;MUSTER;KATEGORIE"},
      {"TEXT;;Miete\n", "Zeile 1: das Muster fehlt"},
      {"#\nTEXT;M\xfcller;Miete\n", "Zeile 2: die Zeile ist nicht in UTF-8"},
  };
  for (const auto& [text, message] : cases) {
    statements::TCategoryRules rules;
    std::string error;
    EXPECT_FALSE(rules.Parse(text, m_kat, error)) << text;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST(WildcardTest, StarsAndQuestionMarksOverFoldedText) {
  using statements::Folded;
  using statements::WildcardMatch;
  EXPECT_TRUE(WildcardMatch(Folded("*MÜLLER*"), Folded("Vermieter Müller KG")));
  EXPECT_TRUE(WildcardMatch("gehalt ??", "gehalt 01"));
  EXPECT_TRUE(WildcardMatch("m?ller", Folded("Müller")));  // ? is one character, ü too
  EXPECT_FALSE(WildcardMatch("gehalt ??", "gehalt 1"));
  EXPECT_FALSE(WildcardMatch("miete", "miete januar"));  // the whole text
  EXPECT_TRUE(WildcardMatch("*a*b*c", "xxaxxbxxbxc"));
}

}  // namespace
