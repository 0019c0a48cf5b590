/*
 * Draws the month calendar from a TKalState it only reads. PaintKal sends each day through
 * PaintKalDay, then draws both arrows, and puts the month name and weekday headings on top. The
 * raised and sunken look comes from two polylines whose colours swap. Pen, font and text colour
 * stay set on the shared draw context, so each step sets what it needs before drawing.
 */
#include "shell/kal_painter.h"

#include <string>

#include "shell/kal_geometry.h"

namespace shell {
namespace {

constexpr platform::Color kWhite{255, 255, 255};
constexpr platform::Color kGrey{127, 127, 127};
constexpr platform::Color kFace{192, 192, 192};
constexpr platform::Color kBlack{0, 0, 0};
constexpr platform::Color kSelected{255, 255, 0};
constexpr platform::Color kTitle{127, 0, 0};
constexpr platform::Color kWorkday{0, 0, 127};
constexpr platform::Color kWeekend{0, 0, 255};

// Leaves its pen selected in the context, so a caller that outlines a shape afterwards must set
// its own pen, as PaintKalArrow does before the triangle.
void Polyline(platform::DrawContext& dc, platform::Color c, std::vector<platform::Point> points) {
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, 1, c});
  dc.DrawPolyline(points);
}

}  // namespace

platform::Font KalDayFont() {
  platform::Font font;
  font.face = "Arial";
  font.height = 12;
  font.weight = 400;
  return font;
}

platform::Font KalTitleFont() {
  platform::Font font = KalDayFont();
  font.weight = 900;
  return font;
}

void PaintKalDay(platform::DrawContext& dc, const TKalState& state, int day) {
  const KalPoint cell = KalDayCell(day, state.firstWeekday);
  const int x = cell.x;
  const int y = cell.y;
  const bool selected = day == state.day;
  // Raised: white above and left, grey below and right; sunken the other way round.
  Polyline(dc, selected ? kGrey : kWhite, {{x + 14, y}, {x, y}, {x, y + 11}});
  // Starts one pixel below the top edge, so the two strokes keep their own colours at the upper
  // right corner.
  Polyline(dc, selected ? kWhite : kGrey, {{x + 15, y + 1}, {x + 15, y + 11}, {x, y + 11}});
  dc.SetFont(KalDayFont());
  dc.SetBackground(platform::BackgroundMode::Transparent, kFace);
  dc.SetTextColor(selected ? kSelected : kBlack);
  dc.DrawText(platform::Rect{x, y + 1, x + 16, y + 12}, std::to_string(day),
              platform::kAlignCenter | platform::kAlignTop | platform::kSingleLine);
}

void PaintKalArrow(platform::DrawContext& dc, bool right, bool pressed) {
  const KalRect r = right ? kKalRightArrow : kKalLeftArrow;
  const int x = r.left;
  const int y = r.top;
  dc.FillRect(platform::Rect{x, y, x + 15, y + 15},
              platform::Brush{platform::BrushStyle::Solid, kFace, {}});
  Polyline(dc, pressed ? kGrey : kWhite, {{x + 14, y}, {x, y}, {x, y + 14}});
  Polyline(dc, pressed ? kWhite : kGrey, {{x + 14, y + 1}, {x + 14, y + 14}, {x, y + 14}});
  // A pressed triangle moves one pixel right and down with its face: for a right arrow at 0,0 the
  // tip goes from (9,7) to (10,8).
  const int shift = pressed ? 1 : 0;
  const int cx = x + 7 + shift;
  const int cy = y + 7 + shift;
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, 1, kBlack});
  dc.SetBrush(platform::Brush{platform::BrushStyle::Solid, kBlack, {}});
  if (right) {
    dc.DrawPolygon({{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}});
  } else {
    dc.DrawPolygon({{cx + 2, cy - 4}, {cx - 2, cy}, {cx + 2, cy + 4}});
  }
}

void PaintKal(platform::DrawContext& dc, const TKalState& state) {
  // Cells before the first day and after the last are never visited and stay background.
  for (int day = 1; day <= state.daysOfMonth; ++day) PaintKalDay(dc, state, day);
  PaintKalArrow(dc, false, state.leftPressed);
  PaintKalArrow(dc, true, state.rightPressed);
  dc.SetBackground(platform::BackgroundMode::Transparent, kFace);
  dc.SetFont(KalTitleFont());
  dc.SetTextColor(kTitle);
  dc.DrawText(platform::Rect{kKalTitleCentreX - 60, kKalTitleTop, kKalTitleCentreX + 60, 16},
              KalMonthName(state.month),
              platform::kAlignCenter | platform::kAlignTop | platform::kSingleLine);
  dc.SetFont(KalDayFont());
  for (int column = 0; column < 7; ++column) {
    // Columns count from Monday as firstWeekday does, so 0 to 4 are workdays and 5 and 6 the
    // weekend.
    dc.SetTextColor(column < 5 ? kWorkday : kWeekend);
    const int x = KalHeadingX(column);
    dc.DrawText(platform::Rect{x - 8, kKalHeadingTop, x + 8, kKalDayGrid.top},
                KalWeekdayHeading(column),
                platform::kAlignCenter | platform::kAlignTop | platform::kSingleLine);
  }
}

}  // namespace shell
