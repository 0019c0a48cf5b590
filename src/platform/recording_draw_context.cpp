#include "platform/recording_draw_context.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/quoted_string.h"

namespace platform {
namespace {

// Texts as one readable line (a control character must not break the recording).
std::string Quoted(std::string_view text) {
  return base::QuotedString(text);
}

const char* PenStyleName(PenStyle style) {
  switch (style) {
    case PenStyle::Solid:
      return "solid";
    case PenStyle::Dash:
      return "dash";
    case PenStyle::Dot:
      return "dot";
    case PenStyle::DashDot:
      return "dashdot";
    case PenStyle::Null:
      return "null";
  }
  return "?";
}

const char* BrushStyleName(BrushStyle style) {
  switch (style) {
    case BrushStyle::Solid:
      return "solid";
    case BrushStyle::Null:
      return "null";
    case BrushStyle::Horizontal:
      return "horizontal";
    case BrushStyle::Vertical:
      return "vertical";
    case BrushStyle::FDiagonal:
      return "fdiagonal";
    case BrushStyle::BDiagonal:
      return "bdiagonal";
    case BrushStyle::Cross:
      return "cross";
    case BrushStyle::DiagCross:
      return "diagcross";
    case BrushStyle::Pattern:
      return "pattern";
  }
  return "?";
}

std::string FormatBrush(const Brush& brush) {
  std::string line = BrushStyleName(brush.style);
  if (brush.style == BrushStyle::Pattern) return line + " " + Quoted(brush.pattern);
  if (brush.style != BrushStyle::Null) line += " " + FormatColor(brush.color);
  return line;
}

std::string FormatAlign(unsigned align) {
  std::string flags;
  const auto add = [&](const char* name) {
    if (!flags.empty()) flags += "|";
    flags += name;
  };
  if (align & kAlignCenter) {
    add("center");
  } else if (align & kAlignRight) {
    add("right");
  } else {
    add("left");
  }
  if (align & kAlignVCenter) {
    add("vcenter");
  } else if (align & kAlignBottom) {
    add("bottom");
  } else {
    add("top");
  }
  if (align & kSingleLine) add("single");
  if (align & kWordBreak) add("wordbreak");
  return flags;
}

std::string FormatPoints(const std::vector<Point>& points) {
  std::string line;
  for (const Point& p : points) line += " " + FormatPoint(p);
  return line;
}

// Code points of a UTF-8 text: continuation bytes do not count.
int CharacterCount(std::string_view text) {
  int count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

std::string FormatColor(Color color) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color.red, color.green, color.blue);
  return buffer;
}

std::string FormatRect(const Rect& rect) {
  return "[" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "]";
}

std::string FormatPoint(Point point) {
  return std::to_string(point.x) + "," + std::to_string(point.y);
}

void RecordingDrawContext::SetPen(const Pen& pen) {
  m_lines.push_back(std::string("Pen ") + PenStyleName(pen.style) + " " +
                    std::to_string(pen.width) + " " + FormatColor(pen.color));
}

void RecordingDrawContext::SetBrush(const Brush& brush) {
  m_lines.push_back("Brush " + FormatBrush(brush));
}

void RecordingDrawContext::SetFont(const Font& font) {
  m_font = font;
  std::string line = "Font " + Quoted(font.face) + " " + std::to_string(font.height) + " " +
                     std::to_string(font.weight);
  if (font.escapement != 0) line += " esc=" + std::to_string(font.escapement);
  if (font.italic) line += " italic";
  if (font.underline) line += " underline";
  m_lines.push_back(line);
}

void RecordingDrawContext::SetTextColor(Color color) {
  m_lines.push_back("TextColor " + FormatColor(color));
}

void RecordingDrawContext::SetBackground(BackgroundMode mode, Color color) {
  m_lines.push_back(mode == BackgroundMode::Transparent
                        ? std::string("Background transparent")
                        : "Background opaque " + FormatColor(color));
}

void RecordingDrawContext::DrawLine(Point from, Point to) {
  m_lines.push_back("Line " + FormatPoint(from) + " " + FormatPoint(to));
}

void RecordingDrawContext::DrawPolyline(const std::vector<Point>& points) {
  m_lines.push_back("Polyline" + FormatPoints(points));
}

void RecordingDrawContext::DrawPolygon(const std::vector<Point>& points) {
  m_lines.push_back("Polygon" + FormatPoints(points));
}

void RecordingDrawContext::DrawRectangle(const Rect& rect) {
  m_lines.push_back("Rectangle " + FormatRect(rect));
}

void RecordingDrawContext::FillRect(const Rect& rect, const Brush& brush) {
  m_lines.push_back("FillRect " + FormatRect(rect) + " " + FormatBrush(brush));
}

void RecordingDrawContext::DrawEllipse(const Rect& bounds) {
  m_lines.push_back("Ellipse " + FormatRect(bounds));
}

void RecordingDrawContext::DrawPie(const Rect& bounds, Point radialStart, Point radialEnd) {
  m_lines.push_back("Pie " + FormatRect(bounds) + " " + FormatPoint(radialStart) + " " +
                    FormatPoint(radialEnd));
}

void RecordingDrawContext::TextOut(Point origin, std::string_view text) {
  m_lines.push_back("TextOut " + FormatPoint(origin) + " " + Quoted(text));
}

void RecordingDrawContext::DrawText(const Rect& rect, std::string_view text, unsigned align) {
  m_lines.push_back("DrawText " + FormatRect(rect) + " " + FormatAlign(align) + " " + Quoted(text));
}

Size RecordingDrawContext::TextExtent(std::string_view text) {
  const int height = std::max(1, std::abs(m_font.height));
  return Size{CharacterCount(text) * height * 6 / 10, height};
}

void RecordingDrawContext::DrawPicture(const Rect& dest, std::string_view name) {
  m_lines.push_back("Picture " + FormatRect(dest) + " " + Quoted(name));
}

void RecordingDrawContext::SetClip(const std::optional<Rect>& rect) {
  m_lines.push_back(rect ? "Clip " + FormatRect(*rect) : std::string("Clip none"));
}

std::string RecordingDrawContext::Text() const {
  std::string text;
  for (const std::string& line : m_lines) text += line + "\n";
  return text;
}

}  // namespace platform
