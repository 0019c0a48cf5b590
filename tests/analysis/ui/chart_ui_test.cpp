/*
 * Runs the chart dialogs and chart windows against the fixture's tables, from a choice in a dialog
 * to the finished picture. The tests press buttons and send category choices as messages, a
 * scripted responder answers the message boxes, and a recording window stands in for the frame.
 * Chart windows are caught as they are made, so that a test can look at their pictures, double
 * click into them or print them to a PDF file. The printer system, frame window and table provider
 * are global, so the fixture puts the previous ones back.
 */
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/chart_evaluation.h"
#include "analysis/chart_fixture.h"
#include "analysis/chart_kind_info.h"
#include "analysis/ui/chart_category_picker.h"
#include "analysis/ui/chart_dialog_ids.h"
#include "analysis/ui/chart_window.h"
#include "analysis/ui/charts_ui.h"
#include "analysis/ui/comparison_dialog.h"
#include "analysis/ui/course_dialog.h"
#include "analysis/ui/share_dialog.h"
#include "categories/category_node.h"
#include "categories/category_node_list.h"
#include "categories/category_source.h"
#include "categories/ui/category_tree_list.h"
#include "payments/pdf_text.h"
#include "payments/printer_context.h"
#include "payments/ui/qt_printer_system.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/window_messages.h"
#include "shell/frame_hooks.h"
#include "support/counting_beeper.h"
#include "support/recording_window.h"
#include "support/scripted_responder.h"

namespace analysistest {
namespace {

using analysis::ui::TChartWindow;

// The charts installed over the fixture's tables, a recording window as the frame, the
// PDF printer chosen; every chart window made is kept for the test.
class ChartUiTest : public ChartTest {
protected:
  // The clock stands in June 1995 so that the dialogs propose 01.01.1995 to 31.12.1995, the year
  // of the fixture's bookings. The file chooser answers with m_pdf, which lets printing run
  // without asking for a file name.
  ChartUiTest()
      : m_today(base::TDate{15, 6, 1995}),
        m_previousPrinters(payments::SetPrinterSystem(&m_printers)) {
    m_printers.SetPdfFileChooser([this](const std::filesystem::path&) { return m_pdf; });
    payments::Printer().ChoosePrinter(
        {paymentsui::kPdfPrinterName, paymentsui::kPdfDriver, paymentsui::kPdfPort});
  }
  // This body runs before the members are destroyed, so the globals stop pointing at m_printers
  // and frame while both still exist.
  ~ChartUiTest() override {
    payments::SetPrinterSystem(m_previousPrinters);
    platform::SetFrameWindow(m_previousFrame);
  }
  void SetUp() override {
    ChartTest::SetUp();
    analysis::ui::InstallCharts([this] { return Sources(); });
    // The maker opens the window in the normal way and also keeps its pointer, which is how the
    // tests reach a window that a dialog opened.
    analysis::SetChartWindowMaker(
        [this](platform::WindowHandle parent, const analysis::ChartContent& content) {
          TChartWindow* window = analysis::ui::OpenChartWindow(parent, content);
          windows.push_back(window);
          return window;
        });
    m_previousKat = categories::SetKatTableProvider([this] { return &Kat(); });
    m_previousFrame = platform::FrameWindow();
    platform::SetFrameWindow(frame.Handle());
  }
  // The fixture owns the kept windows, so a test must not delete one itself. They go first, while
  // the tables are still held; the base class releases those last.
  void TearDown() override {
    for (TChartWindow* window : windows) delete window;
    analysis::SetChartSourcesProvider({});
    categories::SetKatTableProvider(std::move(m_previousKat));
    ChartTest::TearDown();
  }

  // A click on a disabled button does nothing, as Qt defines it.
  static void Click(qtplatform::TDialog& dialog, int id) {
    dialog.ControlAs<QAbstractButton>(id)->click();
  }
  // Plays the part of the category picker. The message carries the address of a local, so the
  // dialog has to take what it needs before SendMessage returns. Name and sons are passed as given
  // and not looked up, so a test may use indexes that the fixture's tree does not have.
  static void Choose(qtplatform::TDialog& dialog, std::int32_t index, const std::string& name,
                     std::uint16_t sons) {
    categories::CategoryChoice choice;
    choice.Index = index;
    choice.Name = name;
    choice.Sons = sons;
    platform::SendMessage(dialog.Handle(), platform::WM_CATEGORYCHOSEN, 0,
                          reinterpret_cast<platform::LParam>(&choice));
  }

  platform::ScopedToday m_today;
  testsupport::CountingBeeper beeps;
  testsupport::RecordingWindow frame;
  std::vector<TChartWindow*> windows;
  // Must stay declared before m_previousPrinters, whose initializer installs this object; members
  // are initialized in the order of their declaration.
  paymentsui::TQtPrinterSystem m_printers{false};
  payments::TPrinterSystem* m_previousPrinters;
  platform::WindowHandle m_previousFrame = platform::kNoWindow;
  categories::KatTableProvider m_previousKat;
  std::filesystem::path m_pdf = dir.File("diagramm.pdf");
};

TEST_F(ChartUiTest, ShareDialogRefusesALeafAndABadPeriodAndShowsThePie) {
  analysis::ui::TShareDialog dialog(nullptr);
  dialog.open();
  EXPECT_EQ(dialog.FieldText(analysis::ui::kIdShareFrom), "01.01.1995");
  EXPECT_EQ(dialog.FieldText(analysis::ui::kIdShareTo), "31.12.1995");
  EXPECT_TRUE(dialog.IsChecked(analysis::ui::kIdIncome));
  testsupport::ScriptedResponder responder;

  // Each box is announced before the action that raises it, because the dialog waits for the
  // answer.
  responder.ExpectBox("Falsche Auswahl", analysis::kNoSonsText);
  Choose(dialog, 3, "Lebensmittel", 0);
  // A refused leaf leaves no choice behind, so OK must then complain about the missing category.
  EXPECT_EQ(dialog.ChosenIndex(), 0);
  responder.ExpectBox("Falsche Eingabe", analysis::kNoCategoryText);
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());

  Choose(dialog, 2, "Haushalt", 2);
  EXPECT_EQ(dialog.Text(analysis::ui::kIdShareCategory), "Haushalt");
  dialog.SetFieldText(analysis::ui::kIdShareTo, "31.12.1994");
  responder.ExpectBox("Falsche Eingabe", analysis::kEndBeforeStartText);
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  // One beep for each of the three refusals: the leaf, the missing category and the bad period.
  EXPECT_EQ(beeps.Count(), 3);

  dialog.SetFieldText(analysis::ui::kIdShareTo, "31.12.1995");
  dialog.CheckRadio(analysis::ui::kIdIncome, analysis::ui::kIdExpenses, analysis::ui::kIdExpenses);
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->windowTitle().toStdString(), "Tortendiagramm");
  // The expenses of Haushalt fall into three slices: its own booking of -10, Lebensmittel with -20
  // + 3 - 5 = -22, and Auto with -70, which includes Benzin.
  EXPECT_EQ(windows[0]->Picture().Items().size(), 3u);
  EXPECT_EQ(responder.PendingSteps(), 0u);
}

// The tree line of the picker that shows `name`, or -1.
int LineOf(analysis::ui::TChartCategoryPicker& picker, const std::string& name) {
  const categories::CategoryNodeList& nodes = picker.Tree().Nodes();
  for (int i = 0; i < nodes.Count(); ++i) {
    if (nodes.ItemAt(i)->Name == name) return i;
  }
  return -1;
}

TEST_F(ChartUiTest, ThePickerStaysOpenForALeafAndTheShareDialogClosesItForABranch) {
  analysis::ui::TShareDialog dialog(nullptr);
  dialog.open();
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Falsche Auswahl", analysis::kNoSonsText);
  bool stayedOpen = false;
  // The picker runs modally: the steps inside it run from the event loop it starts.
  QTimer::singleShot(0, [&] {
    analysis::ui::TChartCategoryPicker* picker = dialog.Picker();
    // A failed assertion in here leaves just this lambda, not the test, and the picker would stay
    // open.
    ASSERT_NE(picker, nullptr);
    // A new tree shows the root expanded: its sons Gehalt and Haushalt below it.
    ASSERT_GE(LineOf(*picker, "Gehalt"), 0);
    picker->SetCurSel(categories::kIdPickerTree, LineOf(*picker, "Gehalt"));
    picker->Command(platform::IDOK);
    // Noted now and checked after the modal call, when the picker is already gone. Gehalt has no
    // sons, so its choice raises the box; Haushalt has two and ends the picker.
    stayedOpen = dialog.Picker() != nullptr && picker->isVisible();
    picker->SetCurSel(categories::kIdPickerTree, LineOf(*picker, "Haushalt"));
    picker->Command(platform::IDOK);
  });
  // A safety net: a picker still open after the steps would hold the test forever.
  QTimer::singleShot(10000, [&] {
    if (dialog.Picker() != nullptr) dialog.Picker()->EndDialog(platform::IDCANCEL);
  });
  // Returns once the picker has closed, so both timers have to be set before this click.
  Click(dialog, analysis::ui::kIdShareCategoryButton);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(dialog.Picker(), nullptr);
  EXPECT_EQ(dialog.ChosenIndex(), 2);
  EXPECT_EQ(dialog.Text(analysis::ui::kIdShareCategory), "Haushalt");
  EXPECT_EQ(responder.PendingSteps(), 0u);
}

TEST_F(ChartUiTest, ComparisonListTakesTenSortedCategoriesOnceEach) {
  analysis::ui::TComparisonDialog dialog(nullptr);
  dialog.open();
  EXPECT_TRUE(dialog.IsChecked(analysis::ui::kIdColumns));
  Choose(dialog, 6, "Gehalt", 0);
  Choose(dialog, 2, "Haushalt", 2);
  Choose(dialog, 2, "Haushalt", 2);
  Choose(dialog, 4, "Auto", 1);
  EXPECT_EQ(dialog.Count(analysis::ui::kIdComparisonList), 3);
  EXPECT_EQ(dialog.ItemText(analysis::ui::kIdComparisonList, 0), "Auto");
  // The codes follow the sorted names Auto, Gehalt, Haushalt; the second Haushalt left no trace.
  EXPECT_EQ(dialog.Choices().Codes(), (std::vector<std::int32_t>{4, 6, 2}));
  // Three entries plus seven new ones reach the limit of ten, which also disables the button.
  for (int i = 0; i < 7; ++i) Choose(dialog, 10 + i, "Z" + std::to_string(i), 0);
  EXPECT_EQ(dialog.Count(analysis::ui::kIdComparisonList), 10);
  EXPECT_FALSE(dialog.Control(analysis::ui::kIdComparisonCategoryButton)->isEnabled());
  // The message does not pass through the disabled button, so the dialog itself has to refuse the
  // eleventh category.
  Choose(dialog, 20, "Y", 0);
  EXPECT_EQ(dialog.Count(analysis::ui::kIdComparisonList), 10);
}

// The end stays at the proposed 31.12.1995. A start in 1974 lies 21 calendar years before it and
// is refused; 1975 lies 20 before it and passes, giving yearly points from 1975 to 1995, which are
// 21.
TEST_F(ChartUiTest, CourseDialogRefusesTwentyOneYears) {
  analysis::ui::TCourseDialog dialog(nullptr);
  dialog.open();
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Falsche Eingabe", analysis::kNoCourseCodeText);
  Click(dialog, platform::IDOK);
  Choose(dialog, 3, "Lebensmittel", 0);
  dialog.SetFieldText(analysis::ui::kIdCourseFrom, "01.01.1974");
  responder.ExpectBox("Unschöne Eingabe", analysis::kTooManyPointsText);
  Click(dialog, platform::IDOK);
  EXPECT_TRUE(dialog.isVisible());
  dialog.SetFieldText(analysis::ui::kIdCourseFrom, "01.01.1975");
  Click(dialog, platform::IDOK);
  EXPECT_FALSE(dialog.isVisible());
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->Picture().Kind(), analysis::ChartKind::kLines);
  EXPECT_EQ(windows[0]->Picture().Points(), 21);
}

TEST_F(ChartUiTest, ADoubleClickIntoASliceDrillsDownThroughTheFrame) {
  analysis::TChartEvaluation charts(Sources());
  // Starts at the root, category 1, with expenses. Gehalt has income alone, so Haushalt is the
  // single slice and a click to the right of the centre must hit it.
  ASSERT_TRUE(
      charts.ShowShareChart(frame.Handle(), nullptr, Day(1, 1, 1995), Day(31, 12, 1995), false, 1));
  TChartWindow& window = *windows.at(0);
  // The window gets the same size that PlotArea and ChartRect are asked for below; otherwise the
  // click points would not fit the picture.
  window.resize(380, 399);
  const platform::Rect plot = window.Picture().PlotArea({380, 399});
  const QPoint inside((plot.left + plot.right) / 2 + 40, (plot.top + plot.bottom) / 2 - 20);
  ASSERT_TRUE(window.DoubleClickAt(inside));
  EXPECT_EQ(beeps.Count(), 1);
  // The drill request is posted and not sent, so the frame receives it only once the queue is
  // delivered.
  platform::DeliverPostedMessages();
  ASSERT_EQ(frame.Received().size(), 1u);
  EXPECT_EQ(frame.Received()[0].message, platform::WM_CHARTDRILLDOWN);
  EXPECT_EQ(window.DrillInfo().Key, 2);
  // The recording frame does nothing with the message, so the test calls the hook in its place.
  // The hook refills the same window, now with the three slices of Haushalt and the corner mark.
  shell::FrameHooks().chartDrillDown(frame.Received()[0].lParam);
  EXPECT_EQ(window.Picture().Items().size(), 3u);
  EXPECT_TRUE(window.Picture().LevelAbove());

  // The corner mark asks for the level above.
  frame.Clear();
  const platform::Rect chart = window.Picture().ChartRect({380, 399});
  ASSERT_TRUE(window.DoubleClickAt(QPoint(chart.right - 8, chart.top + 8)));
  platform::DeliverPostedMessages();
  ASSERT_EQ(frame.Received().size(), 1u);
  EXPECT_EQ(frame.Received()[0].message, platform::WM_CHARTDRILLUP);
  shell::FrameHooks().chartDrillUp(frame.Received()[0].lParam);
  // Back at the root there is again the one slice.
  EXPECT_EQ(window.Picture().Items().size(), 1u);
}

TEST_F(ChartUiTest, AChartPrintedToThePdfPrinterShowsItsTitle) {
  analysis::TChartEvaluation charts(Sources());
  ASSERT_TRUE(charts.ShowComparisonChart(frame.Handle(), nullptr, Day(1, 1, 1995),
                                         Day(31, 12, 1995), {2, 6}, true));
  TChartWindow& window = *windows.at(0);
  // The constructor has already chosen the PDF printer, so the menu command writes straight to
  // m_pdf in the temporary directory.
  EXPECT_TRUE(window.Command(analysis::ui::kIdPrintMenuItem));
  ASSERT_TRUE(std::filesystem::exists(m_pdf));
  EXPECT_EQ(paymentstest::PdfPageCount(m_pdf), 1);
  // The text is read back from the finished file, which shows that title and labels reach the page
  // as text and not just as shapes.
  const std::string page = paymentstest::PdfPageText(m_pdf, 1);
  EXPECT_NE(page.find("Gesamtbuchungen im Vergleich, 01.01.95 - 31.12.95"), std::string::npos)
      << page;
  EXPECT_NE(page.find("Haushalt"), std::string::npos) << page;
}

}  // namespace
}  // namespace analysistest
