/*
 * Checks the two steps that turn parsed bank entries into the delivered directory. BankListName
 * builds the display name from name and town within 27 characters; MakeBankDirectory sorts by
 * code, drops repeated codes and counts what it dropped. The names expected of the directory
 * already carry the town, so the second test also covers the first step inside the second.
 */
#include "install/dataset/bank_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dataset::BankListName;

TEST(BankDirectoryTest, ListNameAddsTheTownWhereItFitsAndCutsToTheField) {
  struct Case {
    std::string name;
    std::string town;
    std::string expected;
  };
  // "Berliner Volksbank Berlin" would be 25 characters and fit, so it is the town already standing
  // in the name that keeps it from being added. "KölnBonn" shows that a town inside a longer word
  // counts too.
  const std::vector<Case> cases = {
      {"Bundesbank", "Berlin", "Bundesbank Berlin"},
      {"Commerzbank", "Frankfurt am Ma", "Commerzbank Frankfurt am Ma"},  // exactly 27
      {"Commerzbank", "Frankfurt am Main", "Commerzbank"},                // 28 with the town
      {"Berliner Volksbank", "Berlin", "Berliner Volksbank"},             // town in the name
      {"Sparkasse KölnBonn", "Köln", "Sparkasse KölnBonn"},
      {"Raiffeisenbank", "", "Raiffeisenbank"},
      {"Postbank Ndl der DB Privat- und Firmenkundenbank", "Berlin", "Postbank Ndl der DB Privat-"},
      // 27 characters but 28 bytes: the field counts characters.
      {"Landesbank Hessen-Thüringen Girozentrale", "Frankfurt am Main",
       "Landesbank Hessen-Thüringen"},
      {std::string(26, 'a') + "üx", "", std::string(26, 'a') + "ü"},
      // A cut that ends on a blank does not keep it.
      {std::string(26, 'b') + " Bank", "", std::string(26, 'b')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.town);
    EXPECT_EQ(BankListName(c.name, c.town), c.expected);
  }
}

TEST(BankDirectoryTest, SortsByCodeAndKeepsTheFirstEntryOfACode) {
  const std::vector<dataset::BankSourceEntry> source = {
      {"50010517", "ING", "Frankfurt am Main", 1},
      {"10000000", "Bundesbank", "Berlin", 2},
      {"37040044", "Commerzbank", "Köln", 3},
      {"10000000", "Bundesbank Filiale", "Berlin", 4},
  };
  // Starts at a wrong value so that the 1 expected below proves the count is set, not added to.
  std::size_t duplicates = 99;
  const std::vector<dataset::BankEntry> directory = dataset::MakeBankDirectory(source, &duplicates);
  EXPECT_EQ(duplicates, 1u);
  ASSERT_EQ(directory.size(), 3u);
  EXPECT_EQ(directory[0].Code, "10000000");
  EXPECT_EQ(directory[0].Name, "Bundesbank Berlin");
  EXPECT_EQ(directory[1].Code, "37040044");
  EXPECT_EQ(directory[1].Name, "Commerzbank Köln");
  EXPECT_EQ(directory[2].Code, "50010517");
  EXPECT_EQ(directory[2].Name, "ING Frankfurt am Main");
}

}  // namespace
