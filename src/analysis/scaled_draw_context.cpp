#include "analysis/scaled_draw_context.h"

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

int Scaled(int value, double factor) {
  return static_cast<int>(std::lround(value * factor));
}

}  // namespace

ScaledDrawContext::ScaledDrawContext(platform::DrawContext& target, double sx, double sy,
                                     platform::Point origin)
    : m_target(target), m_sx(sx > 0 ? sx : 1.0), m_sy(sy > 0 ? sy : 1.0), m_origin(origin) {}

platform::Point ScaledDrawContext::Map(platform::Point p) const {
  return {m_origin.x + Scaled(p.x, m_sx), m_origin.y + Scaled(p.y, m_sy)};
}

platform::Rect ScaledDrawContext::Map(const platform::Rect& r) const {
  const platform::Point a = Map(platform::Point{r.left, r.top});
  const platform::Point b = Map(platform::Point{r.right, r.bottom});
  return {a.x, a.y, b.x, b.y};
}

std::vector<platform::Point> ScaledDrawContext::Map(
    const std::vector<platform::Point>& points) const {
  std::vector<platform::Point> out;
  out.reserve(points.size());
  for (const platform::Point& p : points) out.push_back(Map(p));
  return out;
}

void ScaledDrawContext::SetPen(const platform::Pen& pen) {
  platform::Pen scaled = pen;
  scaled.width = std::max(1, Scaled(std::max(1, pen.width), m_sx));
  m_target.SetPen(scaled);
}

void ScaledDrawContext::SetFont(const platform::Font& font) {
  platform::Font scaled = font;
  scaled.height = Scaled(font.height, m_sy);
  if (scaled.height == 0) scaled.height = font.height < 0 ? -1 : 1;
  m_target.SetFont(scaled);
}

void ScaledDrawContext::DrawLine(platform::Point from, platform::Point to) {
  m_target.DrawLine(Map(from), Map(to));
}

void ScaledDrawContext::DrawPolyline(const std::vector<platform::Point>& points) {
  m_target.DrawPolyline(Map(points));
}

void ScaledDrawContext::DrawPolygon(const std::vector<platform::Point>& points) {
  m_target.DrawPolygon(Map(points));
}

void ScaledDrawContext::DrawRectangle(const platform::Rect& rect) {
  m_target.DrawRectangle(Map(rect));
}

void ScaledDrawContext::FillRect(const platform::Rect& rect, const platform::Brush& brush) {
  m_target.FillRect(Map(rect), brush);
}

void ScaledDrawContext::DrawEllipse(const platform::Rect& bounds) {
  m_target.DrawEllipse(Map(bounds));
}

void ScaledDrawContext::DrawPie(const platform::Rect& bounds, platform::Point radialStart,
                                platform::Point radialEnd) {
  m_target.DrawPie(Map(bounds), Map(radialStart), Map(radialEnd));
}

void ScaledDrawContext::TextOut(platform::Point origin, std::string_view text) {
  m_target.TextOut(Map(origin), text);
}

void ScaledDrawContext::DrawText(const platform::Rect& rect, std::string_view text,
                                 unsigned align) {
  m_target.DrawText(Map(rect), text, align);
}

platform::Size ScaledDrawContext::TextExtent(std::string_view text) {
  const platform::Size size = m_target.TextExtent(text);
  return {static_cast<int>(std::lround(size.width / m_sx)),
          static_cast<int>(std::lround(size.height / m_sy))};
}

void ScaledDrawContext::DrawPicture(const platform::Rect& dest, std::string_view name) {
  m_target.DrawPicture(Map(dest), name);
}

platform::Size ScaledDrawContext::DeviceSize() const {
  const platform::Size size = m_target.DeviceSize();
  return {static_cast<int>(std::lround(size.width / m_sx)),
          static_cast<int>(std::lround(size.height / m_sy))};
}

}  // namespace analysis
