/*
 * Ties the code of the chart dialogs to their resources and controls. Control ids are unique only
 * within one dialog: 101 is a static text in ANTEILDLG but a list in the other two, so an id has
 * to be used with the dialog it belongs to.
 */
#pragma once

// Resources, control ids and help contexts of the chart dialogs.

#include <cstdint>

namespace analysis::ui {

// These names are the keys under which the dialog runners are registered and later started, so
// both sides must use the same constant.
inline constexpr const char* kChooserResource = "WAHLDLG";
inline constexpr const char* kShareResource = "ANTEILDLG";
inline constexpr const char* kComparisonResource = "VERGLEICHDLG";
inline constexpr const char* kCourseResource = "VERLAUFDLG";

inline constexpr std::int32_t kHelpChooser = 2653;
inline constexpr std::int32_t kHelpShare = 2650;
inline constexpr std::int32_t kHelpComparison = 2651;
inline constexpr std::int32_t kHelpCourse = 2652;

// WAHLDLG
inline constexpr int kIdShareButton = 250;
inline constexpr int kIdComparisonButton = 251;
inline constexpr int kIdCourseButton = 252;

// ANTEILDLG
inline constexpr int kIdShareCategory = 101;  // static: the chosen category
inline constexpr int kIdShareFrom = 102;
inline constexpr int kIdShareTo = 103;
inline constexpr int kIdShareCategoryButton = 104;
inline constexpr int kIdIncome = 105;
inline constexpr int kIdExpenses = 106;

// VERGLEICHDLG
inline constexpr int kIdComparisonList = 101;
inline constexpr int kIdComparisonCategoryButton = 102;
inline constexpr int kIdComparisonFrom = 103;
inline constexpr int kIdComparisonTo = 104;
// Passed to CheckRadio as the first and last button of a group, so the two ids stay adjacent.
inline constexpr int kIdColumns = 105;
inline constexpr int kIdBars = 106;

// VERLAUFDLG
inline constexpr int kIdCourseList = 101;
inline constexpr int kIdCourseCategoryButton = 102;
inline constexpr int kIdCourseAccountButton = 103;
inline constexpr int kIdCourseFrom = 104;
inline constexpr int kIdCourseTo = 105;

}  // namespace analysis::ui
