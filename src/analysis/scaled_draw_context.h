#pragma once

// A drawing context that stretches a picture drawn in window pixels onto another
// context: every coordinate is multiplied by (sx, sy) and moved by the origin, fonts and
// pens grow with the picture, and text extents are answered in window pixels, so the
// picture lays itself out as on the screen. The printed chart uses it in place of a
// bitmap stretched onto the page, which keeps lines and text sharp at the printer's
// resolution.

#include "platform/draw_context.h"

namespace analysis {

class ScaledDrawContext : public platform::DrawContext {
public:
  ScaledDrawContext(platform::DrawContext& target, double sx, double sy,
                    platform::Point origin = {});

  void SetPen(const platform::Pen& pen) override;
  void SetBrush(const platform::Brush& brush) override { m_target.SetBrush(brush); }
  void SetFont(const platform::Font& font) override;
  void SetTextColor(platform::Color color) override { m_target.SetTextColor(color); }
  void SetBackground(platform::BackgroundMode mode, platform::Color color) override {
    m_target.SetBackground(mode, color);
  }
  void DrawLine(platform::Point from, platform::Point to) override;
  void DrawPolyline(const std::vector<platform::Point>& points) override;
  void DrawPolygon(const std::vector<platform::Point>& points) override;
  void DrawRectangle(const platform::Rect& rect) override;
  void FillRect(const platform::Rect& rect, const platform::Brush& brush) override;
  void DrawEllipse(const platform::Rect& bounds) override;
  void DrawPie(const platform::Rect& bounds, platform::Point radialStart,
               platform::Point radialEnd) override;
  void TextOut(platform::Point origin, std::string_view text) override;
  void DrawText(const platform::Rect& rect, std::string_view text, unsigned align) override;
  platform::Size TextExtent(std::string_view text) override;
  void DrawPicture(const platform::Rect& dest, std::string_view name) override;
  void SetClip(const std::optional<platform::Rect>& rect) override {
    m_target.SetClip(rect ? std::optional<platform::Rect>(Map(*rect)) : std::nullopt);
  }
  platform::Size DeviceSize() const override;
  int DotsPerInch() const override { return m_target.DotsPerInch(); }

private:
  platform::Point Map(platform::Point p) const;
  platform::Rect Map(const platform::Rect& r) const;
  std::vector<platform::Point> Map(const std::vector<platform::Point>& points) const;

  platform::DrawContext& m_target;
  double m_sx;
  double m_sy;
  platform::Point m_origin;
};

}  // namespace analysis
