#include "recipients/ui/recipient_dialogs_ui.h"

#include "payments/iban_entry.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/help_context.h"
#include "recipients/recipient_entry_check.h"
#include "recipients/recipient_fixture.h"
#include "recipients/recipient_store.h"
#include "store/blz_table.h"
#include "store/iban_file.h"
#include "support/scripted_responder.h"

namespace recipientstest {
namespace {

using namespace recipients;
using namespace recipients::ui;

void Click(qtplatform::TDialog& dialog, int id) {
  dialog.ControlAs<QAbstractButton>(id)->click();
}

class RecipientDialogsTest : public RecipientTest {
protected:
  // Banks of BLZ: record i carries the i-th bank in both orders (the test's lists are
  // sorted by code and by name alike).
  void AddBanks(const std::vector<std::pair<std::string, std::string>>& banks) {
    ASSERT_TRUE(database->Blz().Acquire());
    for (const auto& [code, name] : banks) {
      store::TBlzRecord r;
      r.BLZ1 = code;
      r.NAME1 = name;
      r.BLZ2 = code;
      r.NAME2 = name;
      database->Blz().AppendWithNewKey(r);
    }
    database->Blz().Release();
  }
};

TEST_F(RecipientDialogsTest, TheListInEditModeOffersEndInsteadOfCancelAndDeletes) {
  AddRecipient("Miete", "Hausverwaltung", 37050198.0, 12345.0);
  RecipientListData data;
  data.selection = false;
  TAdrDbDialog dialog(nullptr, data);
  ASSERT_TRUE(dialog.IsValid());
  dialog.SetCaption(kEditListCaption);
  dialog.open();
  EXPECT_EQ(platform::CurrentHelpContext(), kListHelpContext);
  EXPECT_FALSE(dialog.Control(platform::IDCANCEL)->isVisible());
  EXPECT_TRUE(dialog.Control(kIdListEnd)->isVisible());
  EXPECT_FALSE(dialog.Control(platform::IDOK)->isEnabled());
  ASSERT_EQ(dialog.Count(kIdList), 3);  // Bargeld, Girokonto, "Miete, Hausverwaltung"
  EXPECT_EQ(dialog.CurSel(kIdList), 0);
  EXPECT_FALSE(dialog.Control(kIdListDelete)->isEnabled());

  dialog.SetCurSel(kIdList, 2);
  EXPECT_EQ(dialog.Text(kIdDetailAccountNumber), "12345");
  EXPECT_EQ(dialog.Text(kIdDetailBankCode), "37050198");
  EXPECT_TRUE(dialog.Control(kIdListDelete)->isEnabled());

  testsupport::ScriptedResponder responder;
  responder.ExpectBox("RALO - Kassiopa", "Empfänger 'Miete, Hausverwaltung' wird gelöscht.",
                      platform::IDOK);
  Click(dialog, kIdListDelete);
  ASSERT_EQ(dialog.Count(kIdList), 2);
  EXPECT_EQ(dialog.CurSel(kIdList), 1);
  EXPECT_FALSE(ReadRecipient(1).has_value());

  Click(dialog, kIdListEnd);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(RecipientDialogsTest, TheDetailsShowTheIbanOfTheBankConnection) {
  AddRecipient("Giro", "Anna Beispiel", 37040044.0, 532013000.0);
  AddRecipient("Strom", "Stadtwerke");
  const std::int32_t paris = AddRecipient("Paris", "Jean Exemple");
  ASSERT_TRUE(store::StoreIbanSideEntry(store::IbanOwner::kRecipient, paris,
                                        {"FR1420041010050500013M02606", "PSSTFRPPPAR"}));
  RecipientListData data;
  data.content = RecipientContent::kRecipients;
  TAdrDbDialog dialog(nullptr, data);
  dialog.open();
  ASSERT_EQ(dialog.Count(kIdList), 4);
  dialog.SetCurSel(kIdList, 1);
  // The BIC follows where the installed bank directory has one.
  EXPECT_TRUE(dialog.Text(kIdDetailIban).starts_with("DE89 3704 0044 0532 0130 00"))
      << dialog.Text(kIdDetailIban);
  dialog.SetCurSel(kIdList, 2);
  EXPECT_EQ(dialog.Text(kIdDetailIban), "FR14 2004 1010 0505 0001 3M02 606 / PSSTFRPPPAR");
  dialog.SetCurSel(kIdList, 3);
  EXPECT_EQ(dialog.Text(kIdDetailIban), "") << "no bank connection, no IBAN";
}

TEST_F(RecipientDialogsTest, SelectionModeHandsBackTheChosenLine) {
  const std::int32_t key = AddRecipient("Strom", "Stadtwerke");
  RecipientListData data;
  data.content = RecipientContent::kRecipients;
  TAdrDbDialog dialog(nullptr, data);
  dialog.open();
  EXPECT_FALSE(dialog.Control(kIdListEnd)->isVisible());
  ASSERT_EQ(dialog.Count(kIdList), 2);
  EXPECT_EQ(dialog.ItemText(kIdList, 0), "< unbenannt >");
  dialog.SetCurSel(kIdList, 1);
  Click(dialog, platform::IDOK);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(data.result.Key, key);
  EXPECT_EQ(data.result.Name, "Stadtwerke");
}

TEST_F(RecipientDialogsTest, TheEntryDialogChecksOnOkAndTakesABankFromTheLookup) {
  RecipientEntryData data;
  data.entry.ShortName = "Miete";
  TAdressEingabeDialog dialog(nullptr, data);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.Text(kIdEntryShortName), "Miete");
  dialog.SetText(kIdEntryAccountNumber, "999");

  testsupport::ScriptedResponder responder;
  responder.ExpectDialog("BLZDB", platform::IDOK, [](platform::DialogRequest& r) {
    static_cast<BankLookupData*>(r.data)->choice = {37050198.0, "Sparkasse KölnBonn"};
  });
  Click(dialog, kIdEntryLookUp);
  EXPECT_EQ(dialog.Text(kIdEntryBank), "Sparkasse KölnBonn");
  EXPECT_EQ(dialog.Text(kIdEntryBankCode), "37050198");
  EXPECT_EQ(dialog.Text(kIdEntryAccountNumber), "");

  // Bank code without account number: the question, and No keeps the dialog.
  responder.ExpectBox(kCheckCaption, kIncompleteText, platform::IDNO);
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  dialog.SetText(kIdEntryAccountNumber, "1234567890");
  responder.ExpectBox(kCheckCaption, kCheckMethodText, platform::IDYES);
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(data.entry.AccountNumber, 1234567890.0);
  EXPECT_EQ(data.entry.BankCode, 37050198.0);
}

TEST_F(RecipientDialogsTest, ATypedIbanIsCheckedAndAGermanOneFillsBankCodeAndAccount) {
  RecipientEntryData data;
  data.entry.ShortName = "Giro";
  data.entry.Name = "Anna Beispiel";
  TAdressEingabeDialog dialog(nullptr, data);
  dialog.open();
  EXPECT_EQ(dialog.Text(kIdEntryIban), "") << "no bank connection yet";

  testsupport::ScriptedResponder responder;
  dialog.SetText(kIdEntryIban, "DE88 3704 0044 0532 0130 00");
  responder.ExpectBox(payments::kIbanEntryCaption,
                      "Die Prüfziffern der IBAN stimmen nicht. Bitte prüfen Sie die Eingabe.");
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());

  dialog.SetText(kIdEntryIban, "de89 3704 0044 0532 0130 00");
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(data.entry.BankCode, 37040044.0);
  EXPECT_EQ(data.entry.AccountNumber, 532013000.0);

  // Shown again, the entry's IBAN is derived from what it stores.
  TAdressEingabeDialog again(nullptr, data);
  again.open();
  EXPECT_EQ(again.Text(kIdEntryIban), "DE89 3704 0044 0532 0130 00");
}

// A foreign IBAN is the whole bank connection: no question about bank code and account
// number, a bad BIC refused, and the entry keeps IBAN and BIC for IBAN.DAT.
TEST_F(RecipientDialogsTest, AForeignIbanWithItsBicIsTakenWithoutBankCode) {
  RecipientEntryData data;
  data.entry.ShortName = "Vermieter";
  data.entry.Name = "Jean Exemple";
  TAdressEingabeDialog dialog(nullptr, data);
  dialog.open();
  testsupport::ScriptedResponder responder;
  dialog.SetText(kIdEntryIban, "fr14 2004 1010 0505 0001 3m02 606");
  dialog.SetText(kIdEntryBic, "PSST");
  responder.ExpectBox(payments::kIbanEntryCaption, payments::kBadBicText);
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  dialog.SetText(kIdEntryBic, "psstfrppxxx");
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(data.entry.Iban, "FR1420041010050500013M02606");
  EXPECT_EQ(data.entry.Bic, "PSSTFRPPXXX");
  EXPECT_FALSE(IsGiven(data.entry.BankCode));

  TAdressEingabeDialog again(nullptr, data);
  again.open();
  EXPECT_EQ(again.Text(kIdEntryIban), "FR14 2004 1010 0505 0001 3M02 606");
  EXPECT_EQ(again.Text(kIdEntryBic), "PSSTFRPPXXX");
}

TEST_F(RecipientDialogsTest, TheLookupListsEveryBankAndFollowsTheTypedCode) {
  AddBanks({{"10000000", "Bundesbank"},
            {"37050198", "ING-DiBa"},
            {"37069520", "Sparkasse"},
            {"50010517", "Volksbank"}});

  BankLookupData data;
  TBlzDbDialog dialog(nullptr, data);
  ASSERT_TRUE(dialog.OpenTable());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Bankleitzahl - Datenbank");
  EXPECT_TRUE(dialog.IsChecked(kIdByName));
  EXPECT_EQ(dialog.Count(kIdLookupList), 4);

  Click(dialog, kIdByCode);
  EXPECT_EQ(dialog.Order(), BankOrder::kByCode);
  auto* edit = dialog.ControlAs<QLineEdit>(kIdLookupCombo);
  QTest::keyClicks(edit, "3706");
  EXPECT_EQ(dialog.CurSel(kIdLookupList), 2);
  EXPECT_EQ(edit->text().toStdString(), "37069520");
  EXPECT_EQ(edit->selectedText().toStdString(), "9520");
  Click(dialog, platform::IDOK);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(data.choice.code, 37069520.0);
  EXPECT_EQ(data.choice.name, "Sparkasse");
}

// The name index orders ü with u, so "Sparkasse Dü" first finds Duderstadt; the typed
// text must stay and the search go on, up to Düsseldorf.
TEST_F(RecipientDialogsTest, TypingANameWithAnUmlautFindsItsBank) {
  AddBanks({{"26051260", "Sparkasse Duderstadt"},
            {"26051261", "Sparkasse Düsseldorf"},
            {"26051262", "Volksbank"}});

  BankLookupData data;
  TBlzDbDialog dialog(nullptr, data);
  ASSERT_TRUE(dialog.OpenTable());
  dialog.open();
  auto* edit = dialog.ControlAs<QLineEdit>(kIdLookupCombo);
  QTest::keyClicks(edit, "Sparkasse D");
  // keyClicks takes ASCII only: the ü as the keyboard sends it.
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_Udiaeresis, QString::fromUtf8("ü"),
                      Qt::NoModifier);
  EXPECT_EQ(edit->text().toStdString(), "Sparkasse Düderstadt");
  EXPECT_EQ(edit->selectedText().toStdString(), "derstadt");
  QTest::keyClicks(edit, "sseldorf");
  EXPECT_EQ(edit->text().toStdString(), "Sparkasse Düsseldorf");
  EXPECT_EQ(dialog.CurSel(kIdLookupList), 1);
}

TEST_F(RecipientDialogsTest, ALookupWithoutItsTableSaysSoAndEnds) {
  ScopedRecipientSources none(RecipientSources{});
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("RALO - Kassiopa", "Konnte blz.db nicht öffnen!");
  BankLookupData data;
  TBlzDbDialog dialog(nullptr, data);
  EXPECT_FALSE(dialog.OpenTable());
}

}  // namespace
}  // namespace recipientstest
