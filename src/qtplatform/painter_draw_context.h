#pragma once

// The drawing context on a QPainter: a widget's paint event, a QImage, a QPrinter.
// Fonts are looked up by face through fontconfig, so "Arial", "Courier New" and
// "MS Sans Serif" find their metric-compatible faces (Liberation, DejaVu).

#include <QBrush>
#include <QColor>
#include <QPainter>

#include "platform/draw_context.h"

namespace qtplatform {

class PainterDrawContext : public platform::DrawContext {
public:
  // `painter` must be active for the lifetime of this object; its state is saved here
  // and restored at destruction.
  explicit PainterDrawContext(QPainter& painter);
  ~PainterDrawContext() override;
  PainterDrawContext(const PainterDrawContext&) = delete;
  PainterDrawContext& operator=(const PainterDrawContext&) = delete;

  void SetPen(const platform::Pen& pen) override;
  void SetBrush(const platform::Brush& brush) override;
  void SetFont(const platform::Font& font) override;
  void SetTextColor(platform::Color color) override;
  void SetBackground(platform::BackgroundMode mode, platform::Color color) override;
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
  void SetClip(const std::optional<platform::Rect>& rect) override;
  platform::Size DeviceSize() const override;
  int DotsPerInch() const override;

  QPainter& Painter() { return m_painter; }

private:
  QPainter& m_painter;
  QPen m_pen;
  QBrush m_brush;
  QColor m_textColor{Qt::black};
  bool m_opaque = false;
  QColor m_background{Qt::white};
  int m_escapement = 0;
};

// The Qt font for a program font, at the device's resolution.
QFont ToQFont(const platform::Font& font);
QBrush ToQBrush(const platform::Brush& brush);

}  // namespace qtplatform
