// The planning windows offscreen: PLAN_ALG's start values, its enabling after every radio
// change and what OK hands over; PLAN_STAT's texts, its progress and its cancel.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "ledger/run/pending_run.h"
#include "planning/plan_dialog.h"
#include "planning/ui/plan_dialogs.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "support/scripted_responder.h"

namespace planning::ui {
namespace {

using namespace planning::plan_ids;

class PlanDialogsTest : public ::testing::Test {
protected:
  platform::ScopedToday m_today{base::TDate{15, 6, 1996}};
  testsupport::ScriptedResponder m_responder;
};

TEST_F(PlanDialogsTest, PlanAlgStartsWithOneAccountAndTheYearEndAndHandsOverTheChoice) {
  SimulationParams params;
  TPlanAlgDlg dialog(nullptr, {{4, "Girokonto"}, {7, "Geheimkonto"}}, params);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Angaben zum Planspiel");
  EXPECT_TRUE(dialog.IsChecked(kOneAccount));
  EXPECT_TRUE(dialog.IsChecked(kAskDate));
  EXPECT_EQ(dialog.Text(kDate), "31.12.1996");
  EXPECT_EQ(dialog.Count(kAccountList), 2);
  EXPECT_TRUE(dialog.Control(kAccountList)->isEnabled());
  EXPECT_TRUE(dialog.Control(kDate)->isEnabled());
  EXPECT_FALSE(dialog.Control(kAmount)->isEnabled());

  // No entry chosen.
  m_responder.ExpectBox("Fehler", kNoAccountChosenText);
  dialog.Command(platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(base::IsEmptyLong(params.account));

  dialog.SetCurSel(kAccountList, 1);
  dialog.ControlAs<QRadioButton>(kAskAmount)->click();
  EXPECT_FALSE(dialog.Control(kDate)->isEnabled());
  EXPECT_TRUE(dialog.Control(kAmount)->isEnabled());
  dialog.SetText(kAmount, "2.000,00");
  dialog.Command(platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(params.account, 7);
  EXPECT_EQ(params.targetAmount, 2000.0);
  EXPECT_TRUE(base::IsEmpty(params.targetDate));
}

TEST_F(PlanDialogsTest, AllAccountsRemovesTheSelectionAndClosesTheList) {
  SimulationParams params;
  TPlanAlgDlg dialog(nullptr, {{4, "Girokonto"}}, params);
  dialog.show();
  QApplication::processEvents();
  dialog.SetCurSel(kAccountList, 0);
  dialog.ControlAs<QRadioButton>(kAllAccounts)->click();
  EXPECT_EQ(dialog.CurSel(kAccountList), -1);
  EXPECT_FALSE(dialog.Control(kAccountList)->isEnabled());
  EXPECT_TRUE(dialog.Command(platform::IDOK));
  EXPECT_TRUE(base::IsEmptyLong(params.account));
  EXPECT_EQ(params.targetDate, (base::TDate{31, 12, 1996}));
}

TEST_F(PlanDialogsTest, PlanStatShowsTheRunAndItsCancelStopsIt) {
  bool cancelled = false;
  TPlanStatus status(nullptr, "'Girokonto'", "am 31.12.2030.", [&] { cancelled = true; });
  status.show();
  QApplication::processEvents();
  const auto text = [&](int id) {
    return status.findChild<QLabel*>(QStringLiteral("id%1").arg(id))->text().toStdString();
  };
  EXPECT_EQ(status.windowTitle().toStdString(), "RALO - Kassiopa Planspiel");
  EXPECT_EQ(text(100), "'Girokonto'");
  EXPECT_EQ(text(101), "am 31.12.2030.");
  ledger::ForecastProgress progress{base::TDate{1, 3, 2001}, -1234.5};
  platform::SendMessage(status.Handle(), platform::WM_FORECASTPROGRESS, 0,
                        reinterpret_cast<platform::LParam>(&progress));
  EXPECT_EQ(text(102), "01.03.2001");
  EXPECT_EQ(text(103), "-1.234,50");
  status.findChild<QPushButton*>(QStringLiteral("id2"))->click();
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(status.isVisible());
}

}  // namespace
}  // namespace planning::ui
