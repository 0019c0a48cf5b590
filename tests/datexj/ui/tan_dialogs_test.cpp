// The dialogs TanVerwaltung and TanEingabe, driven through their ids as the user would:
// entries with their messages, removal with the selection that follows, OK and Cancel.

#include "datexj/ui/tan_dialogs.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../tan_test_helper.h"
#include "platform/message_boxes.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace datexj::ui {
namespace {

using tantest::ContentOf;
using tantest::Giro4711;
using tantest::PutTanFile;

// Runs `action` on the open modal dialog of `resource` as soon as it shows.
void When(const std::string& resource, std::function<void(qtplatform::TDialog&)> action) {
  auto* timer = new QTimer;
  timer->setInterval(2);
  QObject::connect(timer, &QTimer::timeout, [timer, resource, action] {
    auto* dialog = dynamic_cast<qtplatform::TDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->ResourceName() != resource || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(*dialog);
  });
  timer->start();
}

std::vector<std::string> Shown(const qtplatform::TDialog& dialog) {
  std::vector<std::string> items;
  for (int i = 0; i < dialog.Count(tan_id::kList); ++i)
    items.push_back(dialog.ItemText(tan_id::kList, i));
  return items;
}

class TanDialogsTest : public ::testing::Test {
protected:
  testsupport::TempDataDir dir;
};

TEST_F(TanDialogsTest, EntriesAreCheckedAndAddedUntilBeenden) {
  testsupport::ScriptedResponder responder;
  TTanListDialog dialog(nullptr, Giro4711());
  ASSERT_TRUE(dialog.Prepare());
  dialog.open();
  EXPECT_EQ(dialog.Text(tan_id::kName), "Girokonto");
  EXPECT_EQ(dialog.Text(tan_id::kBank), "Stadtsparkasse");
  EXPECT_EQ(dialog.Text(tan_id::kAccount), "0000000004711");
  EXPECT_EQ(dialog.Text(tan_id::kBankCode), "100 200 30");
  EXPECT_EQ(dialog.Text(tan_id::kCount), "0");
  EXPECT_FALSE(dialog.Control(tan_id::kRemove)->isEnabled());

  responder.ExpectBox("Fehlende Eingabe", "An dieser Stelle muß etwas eingegeben werden!",
                      platform::IDOK);
  responder.ExpectBox("Eingabefehler",
                      "Eine Transaktionsnummer muß aus genau sechs Ziffern bestehen.",
                      platform::IDOK);
  responder.ExpectBox("Eingabefehler",
                      "Eine Transaktionsnummer muß aus genau sechs Ziffern bestehen.",
                      platform::IDOK);
  responder.ExpectBox("Hinweis", "Diese Transaktionsnummer ist schon eingetragen.", platform::IDOK);
  std::vector<std::string> fieldAfter;
  When(kTanEntryResource, [&](qtplatform::TDialog& entry) {
    EXPECT_EQ(entry.windowTitle().toStdString(), "Transaktionsnummer einfügen");
    for (const char* text : {"", "12345", "12a456", "123456", "654321", "123456"}) {
      entry.SetText(tan_id::kEntry, text);
      entry.Command(platform::IDOK);
      fieldAfter.push_back(entry.Text(tan_id::kEntry));
    }
    entry.Command(tan_id::kClose);
  });
  dialog.Command(tan_id::kAdd);
  EXPECT_EQ(fieldAfter, (std::vector<std::string>{"", "12345", "12a456", "", "", "123456"}));
  EXPECT_EQ(responder.Shown()[1].icon, platform::BoxIcon::Exclamation);
  EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"123456", "654321"}));
  // The duplicate's entry is selected alone.
  EXPECT_EQ(dialog.SelItems(tan_id::kList), (std::vector<int>{0}));
  EXPECT_EQ(dialog.Text(tan_id::kCount), "2");
  EXPECT_TRUE(dialog.Control(tan_id::kRemove)->isEnabled());

  dialog.Command(platform::IDOK);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(FindTanFile(Giro4711()).content.tans, (std::vector<std::string>{"123456", "654321"}));
}

TEST_F(TanDialogsTest, MinusOneRemovesTheSelectedAndSelectsTheNext) {
  PutTanFile(
      dir, 0,
      EncodeTanFile(ContentOf(Giro4711(), {"111111", "222222", "333333", "444444", "555555"})));
  testsupport::ScriptedResponder responder;
  testsupport::CountingBeeper beeper;
  TTanListDialog dialog(nullptr, Giro4711());
  ASSERT_TRUE(dialog.Prepare());
  dialog.open();
  EXPECT_EQ(dialog.Text(tan_id::kCount), "5");

  dialog.Command(tan_id::kRemove);  // nothing selected
  EXPECT_EQ(beeper.Count(), 1);
  EXPECT_EQ(dialog.Count(tan_id::kList), 5);

  dialog.SetSel(tan_id::kList, 2, true);
  dialog.Command(tan_id::kRemove);
  EXPECT_EQ(Shown(dialog), (std::vector<std::string>{"111111", "222222", "444444", "555555"}));
  EXPECT_EQ(dialog.SelItems(tan_id::kList), (std::vector<int>{2}));
  dialog.SetSel(tan_id::kList, -1, false);
  dialog.SetSel(tan_id::kList, 3, true);
  dialog.Command(tan_id::kRemove);
  EXPECT_EQ(dialog.SelItems(tan_id::kList), (std::vector<int>{2}));
  EXPECT_EQ(dialog.Text(tan_id::kCount), "3");
  dialog.SetSel(tan_id::kList, -1, true);
  dialog.Command(tan_id::kRemove);
  EXPECT_EQ(dialog.Count(tan_id::kList), 0);
  EXPECT_FALSE(dialog.Control(tan_id::kRemove)->isEnabled());

  // Cancel asks; "Nein" keeps the dialog and the list, "Ja" closes without saving.
  responder.ExpectBox("Frage",
                      "Wollen Sie wirklich alle Änderungen der Transaktionsnummernliste verwerfen?",
                      platform::IDNO);
  responder.ExpectBox("Frage",
                      "Wollen Sie wirklich alle Änderungen der Transaktionsnummernliste verwerfen?",
                      platform::IDYES);
  dialog.Command(platform::IDCANCEL);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(responder.Shown()[0].icon, platform::BoxIcon::Question);
  EXPECT_EQ(responder.Shown()[0].buttons, platform::BoxButtons::YesNo);
  dialog.Command(platform::IDCANCEL);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(TanCount(Giro4711()), 5);
}

TEST_F(TanDialogsTest, OkWithAnEmptiedListRemovesTheFileAndAnUnchangedOneClosesAtOnce) {
  PutTanFile(dir, 0, EncodeTanFile(ContentOf(Giro4711(), {"111111"})));
  testsupport::ScriptedResponder responder;
  {
    TTanListDialog dialog(nullptr, Giro4711());
    ASSERT_TRUE(dialog.Prepare());
    dialog.open();
    dialog.Command(platform::IDCANCEL);  // unchanged: no question
    EXPECT_FALSE(dialog.isVisible());
  }
  TTanListDialog dialog(nullptr, Giro4711());
  ASSERT_TRUE(dialog.Prepare());
  dialog.open();
  dialog.SetSel(tan_id::kList, 0, true);
  dialog.Command(tan_id::kRemove);
  dialog.Command(platform::IDOK);
  EXPECT_FALSE(dir.Exists(tantest::TanFileName(0)));
  EXPECT_EQ(TanCount(Giro4711()), -1);
}

TEST_F(TanDialogsTest, ADamagedListIsReplacedOnlyAfterYes) {
  std::vector<std::uint8_t> damaged = EncodeTanFile(ContentOf(Giro4711(), {"111111", "222222"}));
  damaged.pop_back();
  PutTanFile(dir, 0, damaged);
  testsupport::ScriptedResponder responder;
  const std::string question =
      "Die Transaktionsnummernliste dieses Kontos (KTO_TAN\\KontoTan.000) ist beschädigt: die "
      "Datei endet vorzeitig (Transaktionsnummer 2).\r\nSoll sie durch eine neue, leere Liste "
      "ersetzt werden?";
  responder.ExpectBox("Achtung", question, platform::IDNO);
  EXPECT_EQ(MakeTanListDialog(nullptr, Giro4711()), nullptr);
  EXPECT_EQ(dir.ReadFile(tantest::TanFileName(0)), damaged);

  responder.ExpectBox("Achtung", question, platform::IDYES);
  std::unique_ptr<TTanListDialog> dialog = MakeTanListDialog(nullptr, Giro4711());
  ASSERT_NE(dialog, nullptr);
  dialog->open();
  EXPECT_EQ(dialog->Count(tan_id::kList), 0);
  dialog->Enter("333333");
  dialog->Command(platform::IDOK);
  EXPECT_EQ(FindTanFile(Giro4711()).content.tans, (std::vector<std::string>{"333333"}));
  EXPECT_EQ(FindTanFile(Giro4711()).path.filename(), "KONTOTAN.000");
}

}  // namespace
}  // namespace datexj::ui
