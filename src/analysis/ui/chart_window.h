#pragma once

// A chart window: an MDI child of the frame that shows a chart picture, sends the
// frame a drill request on a double click (WM_CHARTDRILLDOWN into an item with
// subcategories, WM_CHARTDRILLUP on the corner mark; lParam is this window's handle),
// and prints itself with its print button (19) or the system-menu item 888 "Drucken".

#include <QWidget>

#include "analysis/chart_params.h"
#include "analysis/chart_picture.h"
#include "analysis/chart_sources.h"
#include "analysis/chart_window_ref.h"
#include "qtplatform/window_base.h"

class QMdiSubWindow;
class QPushButton;

namespace analysis::ui {

inline constexpr int kIdPrintButton = 19;
inline constexpr int kIdPrintMenuItem = 888;
inline constexpr const char* kPrintMenuText = "Drucken";

class TChartWindow : public QWidget, public qtplatform::TWindowBase, public TChartWindowRef {
  Q_OBJECT

public:
  explicit TChartWindow(const ChartContent& content, QWidget* parent = nullptr);
  ~TChartWindow() override;

  void Refill(const ChartContent& content) override;
  ChartDrillInfo& DrillInfo() override { return m_info; }
  const TChartPicture& Picture() const override { return m_picture; }

  const std::string& Caption() const { return m_caption; }
  std::int32_t HelpContext() const;
  // Maximises the window, paints it and prints its picture on one page.
  void Print();
  // The drill request a double click at `at` (client pixels) makes; true when one was
  // posted.
  bool DoubleClickAt(QPoint at);

  bool Command(int id) override;

  // The chart window behind a handle (the lParam of a drill request), or nullptr when it
  // has gone.
  static TChartWindow* FromHandle(platform::WindowHandle handle);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

private:
  // BUCH and KAT stay acquired while the window lives (see TChartTablesHold).
  TChartTablesHold m_tables;
  std::string m_caption;
  TChartPicture m_picture;
  ChartDrillInfo m_info;
  QPushButton* m_printButton = nullptr;
};

// Makes a chart window for `content`, puts it into the frame's MDI area (a window of
// its own when there is no frame) and shows it at the kind's initial size.
TChartWindow* OpenChartWindow(platform::WindowHandle parent, const ChartContent& content);

}  // namespace analysis::ui
