#include "recipients/recipient_entry_check.h"

#include <string>

#include <gtest/gtest.h>

#include "recipients/account_number_check.h"
#include "support/counting_beeper.h"
#include "support/map_fields.h"
#include "support/scripted_responder.h"

namespace recipientstest {
namespace {

using namespace recipients;

// Sparkasse KölnBonn: 1234567897 passes its check method, 1234567890 does not (both
// as the bank directory's library says, see AccountNumbersAsTheBankChecksThem).
constexpr const char* kBank = "37050198";
constexpr const char* kPassing = "1234567897";
constexpr const char* kFailing = "1234567890";
constexpr const char* kUnknownBank = "12345678";

TEST(AccountNumberCheckTest, AccountNumbersAsTheBankChecksThem) {
  EXPECT_EQ(CheckAccountNumber(37050198.0, 1234567897.0), AccountCheck::kPasses);
  EXPECT_EQ(CheckAccountNumber(37050198.0, 1234567890.0), AccountCheck::kFails);
  EXPECT_EQ(CheckAccountNumber(12345678.0, 1234567890.0), AccountCheck::kUnknownMethod);
  EXPECT_EQ(CheckAccountNumber(37050198.0, 12345678901.0), AccountCheck::kUnknownMethod);
  EXPECT_EQ(CheckAccountNumber(37050198.0, -5.0), AccountCheck::kUnknownMethod);
}

class EntryCheckTest : public ::testing::Test {
protected:
  void Fill(const char* shortName, const char* bank, const char* code, const char* number,
            const char* name) {
    fields.texts = {{kIdEntryShortName, shortName},
                    {kIdEntryBank, bank},
                    {kIdEntryBankCode, code},
                    {kIdEntryAccountNumber, number},
                    {kIdEntryName, name}};
  }
  testsupport::MapFields fields;
  testsupport::CountingBeeper beeps;
};

TEST_F(EntryCheckTest, WhatIsAskedBeforeAnEntryIsAccepted) {
  struct Case {
    const char* what;
    const char* bank;
    const char* code;
    const char* number;
    const char* name;
    const char* question;  // nullptr: accepted without a question
  };
  const Case cases[] = {
      {"complete and passing", "", kBank, kPassing, "", nullptr},
      {"a bank whose method is unknown", "", kUnknownBank, "4711", "", nullptr},
      {"failing the bank's method", "", kBank, kFailing, "", kCheckMethodText},
      {"bank code without account number", "", kBank, "", "", kIncompleteText},
      {"account number without bank code", "", "", "4711", "Müller", kIncompleteText},
      {"a name alone", "", "", "", "Müller", kIncompleteText},
      {"a bank name alone", "Sparkasse", "", "", "", kIncompleteText},
  };
  for (const Case& c : cases) {
    for (int answer : {platform::IDYES, platform::IDNO}) {
      if (c.question == nullptr && answer == platform::IDNO) continue;
      SCOPED_TRACE(std::string(c.what) + (answer == platform::IDYES ? " / Ja" : " / Nein"));
      testsupport::ScriptedResponder responder;
      if (c.question != nullptr) responder.ExpectBox(kCheckCaption, c.question, answer);
      Fill("Kurz", c.bank, c.code, c.number, c.name);
      RecipientEntry entry;
      entry.Key = 17;
      const bool accepted = ReadRecipientEntry(fields, entry);
      EXPECT_EQ(accepted, answer == platform::IDYES);
      if (c.question != nullptr) {
        EXPECT_EQ(responder.Last().buttons, platform::BoxButtons::YesNo);
        EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Question);
      }
      EXPECT_EQ(entry.Key, 17);
      EXPECT_EQ(entry.ShortName, accepted ? "Kurz" : "");
    }
  }
}

TEST_F(EntryCheckTest, AcceptedValuesReachTheEntry) {
  Fill(" Miete ", "Sparkasse KölnBonn", kBank, kPassing, "Hausverwaltung");
  fields.texts[kIdEntryCity] = "50667 Köln";
  RecipientEntry entry;
  ASSERT_TRUE(ReadRecipientEntry(fields, entry));
  EXPECT_EQ(entry.ShortName, "Miete");
  EXPECT_EQ(entry.BankName, "Sparkasse KölnBonn");
  EXPECT_EQ(entry.BankCode, 37050198.0);
  EXPECT_EQ(entry.AccountNumber, 1234567897.0);
  EXPECT_EQ(entry.Name, "Hausverwaltung");
  EXPECT_EQ(entry.City, "50667 Köln");
  EXPECT_EQ(entry.Street, "");

  testsupport::MapFields shown;
  ShowEntry(shown, entry);
  EXPECT_EQ(shown.texts[kIdEntryBankCode], kBank);
  EXPECT_EQ(shown.texts[kIdEntryAccountNumber], kPassing);
  ShowEntry(shown, RecipientEntry());
  EXPECT_EQ(shown.texts[kIdEntryBankCode], "");
}

TEST_F(EntryCheckTest, RefusedInputKeepsTheDialogOpen) {
  struct Case {
    const char* what;
    const char* shortName;
    const char* bank;
    const char* code;
    const char* name;
    const char* caption;
    const char* text;  // nullptr: any text of that caption
  };
  const Case cases[] = {
      {"no short name", "", "Bank", kBank, "", "Fehlende Eingabe", nullptr},
      {"nothing to pay to", "Kurz", "", "", "", kInsufficientCaption, kInsufficientText},
      {"a bank code of seven digits", "Kurz", "", "1234567", "", "Fehler", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScriptedResponder responder;
    if (c.text != nullptr) {
      responder.ExpectBox(c.caption, c.text);
    } else {
      responder.Answer(platform::IDOK);
    }
    Fill(c.shortName, c.bank, c.code, "", c.name);
    RecipientEntry entry;
    EXPECT_FALSE(ReadRecipientEntry(fields, entry));
    EXPECT_EQ(entry, RecipientEntry());
    ASSERT_FALSE(responder.Shown().empty());
    EXPECT_EQ(responder.Last().caption, c.caption);
  }
}

}  // namespace
}  // namespace recipientstest
