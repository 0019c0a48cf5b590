#pragma once

// A drawing context that draws nothing and writes one readable line per call, e.g.
//
//   Pen solid 1 #000000
//   Font "Arial" -12 700 esc=900
//   Line 10,20 30,40
//   Pie [0,0,100,100] 100,50 50,0
//   DrawText [4,0,70,23] vcenter|single "31.12.1999"
//
// so that a golden file of a printout shows what moved. Text extents are computed from
// a fixed metric (every character |height| * 6 / 10 units wide, |height| high, at
// least 1), so layouts that measure text are reproducible without fonts.

#include <string>
#include <vector>

#include "platform/draw_context.h"

namespace platform {

class RecordingDrawContext : public DrawContext {
public:
  explicit RecordingDrawContext(Size device = {2480, 3508}, int dotsPerInch = 300)
      : m_device(device), m_dpi(dotsPerInch) {}

  void SetPen(const Pen& pen) override;
  void SetBrush(const Brush& brush) override;
  void SetFont(const Font& font) override;
  void SetTextColor(Color color) override;
  void SetBackground(BackgroundMode mode, Color color) override;
  void DrawLine(Point from, Point to) override;
  void DrawPolyline(const std::vector<Point>& points) override;
  void DrawPolygon(const std::vector<Point>& points) override;
  void DrawRectangle(const Rect& rect) override;
  void FillRect(const Rect& rect, const Brush& brush) override;
  void DrawEllipse(const Rect& bounds) override;
  void DrawPie(const Rect& bounds, Point radialStart, Point radialEnd) override;
  void TextOut(Point origin, std::string_view text) override;
  void DrawText(const Rect& rect, std::string_view text, unsigned align) override;
  Size TextExtent(std::string_view text) override;
  void DrawPicture(const Rect& dest, std::string_view name) override;
  void SetClip(const std::optional<Rect>& rect) override;
  Size DeviceSize() const override { return m_device; }
  int DotsPerInch() const override { return m_dpi; }

  const std::vector<std::string>& Lines() const { return m_lines; }
  // All lines, each ended by "\n": the content of a golden file.
  std::string Text() const;
  void Clear() { m_lines.clear(); }
  // Adds a line of the caller's own (a page break of a printout, a marker in a test).
  void Note(std::string_view line) { m_lines.emplace_back(line); }

private:
  std::vector<std::string> m_lines;
  Size m_device;
  int m_dpi;
  Font m_font;
};

// The line forms, shared with the tests: "#rrggbb", "[l,t,r,b]", "x,y".
std::string FormatColor(Color color);
std::string FormatRect(const Rect& rect);
std::string FormatPoint(Point point);

}  // namespace platform
