// The dialogs of the investment and credit calculators and of the asset register, driven
// through their control ids; the dialogs they open are answered by the scripted responder.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/stream_registry.h"
#include "base/string_table.h"
#include "calculators/calculate_credit.h"
#include "calculators/printouts.h"
#include "calculators/ui/asset_dialogs.h"
#include "calculators/ui/conditions_dialog.h"
#include "calculators/ui/credit_dialogs.h"
#include "calculators/ui/investment_dialogs.h"
#include "payments/fake_printer.h"
#include "payments/print_failure.h"
#include "payments/printer_selection.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "support/counting_beeper.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace calculators::ui {
namespace {

// The dialogs run on real Qt widgets, but their files live in a temporary folder that starts
// empty, so a test that needs stored data writes it first. Today is pinned because the asset
// dialog grows values up to the current date.
class CalculatorDialogsTest : public ::testing::Test {
protected:
  CalculatorDialogsTest() {
    // The record types are registered before a test body runs, since the tests save lists to files
    // and load them back.
    RegisterInvestmentTypes(base::StreamRegistry());
    RegisterCreditTypes(base::StreamRegistry());
    RegisterAssetTypes(base::StreamRegistry());
  }

  // 9,500 DM paid out in 12 rates of 860.66 DM at 16 %.
  static CreditCostsData NordbankCosts() {
    // The derived values are the same wherever this helper is used: 12 times 860.66 is a rate sum
    // of 10,327.92, the costs are 827.92 above the payout, and 10,327.92 / 9,500 gives a ratio of
    // 108.71 percent.
    CreditCostsData data;
    data.lender = "Nordbank";
    data.costs = ComputeCreditCosts(9500.0, 12.0, 860.66, 16.0);
    return data;
  }
  static void Click(qtplatform::TDialog& dialog, int id) {
    // The cast is to the common button base, so this serves push buttons and radio buttons alike.
    // Qt ignores click() on a disabled button, so a step that relies on a click also relies on the
    // button being enabled.
    dialog.ControlAs<QAbstractButton>(id)->click();
  }

  testsupport::TempDataDir m_dir;
  testsupport::CountingBeeper m_beeps;
  platform::ScopedToday m_today{{15, 6, 1996}};
};

TEST_F(CalculatorDialogsTest, InvestmentDialogCalculatesAndStoresOnOk) {
  RecordEdit<Investment> edit;
  edit.caption = "Anlagerechner: Neue Anlage";
  edit.helpContext = kNewInvestmentHelpContext;
  testsupport::ScriptedResponder responder;
  TInvestmentDialog dialog(nullptr, edit);
  ASSERT_TRUE(dialog.IsValid());
  // open() returns at once, unlike exec(), so the test can go on to fill and click the dialog
  // itself.
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Anlagerechner: Neue Anlage");
  EXPECT_EQ(platform::CurrentHelpContext(), kNewInvestmentHelpContext);
  dialog.SetText(201, "Sparkasse");
  dialog.SetText(202, "10000");
  dialog.SetText(203, "5");
  dialog.SetText(205, "18");
  Click(dialog, kIdCalculate);
  // Whole years compound and the rest of a year earns simple interest: 10,000 at 5 percent is
  // 10,500 after twelve months, and six more months add 2.5 percent of that, giving 10,762.50.
  // Compounding over 1.5 years would give about 10,759.30 instead.
  EXPECT_EQ(dialog.Text(204), "10.762,50");
  // The record changes only on OK.
  EXPECT_TRUE(base::IsEmpty(edit.record.FinalAmount));
  Click(dialog, platform::IDOK);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(edit.record.Name, "Sparkasse");
  EXPECT_DOUBLE_EQ(edit.record.FinalAmount, 10762.50);
  EXPECT_DOUBLE_EQ(edit.record.Months, 18.0);
}

TEST_F(CalculatorDialogsTest, InvestmentListInsertsEditsDeletesAndSavesOnOk) {
  testsupport::ScriptedResponder responder;
  TRecordListDialog<Investment> dialog(
      nullptr,
      {kInvestmentFileName, kInvestmentListResource, kInvestmentListHelpContext,
       kInvestmentResource, "Anlagerechner: Neue Anlage", kNewInvestmentHelpContext,
       "Anlagerechner: Anlage bearbeiten", kEditInvestmentHelpContext,
       [](const Investment& investment) { return InvestmentLine(investment); },
       "Die Daten konnten nicht gespeichert werden. Datei ist beschädigt.", "Allgemeiner Fehler"});
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  // No file exists yet, so the list starts empty, and Edit and Delete stay disabled because there
  // is no record to act on.
  EXPECT_EQ(dialog.Count(kIdRecordList), 0);
  EXPECT_FALSE(dialog.Control(kIdRecordEdit)->isEnabled());
  EXPECT_FALSE(dialog.Control(kIdRecordDelete)->isEnabled());
  for (const char* name : {"Alpha Bank", "Beta Bank"}) {
    // The answer has to be queued before the click, because the click opens the investment dialog
    // and needs its result at once. The callback plays the user: it fills the record behind
    // request.data, and the IDOK given here makes the list take it.
    responder.ExpectDialog(kInvestmentResource, platform::IDOK,
                           [name](platform::DialogRequest& request) {
                             EXPECT_EQ(request.caption, "Anlagerechner: Neue Anlage");
                             auto* edit = dynamic_cast<RecordEdit<Investment>*>(request.data);
                             ASSERT_NE(edit, nullptr);
                             edit->record.Name = name;
                             edit->record.Amount = 5000.0;
                           });
    Click(dialog, kIdRecordInsert);
  }
  ASSERT_EQ(dialog.Count(kIdRecordList), 2);
  // The amount is set flush right: twenty blanks and the eight characters of 5.000,00 end at
  // column 28, then come three blanks and the name.
  EXPECT_EQ(dialog.ItemText(kIdRecordList, 1), std::string(20, ' ') + "5.000,00   Beta Bank");
  // The selection follows the inserted record, which is why the Edit click below reaches Beta Bank
  // without choosing a line.
  EXPECT_EQ(dialog.CurSel(kIdRecordList), 1);
  // Cancel in the investment dialog changes nothing.
  responder.ExpectDialog(kInvestmentResource, platform::IDCANCEL,
                         [](platform::DialogRequest& request) {
                           EXPECT_EQ(request.caption, "Anlagerechner: Anlage bearbeiten");
                           dynamic_cast<RecordEdit<Investment>*>(request.data)->record.Name = "X";
                         });
  Click(dialog, kIdRecordEdit);
  // The callback did write "X" into the record it was given, so the list may take over an edited
  // record only when the dialog ends with OK.
  EXPECT_EQ(dialog.List().At(1)->Name, "Beta Bank");
  Click(dialog, kIdRecordDelete);
  ASSERT_EQ(dialog.Count(kIdRecordList), 1);
  // Deleting the last line moves the selection to the line before it. The asset list behaves
  // differently and ends with no selection.
  EXPECT_EQ(dialog.CurSel(kIdRecordList), 0);
  Click(dialog, platform::IDOK);
  // A fresh list reads the file back, so this checks what OK wrote and not what the dialog still
  // holds in memory.
  InvestmentList saved = MakeInvestmentList();
  ASSERT_EQ(saved.Load(), ListLoad::kLoaded);
  ASSERT_EQ(saved.Count(), 1);
  EXPECT_EQ(saved.At(0)->Name, "Alpha Bank");
}

TEST_F(CalculatorDialogsTest, CreditListKeepsADamagedFileAndSaysSo) {
  const std::vector<std::uint8_t> damaged = {50, 0, 3, 0, 100, 0, 10, 0, 0xB9, 0x0B, 1};
  // The bytes are kept in a variable so that the file can be compared with them exactly at the
  // end.
  m_dir.WriteFile("KRE.DAT", damaged);
  testsupport::ScriptedResponder responder;
  // The credit list is requested by its resource through the Qt responder further down, so the
  // dialogs must be registered before that call.
  RegisterCreditDialogs();
  responder.ExpectDialog(kCreditResource, platform::IDOK, [](platform::DialogRequest& request) {
    EXPECT_EQ(request.caption, "Kreditrechner: Neuer Kredit");
    dynamic_cast<RecordEdit<Credit>*>(request.data)->record.Lender = "Nordbank";
  });
  // This box belongs to the OK click on the list: the inserted credit cannot be saved over the
  // damaged file, and the user is told so.
  responder.ExpectBox("Allgemeiner Fehler", base::StringText(kMsgCreditNotSaved));
  // The list itself runs for real; only the credit dialog it opens is scripted.
  QTimer::singleShot(0, [] {
    auto* list = qobject_cast<qtplatform::TDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle().toStdString(), "Kreditliste");
    Click(*list, kIdRecordInsert);
    // A count of one after one insert shows that nothing was taken from the damaged file.
    EXPECT_EQ(list->Count(kIdRecordList), 1);
    Click(*list, platform::IDOK);
  });
  qtplatform::QtResponder qt;
  platform::DialogRequest request;
  request.resource = kCreditListResource;
  // The list still closes with IDOK although the save was refused; the box does not keep it open.
  EXPECT_EQ(qt.RunDialog(request), platform::IDOK);
  EXPECT_EQ(m_dir.ReadFile("KRE.DAT"), damaged);
}

TEST_F(CalculatorDialogsTest, ConditionsReplaceTheInvestmentAfterTheQuestion) {
  // The same two offers go into both lists in opposite order: by name Alpha comes before Zeta, by
  // rate 3.0 comes before 5.5. With the differing version texts, this makes it visible which list
  // the dialog shows. Each list gets its own copy of an offer.
  InvestmentConditions conditions(kInvestmentConditionsFileName);
  InvestmentOffer zeta;
  zeta.Name = "Zeta Bank";
  zeta.Rate = 3.0;
  zeta.Amount = 1000.0;
  zeta.Months = 12.0;
  InvestmentOffer alpha = zeta;
  alpha.Name = "Alpha Bank";
  alpha.Rate = 5.5;
  conditions.ByInstitution().Version = "Stand A";
  conditions.ByInstitution().Insert(std::make_unique<InvestmentOffer>(alpha));
  conditions.ByInstitution().Insert(std::make_unique<InvestmentOffer>(zeta));
  conditions.ByRateAscending().Version = "Stand B";
  conditions.ByRateAscending().Insert(std::make_unique<InvestmentOffer>(zeta));
  conditions.ByRateAscending().Insert(std::make_unique<InvestmentOffer>(alpha));
  // The dialog is given only the file name, so the offers must be on disk before it is created.
  ASSERT_TRUE(conditions.Save());

  Investment investment;
  investment.Name = "Meine Anlage";
  testsupport::ScriptedResponder responder;
  TConditionsDialog<InvestmentConditions, Investment> dialog(
      nullptr,
      {kInvestmentConditionsResource, kInvestmentConditionsHelpContext,
       kInvestmentConditionsFileName,
       [](const Investment& offer) { return InvestmentOfferLine(offer); },
       kInvestmentOverwriteQuestion, kInvestmentDatabaseCaption},
      &investment, true);
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(),
            "RALO-Anlagekonditionen-Datenbank: Anlage auswählen");
  EXPECT_EQ(dialog.Text(kIdOfferVersion), "Stand A");
  EXPECT_TRUE(dialog.IsChecked(kIdByInstitution));
  EXPECT_EQ(dialog.ItemText(kIdOfferList, 0), InvestmentOfferLine(alpha));
  // Switching the order replaces both the version text and the lines; the first line changes from
  // Alpha to Zeta.
  Click(dialog, kIdByRate);
  EXPECT_EQ(dialog.Text(kIdOfferVersion), "Stand B");
  EXPECT_EQ(dialog.ItemText(kIdOfferList, 0), InvestmentOfferLine(zeta));
  responder.ExpectBox(kInvestmentDatabaseCaption, kInvestmentOverwriteQuestion, platform::IDYES);
  // The test selects no line itself. OK takes Zeta, the first line in rate order, so the switch
  // must leave that line selected. Answering Yes is what lets the offer replace "Meine Anlage".
  Click(dialog, platform::IDOK);
  EXPECT_EQ(investment.Name, "Zeta Bank");
  EXPECT_DOUBLE_EQ(investment.Rate, 3.0);
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Question);
}

TEST_F(CalculatorDialogsTest, MissingConditionsBeepAndDisableOk) {
  testsupport::ScriptedResponder responder;
  // The temporary folder holds no conditions file. There is no target record either, and none is
  // needed, because OK is disabled and no offer can be taken over.
  TConditionsDialog<CreditConditions, Credit> dialog(
      nullptr,
      {kCreditConditionsResource, kCreditConditionsHelpContext, kCreditConditionsFileName,
       [](const Credit& offer) { return CreditOfferLine(offer); }, kCreditOverwriteQuestion,
       kCreditDatabaseCaption},
      nullptr, false);
  dialog.open();
  EXPECT_EQ(m_beeps.Count(), 1);
  EXPECT_EQ(dialog.Count(kIdOfferList), 0);
  EXPECT_FALSE(dialog.Control(platform::IDOK)->isEnabled());
}

TEST_F(CalculatorDialogsTest, CreditDialogCalculatesAndShowsItsCosts) {
  RecordEdit<Credit> edit;
  edit.record.Lender = "Nordbank";
  edit.record.LoanAmount = 10000.0;
  edit.record.Payout = 9500.0;
  testsupport::ScriptedResponder responder;
  TCreditDialog dialog(nullptr, edit);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  // The record's values are already formatted when the dialog opens; only the interest rate and
  // the number of months are still to be typed.
  EXPECT_EQ(dialog.Text(202), "10.000,00");
  dialog.SetText(207, "6");
  dialog.SetText(208, "12");
  // The box appears during the calculation but does not cancel it: the fields below are filled all
  // the same, and the button stays enabled for another try.
  responder.ExpectBox(kCreditCaption, base::StringText(kMsgCreditTooLittle));
  Click(dialog, kIdCreditCalculate);
  // The payout of 9,500 is 95 percent of the 10,000 loan, and 500 is the difference. The rate
  // repays the full loan and not the payout: 10,000 at 0.5 percent a month over 12 months gives
  // 860.66.
  EXPECT_EQ(dialog.Text(205), "95,00");
  EXPECT_EQ(dialog.Text(206), "500,00");
  EXPECT_EQ(dialog.Text(209), "860,66");
  EXPECT_TRUE(dialog.Control(kIdCreditCalculate)->isEnabled());

  responder.ExpectDialog(kCreditCostsResource, platform::IDOK,
                         [](platform::DialogRequest& request) {
                           auto* data = dynamic_cast<CreditCostsData*>(request.data);
                           ASSERT_NE(data, nullptr);
                           EXPECT_EQ(data->lender, "Nordbank");
                           EXPECT_DOUBLE_EQ(data->costs.payout, 9500.0);
                           // The sum is built from the rate as shown, rounded to 860.66. The
                           // unrounded rate of about 860.6643 would give roughly 10,327.97, which
                           // is far outside the tolerance.
                           EXPECT_NEAR(data->costs.rateSum, 12 * 860.66, 1e-6);
                           EXPECT_NEAR(data->costs.costs, 12 * 860.66 - 9500.0, 1e-6);
                         });
  Click(dialog, kIdCreditCosts);

  // The limit itself is refused: the value must be greater than 1. The box leaves the dialog open
  // with its input, so the field can be corrected and OK clicked again.
  dialog.SetText(205, "1");
  responder.ExpectBox("Fehler",
                      "Wenn Sie hier einen Wert angeben möchten, muß er größer als 1 sein.");
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  dialog.SetText(205, "95");
  Click(dialog, platform::IDOK);
  // The calculated rate was only shown in its field until now; OK carries it into the record
  // together with the corrected percentage.
  EXPECT_DOUBLE_EQ(edit.record.MonthlyRate, 860.66);
  EXPECT_DOUBLE_EQ(edit.record.PayoutRate, 95.0);
}

TEST_F(CalculatorDialogsTest, CreditCostsShowTheirValues) {
  CreditCostsData data = NordbankCosts();
  TCreditCostsDialog dialog(nullptr, data);
  dialog.open();
  // The fields show the rounded German form of the values worked out in NordbankCosts, with a
  // point for thousands and a comma for decimals.
  EXPECT_EQ(dialog.Text(201), "9.500,00");
  EXPECT_EQ(dialog.Text(202), "10.327,92");
  EXPECT_EQ(dialog.Text(203), "827,92");
  EXPECT_EQ(dialog.Text(204), "108,71");
  EXPECT_EQ(dialog.Text(207), "12");
  EXPECT_TRUE(dialog.Control(kIdCostsPrint)->isEnabled());
}

TEST_F(CalculatorDialogsTest, TheCostsPrintoutCarriesTheLabelsTheDialogShows) {
  CreditCostsData data = NordbankCosts();
  TCreditCostsDialog dialog(nullptr, data);
  dialog.open();
  std::vector<std::string> shown;
  // The labels are read from the live dialog and not repeated here, so a label changed in the
  // dialog alone makes the test fail.
  for (int id : {kIdCostsLender, kIdCostsPayout, kIdCostsRateSum, kIdCostsCosts, kIdCostsRatio,
                 kIdCostsEffective, kIdCostsMonthlyRate, kIdCostsMonths}) {
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("label%1").arg(id));
    ASSERT_NE(label, nullptr) << id;
    shown.push_back(label->text().toStdString());
  }
  // Two labels are compared with fixed texts, which proves that the lookup returned real captions.
  // An empty label would otherwise only be searched for as a pair of quotes.
  EXPECT_EQ(shown[2], "Summe der Raten:");
  EXPECT_EQ(shown[4], "Verhältnis Raten zu Betrag:");

  paymentstest::FakePrinterSystem printers;
  printers.ChooseLaser();
  Click(dialog, kIdCostsPrint);
  const std::string recording = printers.dc.Text();
  for (const std::string& label : shown) {
    // The recording puts drawn texts in quotes. Searching with the quotes demands the whole label,
    // so one that is merely part of a longer text does not count.
    EXPECT_NE(recording.find("\"" + label + "\""), std::string::npos) << label;
  }
}

// Each printout tells the user when its job did not come out; a cancel in the abort dialog
// or a PDF file not chosen needs no word.
TEST_F(CalculatorDialogsTest, AFailedPrintoutIsToldUnlessTheUserStoppedIt) {
  {
    // The asset printout starts from a selected line of the asset list, so one asset has to be
    // stored before the cases run.
    AssetCollection assets;
    assets.Load();
    Asset piano;
    piano.Name = "Klavier";
    ASSERT_TRUE(assets.Append(piano));
    ASSERT_TRUE(assets.Save());
  }
  // Each entry pairs the printout's name, which begins its failure message, with the steps that
  // print it. The steps build a new dialog each time, so no dialog state passes from one case to
  // the next.
  const std::vector<std::pair<const char*, std::function<void()>>> printouts = {
      {kAssetPrintout,
       [] {
         TAssetListDialog dialog(nullptr);
         dialog.open();
         dialog.SetCurSel(kIdAssetList, 0);
         Click(dialog, kIdAssetPrint);
       }},
      {kCreditCostsPrintout,
       [] {
         CreditCostsData data = NordbankCosts();
         TCreditCostsDialog dialog(nullptr, data);
         dialog.open();
         Click(dialog, kIdCostsPrint);
       }},
  };
  struct Case {
    const char* what;
    bool usable;      // the printer could be reached when it was chosen
    bool reachable;   // ... and when the job begins
    bool startFails;  // the document is not started (no PDF file chosen)
    // Page and cancel numbers count from 1; zero means that no page fails or that nobody cancels.
    int failPage;
    int cancelAt;
    bool told;
    bool notReachable;  // the printer text rather than the printout's own
    payments::PrintFailure failure;
  };
  const Case cases[] = {
      {"printer not reachable", false, false, false, 0, 0, true, true,
       payments::PrintFailure::kNotUsable},
      {"device not made", true, false, false, 0, 0, true, true, payments::PrintFailure::kNoDevice},
      {"page not sent", true, true, false, 1, 0, true, false,
       payments::PrintFailure::kOutputFailed},
      {"no PDF file chosen", true, true, true, 0, 0, false, false,
       payments::PrintFailure::kNotStarted},
      {"cancelled", true, true, false, 0, 1, false, false, payments::PrintFailure::kAborted},
      {"printed", true, true, false, 0, 0, false, false, payments::PrintFailure::kNone},
  };
  for (const auto& [printout, print] : printouts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(printout) + ", " + c.what);
      paymentstest::FakePrinterSystem printers;
      // The flag is set twice because the printer is looked at twice, when it is chosen and when
      // the job begins. Only with separate values can "device not made" pass the choice and fail
      // afterwards.
      printers.reachable = c.usable;
      printers.ChooseLaser();
      printers.reachable = c.reachable;
      printers.startFails = c.startFails;
      printers.failPage = c.failPage;
      if (c.cancelAt > 0) {
        // The maker keeps a reference to the case, which holds because the case table outlives the
        // print() call of this round.
        payments::SetAbortDialogMaker([&c](platform::WindowHandle) {
          return std::make_unique<paymentstest::CancellingAbortDialog>(c.cancelAt, nullptr);
        });
      }
      testsupport::ScriptedResponder responder;
      // The silent cases queue no box: no PDF file chosen, cancelled, and printed.
      if (c.told) {
        responder.ExpectBox(payments::kPrintFailureCaption,
                            c.notReachable ? std::string(payments::kPrinterNotReachableText)
                                           : std::string(printout) +
                                                 " konnte nicht vollständig gedruckt werden.\n"
                                                 "Der Druckauftrag wurde beendet.");
      }
      print();
      // Those three cases look the same to the user, so the recorded failure is the only thing
      // that tells them apart here.
      EXPECT_EQ(payments::Printer().LastFailure(), c.failure);
    }
  }
}

TEST_F(CalculatorDialogsTest, AssetListWritesEveryChangeAtOnce) {
  testsupport::ScriptedResponder responder;
  TAssetListDialog dialog(nullptr);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Wählen Sie einen Sachwert aus ...");
  EXPECT_FALSE(dialog.Control(kIdAssetEdit)->isEnabled());
  for (const char* name : {"Auto", "Klavier"}) {
    responder.ExpectDialog(kAssetResource, platform::IDOK,
                           [name](platform::DialogRequest& request) {
                             auto* edit = dynamic_cast<AssetEdit*>(request.data);
                             ASSERT_NE(edit, nullptr);
                             edit->asset.Name = name;
                           });
    Click(dialog, kIdAssetInsert);
  }
  // The newly inserted asset is selected, as in the other record lists.
  EXPECT_EQ(dialog.CurSel(kIdAssetList), 1);
  {
    // The file is read while the dialog is still open and no OK was given, which shows that the
    // inserts alone have written it.
    AssetCollection saved;
    ASSERT_EQ(saved.Load(), ListLoad::kLoaded);
    EXPECT_EQ(saved.Count(), 2);
  }
  dialog.SetCurSel(kIdAssetList, 0);
  responder.ExpectBox("RALO - Kassiopa", "Sachwert 'Auto' wird gelöscht.", platform::IDOK);
  Click(dialog, kIdAssetDelete);
  EXPECT_EQ(responder.Last().icon, platform::BoxIcon::Stop);
  // After a deletion no line is selected, so Delete is disabled until the user picks another
  // asset. This prevents a second click from removing the next one.
  EXPECT_EQ(dialog.CurSel(kIdAssetList), -1);
  EXPECT_FALSE(dialog.Control(kIdAssetDelete)->isEnabled());
  AssetCollection saved;
  ASSERT_EQ(saved.Load(), ListLoad::kLoaded);
  ASSERT_EQ(saved.Count(), 1);
  EXPECT_EQ(saved.ItemAt(0)->Name, "Klavier");
  // Klavier was inserted second but has key 0 now that Auto is gone: the stored key matches the
  // asset's position in the list.
  EXPECT_EQ(saved.ItemAt(0)->Key, 0);
  // This button only closes the window, since the changes are already in the file.
  Click(dialog, kIdAssetEnd);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(CalculatorDialogsTest, AssetOpensWithItsGrownValue) {
  Asset asset;
  asset.Name = "Bild";
  asset.PurchaseDate = {1, 1, 1990};
  asset.PurchasePrice = 8000.0;
  asset.CurrentValue = 10000.0;
  asset.Growth = 5.0;
  asset.ValueDate = {15, 6, 1995};
  testsupport::ScriptedResponder responder;
  TAssetDialog dialog(nullptr, asset);
  ASSERT_TRUE(dialog.IsValid());
  dialog.open();
  // From the value date to the pinned today is exactly one year, so 10,000 grows by 5 percent to
  // 10,500.
  EXPECT_EQ(dialog.Text(kIdAssetCurrentValue), "10.500,00");
  EXPECT_EQ(dialog.Text(kIdAssetPurchaseDate), "01.01.1990");
  Click(dialog, platform::IDOK);
  EXPECT_DOUBLE_EQ(asset.CurrentValue, 10500.0);
  // The value date moves to today along with the grown value. If it stayed at 1995, the next
  // opening would add the same year's growth again.
  EXPECT_EQ(asset.ValueDate, (base::TDate{15, 6, 1996}));
}

}  // namespace
}  // namespace calculators::ui
