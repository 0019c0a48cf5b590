#pragma once

// TChartPicture: what a chart window shows, without the window. It keeps the window's
// copy of the items with their extremes, draws them in one of four kinds on any drawing
// context (the window, an image, the printer through a scaling context) and finds the
// item under a double click.
//
// Geometry, in pixels of the client area (origin top left):
//   chart rect  the client inset by 10 on every side, its top 40 lower with a title;
//   title       (60, 10, width - 10, 30), centred on light gray;
//   frame       the chart rect filled light gray with a bevel (gray left and top, white
//               bottom and right); the HasFather mark (16 x 16) at its top right corner
//               when there is a level above;
//   plot area   the chart rect inset as KindInfo says; too small: nothing more is drawn.

#include <cstdint>
#include <optional>
#include <string>

#include "analysis/chart_item.h"
#include "platform/draw_context.h"

namespace analysis {

// What a creation or refill hands to a chart window.
struct ChartContent {
  ChartKind kind = ChartKind::kColumns;
  std::string caption;               // the window title
  std::optional<std::string> title;  // the title line; none: no title line
  ChartItems items;
  // The number of items, or for several series: series * 256 + points per series.
  int count = 0;
  int separated = 0;  // number (1-based) of the item drawn apart; 0 = none
  int decimals = 2;
  std::string unit = "DM";
  bool levelAbove = false;
};

// A double click as the chart answers it.
struct ChartHit {
  enum class Kind { kNothing, kLevelAbove, kItem };
  Kind kind = Kind::kNothing;
  int item = 0;  // 0-based item for kItem
};

inline constexpr std::size_t kUnitCapacity = 32;
// A value text longer than this is shown as "????".
inline constexpr std::size_t kValueTextCapacity = 32;

// Names of the two marks among the pictures.
inline constexpr const char* kHasSonsPicture = "HasSons";
inline constexpr const char* kHasFatherPicture = "HasFather";

class TChartPicture {
public:
  TChartPicture(ChartKind kind, int decimals, std::string unit);

  // Copies title and items, sets the counts from `count` (series * 256 + points for
  // several series), and computes maximum, minimum, range and sum: the value axis always
  // holds 0, and runs from -1 to 1 when every value is 0.
  void SetData(std::optional<std::string> title, ChartItems items, int count, int separated,
               bool levelAbove);
  void SetData(const ChartContent& content) {
    SetData(content.title, content.items, content.count, content.separated, content.levelAbove);
  }

  void Paint(platform::DrawContext& dc, platform::Size client) const;
  ChartHit HitTest(platform::Point click, platform::Size client) const;

  // The chart rectangle and the kind's plot area for a client area of `client`.
  platform::Rect ChartRect(platform::Size client) const;
  platform::Rect PlotArea(platform::Size client) const;
  bool PlotFits(const platform::Rect& plot) const;

  ChartKind Kind() const { return m_kind; }
  const std::optional<std::string>& Title() const { return m_title; }
  const ChartItems& Items() const { return m_items; }
  int Points() const { return m_points; }
  int Series() const { return m_series; }
  int Separated() const { return m_separated; }
  int Decimals() const { return m_decimals; }
  const std::string& Unit() const { return m_unit; }
  bool LevelAbove() const { return m_levelAbove; }
  double Maximum() const { return m_maximum; }
  double Minimum() const { return m_minimum; }
  double Range() const { return m_range; }
  double Sum() const { return m_sum; }

  // The text of a value: the given decimals with a decimal comma and no thousands
  // separators, " " and the unit for the ends of the axis, "????" when too long.
  std::string ValueText(double value, bool withUnit) const;

private:
  ChartKind m_kind;
  std::optional<std::string> m_title;
  ChartItems m_items;
  int m_points = 0;
  int m_series = 1;
  int m_separated = 0;
  int m_decimals;
  std::string m_unit;
  bool m_levelAbove = false;
  double m_maximum = 0.0;
  double m_minimum = 0.0;
  double m_range = 0.0;
  double m_sum = 0.0;
};

}  // namespace analysis
