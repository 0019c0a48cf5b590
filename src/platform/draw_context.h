#pragma once

// The drawing context every window painting and every printout goes through. Two
// backends: qtplatform::PainterDrawContext draws with a QPainter on screen, an image or
// a printer; RecordingDrawContext writes one readable line per call, which tests
// compare with golden files.
//
// Coordinates are device units of the target (pixels on screen, dots on a printer),
// y grows downwards. A rectangle includes left/top and excludes right/bottom, as GDI.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

enum class PenStyle { Solid, Dash, Dot, DashDot, Null };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;  // device units; 0 means the thinnest line the device draws
  Color color = kBlack;
};

enum class BrushStyle {
  Solid,
  Null,        // hollow: shapes are outlined only
  Horizontal,  // hatches
  Vertical,
  FDiagonal,
  BDiagonal,
  Cross,
  DiagCross,
  Pattern  // tiled from the picture `pattern`
};

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Color color = kWhite;
  std::string pattern;  // picture name for BrushStyle::Pattern
};

// A font as the program names it: face ("Arial", "Courier New", "MS Sans Serif"),
// height in device units (negative: character height without internal leading, as
// GDI's lfHeight), weight 100 ... 900 (400 normal, 700 bold) and escapement in tenths of
// a degree counterclockwise (900 writes upwards).
struct Font {
  std::string face = "Arial";
  int height = -12;
  int weight = 400;
  int escapement = 0;
  bool italic = false;
  bool underline = false;
};

// Alignment flags of DrawText, combinable with |.
enum TextAlign : unsigned {
  kAlignLeft = 0x00,
  kAlignCenter = 0x01,
  kAlignRight = 0x02,
  kAlignTop = 0x00,
  kAlignVCenter = 0x04,
  kAlignBottom = 0x08,
  kSingleLine = 0x20,  // no wrapping; line breaks are not honoured
  kWordBreak = 0x10,
};

enum class BackgroundMode { Transparent, Opaque };

class DrawContext {
public:
  virtual ~DrawContext() = default;

  // State. Each stays in force until set again.
  virtual void SetPen(const Pen& pen) = 0;
  virtual void SetBrush(const Brush& brush) = 0;
  virtual void SetFont(const Font& font) = 0;
  virtual void SetTextColor(Color color) = 0;
  virtual void SetBackground(BackgroundMode mode, Color color) = 0;

  // Shapes: outlined with the pen, filled with the brush.
  virtual void DrawLine(Point from, Point to) = 0;
  virtual void DrawPolyline(const std::vector<Point>& points) = 0;
  virtual void DrawPolygon(const std::vector<Point>& points) = 0;
  virtual void DrawRectangle(const Rect& rect) = 0;
  virtual void FillRect(const Rect& rect, const Brush& brush) = 0;  // no outline, no state
  virtual void DrawEllipse(const Rect& bounds) = 0;
  // A pie of the ellipse in `bounds`, counterclockwise from the ray towards
  // `radialStart` to the ray towards `radialEnd` (GDI's Pie).
  virtual void DrawPie(const Rect& bounds, Point radialStart, Point radialEnd) = 0;

  // Text: TextOut puts the top-left corner of the text at `origin`, honouring the
  // font's escapement; DrawText lays the text into `rect` by `align` (TextAlign flags).
  virtual void TextOut(Point origin, std::string_view text) = 0;
  virtual void DrawText(const Rect& rect, std::string_view text, unsigned align) = 0;
  // Width and height of `text` in the current font (one line).
  virtual Size TextExtent(std::string_view text) = 0;

  // The picture `name` stretched into `dest`: a picture of resources/pictures
  // ("TuvoWinBkGnd"), or a file path (an image file such as "Logo.BMP").
  virtual void DrawPicture(const Rect& dest, std::string_view name) = 0;

  // Limits every drawing call to `rect` until the next SetClip; nullopt draws everywhere
  // again. A picture drawn into a part of a page (a chart above the page frame) is clipped
  // to its rectangle so that nothing it lays out spills beyond it.
  virtual void SetClip(const std::optional<Rect>& rect) = 0;

  // Size of the drawing surface and its resolution in dots per inch.
  virtual Size DeviceSize() const = 0;
  virtual int DotsPerInch() const = 0;
};

}  // namespace platform
