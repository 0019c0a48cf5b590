/*
 * Collects categories and accounts for a course chart and shows it on OK. Both kinds arrive as a
 * name and a code and meet in Take, so m_list and the list box treat them alike. Validate checks
 * the count and the period before the evaluation starts.
 */
#include "analysis/ui/course_dialog.h"

#include "analysis/chart_evaluation.h"
#include "analysis/chart_params.h"
#include "analysis/ui/chart_dialog_ids.h"
#include "platform/help_context.h"
#include "platform/wait_cursor.h"
#include "safety/account_chooser.h"
#include "safety/login.h"

namespace analysis::ui {

TCourseDialog::TCourseDialog(QWidget* parent)
    : TChartSelectionDialog(parent, kCourseResource, kHelpCourse, kIdCourseFrom, kIdCourseTo),
      m_list(kMaxCourseCodes) {}

void TCourseDialog::Take(const std::string& name, std::int32_t code) {
  const TChoiceList::Added added = m_list.Add(name, code);
  if (added.added) InsertString(kIdCourseList, added.position, name);
  // The limit of 5 is shared: three categories leave room for two accounts. Closing the picker
  // does nothing when the last entry was an account and no picker is open.
  if (m_list.Full()) {
    CloseCategoryPicker();
    Disable(kIdCourseCategoryButton);
    Disable(kIdCourseAccountButton);
  }
}

bool TCourseDialog::Command(int id) {
  if (id == kIdCourseCategoryButton) {
    OpenCategoryPicker();
    return true;
  }
  if (id == kIdCourseAccountButton) {
    int position = 0;
    safety::RunAccountChooser(true, Handle(), position);
    // CourseAccountEntry decides whether the position names an account; without an entry the list
    // stays unchanged.
    if (const auto entry = CourseAccountEntry(safety::CurrentUserRecord(), position)) {
      Take(entry->name, entry->code);
    }
    return true;
  }
  return TChartSelectionDialog::Command(id);
}

void TCourseDialog::CategoryChosen(const categories::CategoryChoice& choice) {
  Take(choice.Name, choice.Index);
}

bool TCourseDialog::Validate() {
  base::TDate from;
  base::TDate to;
  if (!ReadPeriod(from, to)) return false;
  if (const auto error = CheckCourse(m_list.Count(), from, to, kIdCourseTo)) {
    Refuse(*error);
    return false;
  }
  platform::WaitCursor wait;
  TChartEvaluation charts(CurrentChartSources());
  charts.ShowCourseChart(platform::FrameWindow(), nullptr, from, to, m_list.Codes());
  return true;
}

}  // namespace analysis::ui
