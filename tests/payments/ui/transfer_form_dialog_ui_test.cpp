#include "payments/ui/transfer_form_dialog_ui.h"

#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>

#include "payments/transfer_form_settings.h"
#include "platform/window_messages.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace paymentsui {
namespace {

class UebVorDlgTest : public ::testing::Test {
protected:
  ~UebVorDlgTest() override {
    payments::CurrentTransferFormSettings() = payments::TransferFormSettings();
    payments::TransferFormSettingsDamaged() = false;
  }
  testsupport::TempDataDir m_dir;
  testsupport::CountingBeeper m_beeps;
};

TEST_F(UebVorDlgTest, ShowsTheSettingsAndOkStoresTheCheckedOnes) {
  payments::TransferFormDialogData data;
  data.settings.Endless = true;
  data.settings.EndlessX = 20.5;
  TUebVorDlg dialog(nullptr, data);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), payments::kTransferFormDialogCaption);
  EXPECT_TRUE(dialog.IsChecked(payments::kIdContinuousForms));
  EXPECT_FALSE(dialog.IsChecked(payments::kIdSingleSheets));
  EXPECT_EQ(dialog.FieldText(payments::kIdEndlessX), "20,5");

  // A faulty field keeps the dialog open with the reader's message.
  testsupport::ScriptedResponder responder;
  dialog.SetFieldText(payments::kIdSheetX, "7a");
  responder.Answer(platform::IDOK);
  dialog.ControlAs<QPushButton>(payments::kIdTransferFormOk)->click();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(std::filesystem::exists(m_dir.File("UEB_KONF.DAT")));

  dialog.ControlAs<QRadioButton>(payments::kIdSingleSheets)->click();
  dialog.SetFieldText(payments::kIdSheetX, "70");
  dialog.SetFieldText(payments::kIdSheetY, "10");
  dialog.ControlAs<QPushButton>(payments::kIdTransferFormOk)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_FALSE(data.settings.Endless);
  EXPECT_EQ(data.settings.StripX, 12.0);
  EXPECT_EQ(payments::CurrentTransferFormSettings(), data.settings);
  const payments::TransferFormSettingsLoad stored = payments::LoadTransferFormSettings(false);
  EXPECT_EQ(stored.state, payments::SettingsFileState::kRead);
  EXPECT_EQ(stored.settings.SheetX, 70.0);
  EXPECT_EQ(stored.settings.StripY, 120.0);
}

}  // namespace
}  // namespace paymentsui
