#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "base/string_table.h"
#include "datexj/list_file_io.h"
#include "datexj/modem_list.h"
#include "datexj/short_dial_list.h"
#include "datexj/ui/access_data_dialog.h"
#include "datexj/ui/modem_dialogs.h"
#include "datexj/ui/short_dial_dialogs.h"
#include "platform/window_messages.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace datexjui {
namespace {

void Click(qtplatform::TDialog& dialog, int id) {
  dialog.ControlAs<QAbstractButton>(id)->click();
}

class DatexJDialogsTest : public ::testing::Test {
protected:
  testsupport::TempDataDir m_dir;
  testsupport::CountingBeeper m_beeps;
};

TEST_F(DatexJDialogsTest, ModemChoiceEditsTheListAndAppliesTheModem) {
  ASSERT_TRUE(datexj::SaveModemList(m_dir.Path(), datexj::DeliveredModemList()));
  std::filesystem::remove(m_dir.File(datexj::kModemListFileName));  // the copy is read
  datexj::DatexJParams params;
  std::int32_t index = 2;
  testsupport::ScriptedResponder responder;
  TModemAuswahl dialog(nullptr, params, index);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Modem-Auswahl");
  EXPECT_EQ(dialog.Count(111), 5);
  EXPECT_EQ(dialog.CurSel(111), 2);
  EXPECT_EQ(dialog.ItemText(111, 2), "Hayes 1200 / 75 (Btx-Modem)\t1200 / 75");

  // "neu" copies the commands of the selected modem; the user names it.
  responder.ExpectDialog("Modem_Neu", platform::IDOK, [](platform::DialogRequest& r) {
    auto* edit = dynamic_cast<ModemEdit*>(r.data);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->entry.BaudRate, "2400");
    EXPECT_EQ(edit->entry.Init, "AT&F E0 V1 Q0 B2");
    edit->entry.Name = "Eigenes Modem";
    edit->entry.BaudRate = "1200";
  });
  Click(dialog, 310);
  EXPECT_EQ(dialog.Count(111), 6);
  EXPECT_EQ(dialog.CurSel(111), 5);

  Click(dialog, 312);  // beenden
  EXPECT_EQ(index, 5);
  EXPECT_EQ(params.BaudRate, 1200);
  EXPECT_TRUE(params.DisplayFlags & datexj::kFastSend);
  EXPECT_EQ(params.ModemInit, "ATZ|~~AT&F E0 V1 Q0 B2");
  const auto written = datexj::ReadWholeFile(m_dir.File(datexj::kModemListFileName));
  ASSERT_TRUE(written);
  EXPECT_EQ(written, datexj::ReadWholeFile(m_dir.File(datexj::kModemListCopyFileName)));
  std::string error;
  EXPECT_EQ(datexj::ParseModemList(*written, error)->entries.back().Name, "Eigenes Modem");
}

TEST_F(DatexJDialogsTest, DeletingTheLastModemDisablesTheButtons) {
  datexj::ModemList one;
  one.entries.push_back({"Einziges", "2400", "ATDT", "ATZ", "ATE0", "ATH"});
  ASSERT_TRUE(datexj::SaveModemList(m_dir.Path(), one));
  datexj::DatexJParams params;
  const datexj::DatexJParams before = params;
  std::int32_t index = 0;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Eintrag löschen", "Eintrag wird gelöscht", platform::IDOK);
  TModemAuswahl dialog(nullptr, params, index);
  dialog.open();
  Click(dialog, 311);
  EXPECT_EQ(dialog.Count(111), 0);
  for (int id : {311, 312, 313}) EXPECT_FALSE(dialog.Control(id)->isEnabled()) << id;
  EXPECT_EQ(index, 0);
  EXPECT_EQ(params, before);
  // Nothing is written before "beenden".
  EXPECT_EQ(datexj::LoadModemList(m_dir.Path()).entries.size(), 1u);
}

TEST_F(DatexJDialogsTest, ModemEntryRefusesABaudRateWithAUnit) {
  datexj::ModemEntry entry{"M", "2400 bps", "ATDT", "ATZ", "ATE0", "ATH"};
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Eingabefehler", base::StringText(401), platform::IDOK);
  TModemNeu dialog(nullptr, entry);
  dialog.open();
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(m_beeps.Count(), 1);
  dialog.SetText(122, "1200 / 75");
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(entry.BaudRate, "1200 / 75");
}

TEST_F(DatexJDialogsTest, AccessDataGuestNoticeEmptiesTheAccessItems) {
  datexj::DatexJParams params;
  params.PhoneNumber = "01910";
  params.AutoDial = true;
  params.AutoLogin = true;
  params.CoUserNo = "0001";
  params.Password = "geheim";
  testsupport::ScriptedResponder responder;
  TTeilnehmerdatenDlg dialog(nullptr, params);
  dialog.open();
  EXPECT_FALSE(dialog.Control(108)->isEnabled());  // not mobile
  // Clicking "Anwahl automatisch" twice leaves automatic log-in unchecked.
  Click(dialog, 102);
  EXPECT_FALSE(dialog.Control(106)->isEnabled());
  Click(dialog, 102);
  EXPECT_TRUE(dialog.Control(106)->isEnabled());
  EXPECT_FALSE(dialog.IsChecked(106));
  Click(dialog, 106);
  // Cancel on the guest notice keeps the dialog and the data.
  responder.ExpectBox("Hinweis", base::StringText(405), platform::IDCANCEL);
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(params.CoUserNo, "0001");
  responder.ExpectBox("Hinweis", base::StringText(405), platform::IDOK);
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(params.CoUserNo, "");
  EXPECT_EQ(params.Password, "");
  EXPECT_TRUE(params.AutoLogin);
}

TEST_F(DatexJDialogsTest, AccessDataErrorsKeepTheDialogOpen) {
  datexj::DatexJParams params;
  params.PhoneNumber = "01910";
  params.AutoDial = true;
  params.AutoLogin = true;
  params.Mobile = true;
  params.SubscriberNo = "123456789";
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Eingabefehler", base::StringText(402), platform::IDOK);
  TTeilnehmerdatenDlg dialog(nullptr, params);
  dialog.open();
  EXPECT_TRUE(dialog.Control(108)->isEnabled());
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(params.SubscriberNo, "123456789");
}

TEST_F(DatexJDialogsTest, ShortDialListStartsWithTheAccessPageAndSends) {
  testsupport::ScriptedResponder responder;
  const RowReader rows = [](int row, int, int) {
    return row == 1 ? std::string("  Musterbank  Online") : std::string("weiter 20000");
  };
  TKurzwahlListe dialog(nullptr, rows);
  dialog.open();
  EXPECT_TRUE(std::filesystem::exists(m_dir.File(datexj::kShortDialFileName)));
  ASSERT_EQ(dialog.Count(100), 1);
  EXPECT_EQ(dialog.ItemText(100, 0), "RALO\t*ralo#");
  EXPECT_TRUE(dialog.Control(352)->isEnabled());
  EXPECT_FALSE(dialog.Control(313)->isEnabled());
  EXPECT_FALSE(dialog.Control(311)->isEnabled());

  responder.ExpectDialog("Kurzwahl_Daten", platform::IDOK, [](platform::DialogRequest& r) {
    auto* edit = dynamic_cast<ShortDialEdit*>(r.data);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->entry.Target, "Musterbank");
    EXPECT_EQ(edit->entry.Code, "*20000#");
  });
  Click(dialog, 310);
  ASSERT_EQ(dialog.Count(100), 2);
  EXPECT_EQ(dialog.CurSel(100), 1);
  EXPECT_TRUE(dialog.Control(311)->isEnabled());
  EXPECT_EQ(datexj::OpenShortDialList(m_dir.Path()).entries.size(), 2u);
  Click(dialog, 352);
  EXPECT_EQ(dialog.Result(),
            "\x13"
            "20000\x1C");
}

}  // namespace
}  // namespace datexjui
