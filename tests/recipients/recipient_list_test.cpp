#include "recipients/recipient_list.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "recipient_fixture.h"
#include "recipients/recipient_dialogs.h"
#include "recipients/recipient_store.h"
#include "store/iban_file.h"
#include "support/scripted_responder.h"

namespace recipientstest {
namespace {

using recipients::RecipientContent;
using recipients::TRecipientListLogic;

std::vector<std::string> Texts(const recipients::TRecipientList& list) {
  std::vector<std::string> texts;
  for (const recipients::RecipientLine& line : list.Lines()) texts.push_back(line.text);
  return texts;
}

class RecipientListTest : public RecipientTest {};

TEST_F(RecipientListTest, FillsByContentSortedWithTheUnnamedLineFirst) {
  AddRecipient("Zahnarzt", "Dr. Müller");
  AddRecipient("miete", "");  // no name: the short name alone
  AddRecipient("Bank", "Volksbank");
  struct Case {
    RecipientContent content;
    bool selection;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {RecipientContent::kOwnAccounts, true, {"Bargeld", "Girokonto"}},
      {RecipientContent::kRecipients,
       true,
       {"< unbenannt >", "Bank, Volksbank", "miete", "Zahnarzt, Dr. Müller"}},
      {RecipientContent::kBoth,
       true,
       {"< unbenannt >", "Bank, Volksbank", "Bargeld", "Girokonto", "miete",
        "Zahnarzt, Dr. Müller"}},
      {RecipientContent::kBoth,
       false,
       {"Bank, Volksbank", "Bargeld", "Girokonto", "miete", "Zahnarzt, Dr. Müller"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.content) * 10 + c.selection);
    recipients::TRecipientList list;
    list.Fill(c.content, c.selection);
    EXPECT_EQ(Texts(list), c.lines);
  }
  const std::vector<std::string> order = {"Apotheke", "Ärzte",  "Bank",
                                          "bank",     "Straße", "Strasse2"};
  for (std::size_t i = 0; i + 1 < order.size(); ++i) {
    SCOPED_TRACE(order[i]);
    EXPECT_TRUE(recipients::LineTextLess(order[i], order[i + 1]));
    EXPECT_FALSE(recipients::LineTextLess(order[i + 1], order[i]));
  }
  recipients::TRecipientList both;
  both.Fill(RecipientContent::kBoth, true);
  EXPECT_TRUE(both.At(0)->IsUnnamed());
  EXPECT_FALSE(both.At(2)->isRecipient);
  EXPECT_EQ(both.At(3)->key, 0);  // Girokonto is account 0
  EXPECT_EQ(both.At(1)->key, 3);
}

TEST_F(RecipientListTest, DetailsAndButtonsFollowTheSelectedLine) {
  AddRecipient("Miete", "Hausverwaltung", 37050198.0, 12345.0);
  TRecipientListLogic logic(RecipientContent::kBoth, true);
  logic.Fill();
  EXPECT_EQ(logic.Selected(), 0);
  EXPECT_FALSE(logic.ButtonStates().editEnabled);  // "< unbenannt >"
  EXPECT_TRUE(logic.ButtonStates().newEnabled);

  recipients::RecipientDetails d = logic.Select(2);  // Girokonto
  EXPECT_EQ(d.bankName, "Sparkasse KölnBonn");
  EXPECT_EQ(d.bankCode, "37050198");
  EXPECT_EQ(d.accountNumber, "1234567897");
  EXPECT_FALSE(logic.ButtonStates().deleteEnabled);

  d = logic.Select(1);  // Bargeld: no bank code, no number
  EXPECT_EQ(d.bankCode, "");
  EXPECT_EQ(d.accountNumber, "");

  d = logic.Select(3);  // Miete, Hausverwaltung
  EXPECT_EQ(d.accountNumber, "12345");
  EXPECT_TRUE(logic.ButtonStates().editEnabled);
  EXPECT_TRUE(logic.ButtonStates().deleteEnabled);

  TRecipientListLogic accountsOnly(RecipientContent::kOwnAccounts, true);
  accountsOnly.Fill();
  EXPECT_FALSE(accountsOnly.ButtonStates().newEnabled);

  recipients::RecipientEntry address;
  address.Street = "Ring 1";
  address.Phone = "0221 1";
  EXPECT_EQ(recipients::DetailsOf(address).address, "Ring 1, 0221 1");
  address.City = "50667 Köln";
  EXPECT_EQ(recipients::DetailsOf(address).address, "Ring 1, 50667 Köln, 0221 1");
}

TEST_F(RecipientListTest, NewAndEditedLinesCarryTheCommaUntilTheListIsFilledAgain) {
  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("ADRESSEINGABE", platform::IDOK, [](platform::DialogRequest& r) {
    EXPECT_EQ(r.caption, "Neuen Empfänger eingeben...");
    static_cast<recipients::RecipientEntryData*>(r.data)->entry.ShortName = "Verein";
  });
  TRecipientListLogic logic(RecipientContent::kRecipients, false);
  logic.Fill();
  ASSERT_TRUE(logic.New(platform::kNoWindow));
  EXPECT_EQ(Texts(logic.List()), (std::vector<std::string>{"Verein, "}));
  EXPECT_EQ(logic.Selected(), 0);
  const std::int32_t key = logic.List().At(0)->key;
  ASSERT_TRUE(recipients::ReadRecipient(key).has_value());

  responder.ExpectDialog("ADRESSEINGABE", platform::IDOK, [](platform::DialogRequest& r) {
    EXPECT_EQ(r.caption, "Bankverbindung bearbeiten...");
    auto& entry = static_cast<recipients::RecipientEntryData*>(r.data)->entry;
    EXPECT_EQ(entry.ShortName, "Verein");
    entry.ShortName = "Alpenverein";
  });
  ASSERT_TRUE(logic.Edit(platform::kNoWindow));
  EXPECT_EQ(Texts(logic.List()), (std::vector<std::string>{"Alpenverein, "}));
  EXPECT_EQ(recipients::ReadRecipient(key)->ShortName, "Alpenverein");

  logic.Fill();
  EXPECT_EQ(Texts(logic.List()), (std::vector<std::string>{"Alpenverein"}));
}

TEST_F(RecipientListTest, DeletingTheLastLineSelectsTheNewLast) {
  AddRecipient("Anna", "");
  AddRecipient("Berta", "");
  AddRecipient("Clara", "");
  testsupport::ScriptedResponder responder;
  TRecipientListLogic logic(RecipientContent::kRecipients, false);
  logic.Fill();
  logic.Select(2);
  responder.ExpectBox("RALO - Kassiopa", "Empfänger 'Clara' wird gelöscht.", platform::IDCANCEL);
  EXPECT_FALSE(logic.Delete(platform::kNoWindow));
  EXPECT_EQ(logic.List().Count(), 3);
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Stop);
  EXPECT_EQ(responder.Last().buttons, platform::BoxButtons::OkCancel);

  responder.ExpectBox("RALO - Kassiopa", "Empfänger 'Clara' wird gelöscht.", platform::IDOK);
  ASSERT_TRUE(logic.Delete(platform::kNoWindow));
  EXPECT_EQ(Texts(logic.List()), (std::vector<std::string>{"Anna", "Berta"}));
  EXPECT_EQ(logic.Selected(), 1);
  EXPECT_FALSE(recipients::ReadRecipient(3).has_value());

  logic.Select(0);
  responder.Answer(platform::IDOK);
  ASSERT_TRUE(logic.Delete(platform::kNoWindow));
  EXPECT_EQ(logic.Selected(), 0);  // the same position
  EXPECT_EQ(logic.List().At(0)->text, "Berta");
}

TEST_F(RecipientListTest, OkHandsBackTheLineAndTheUnnamedLineGivesAClearedEntry) {
  const std::int32_t key = AddRecipient("Miete", "Hausverwaltung", 37050198.0, 12345.0);
  TRecipientListLogic logic(RecipientContent::kBoth, true);
  logic.Fill();
  recipients::RecipientEntry result;
  result.ShortName = "alt";
  ASSERT_TRUE(logic.Take(platform::kNoWindow, result));
  EXPECT_EQ(result, recipients::RecipientEntry());
  EXPECT_EQ(result.Key, recipients::kUnnamedKey);
  EXPECT_TRUE(result.IsRecipient);

  logic.Select(3);
  ASSERT_TRUE(logic.Take(platform::kNoWindow, result));
  EXPECT_EQ(result.Key, key);
  EXPECT_EQ(result.Name, "Hausverwaltung");
  EXPECT_EQ(result.AccountNumber, 12345.0);

  logic.Select(2);
  ASSERT_TRUE(logic.Take(platform::kNoWindow, result));
  EXPECT_FALSE(result.IsRecipient);
  EXPECT_EQ(result.Key, 0);
  EXPECT_EQ(result.ShortName, "Girokonto");

  // A recipient deleted by someone else meanwhile: told, and a cleared entry.
  ASSERT_TRUE(recipients::DeleteRecipient(key));
  logic.Select(3);
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("RALO - Kassiopa", "Konnte Eintrag nicht lesen!");
  ASSERT_TRUE(logic.Take(platform::kNoWindow, result));
  EXPECT_EQ(result, recipients::RecipientEntry());
  EXPECT_EQ(beeps.Count(), 1);

  logic.Select(-1);
  EXPECT_FALSE(logic.Take(platform::kNoWindow, result));
}

TEST_F(RecipientListTest, GetAndStoreNewRecipientTellTheirFailures) {
  recipients::RecipientEntry entry;
  entry.ShortName = "Strom";
  entry.Name = "Stadtwerke";
  const std::int32_t key = recipients::StoreNewRecipient(entry);
  ASSERT_GT(key, 0);
  recipients::RecipientEntry read;
  ASSERT_TRUE(recipients::GetRecipient(key, true, read));
  EXPECT_EQ(read.Name, "Stadtwerke");
  EXPECT_EQ(read.Key, key);
  ASSERT_TRUE(recipients::GetRecipient(1, false, read));
  EXPECT_EQ(read.ShortName, "Bargeld");

  testsupport::ScriptedResponder responder;
  responder.ExpectBox("RALO - Kassiopa", "Konnte Adresse nicht lesen!");
  EXPECT_FALSE(recipients::GetRecipient(key + 1, true, read));
  EXPECT_EQ(read.ShortName, "Bargeld");  // unchanged
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Exclamation);

  recipients::ScopedRecipientSources none(recipients::RecipientSources{});
  responder.ExpectBox("RALO - Kassiopa", "Konnte Eintrag nicht schreiben!");
  EXPECT_EQ(recipients::StoreNewRecipient(entry), 0);
}

// The foreign IBAN and BIC live in IBAN.DAT beside the ADR record: stored with a new
// recipient, read with it, replaced or removed by its update, gone with its deletion; a
// damaged IBAN.DAT fails the update whole, the ADR record included.
TEST_F(RecipientListTest, AForeignBankConnectionFollowsItsRecipient) {
  recipients::RecipientEntry entry;
  entry.ShortName = "Paris";
  entry.Name = "Jean Exemple";
  entry.Iban = "FR1420041010050500013M02606";
  entry.Bic = "PSSTFRPPPAR";
  const std::int32_t key = recipients::StoreNewRecipient(entry);
  ASSERT_GT(key, 0);
  recipients::RecipientEntry read;
  ASSERT_TRUE(recipients::GetRecipient(key, true, read));
  EXPECT_EQ(read.Iban, entry.Iban);
  EXPECT_EQ(read.Bic, entry.Bic);

  read.Iban = "AT611904300234573201";
  read.Bic.clear();
  ASSERT_TRUE(recipients::UpdateRecipient(read));
  ASSERT_TRUE(recipients::GetRecipient(key, true, read));
  EXPECT_EQ(read.Iban, "AT611904300234573201");
  EXPECT_EQ(read.Bic, "");

  const std::vector<std::uint8_t> damaged{1, 0, 1, 0, 0, 0, 9};
  dir.WriteFile("IBAN.DAT", damaged);
  read.Name = "Jean Exemple SARL";
  EXPECT_FALSE(recipients::UpdateRecipient(read));
  EXPECT_EQ(recipients::ReadRecipient(key)->Name, "Jean Exemple") << "ADR as before";
  EXPECT_EQ(dir.ReadFile("IBAN.DAT"), damaged);
  std::filesystem::remove(dir.File("IBAN.DAT"));

  ASSERT_TRUE(recipients::UpdateRecipient(read));
  ASSERT_TRUE(recipients::GetRecipient(key, true, read));
  EXPECT_EQ(read.Iban, "AT611904300234573201");
  ASSERT_TRUE(recipients::DeleteRecipient(key));
  store::TIbanDirectory ibans;
  ASSERT_TRUE(store::LoadIbanDirectory(ibans));
  EXPECT_EQ(ibans.Size(), 0u);
}

}  // namespace
}  // namespace recipientstest
