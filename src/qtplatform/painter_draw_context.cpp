#include "qtplatform/painter_draw_context.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPolygon>

#include <cmath>
#include <numbers>

#include "platform/soft_assert.h"
#include "qtplatform/pictures.h"

namespace qtplatform {
namespace {

QColor ToQColor(platform::Color color) {
  return QColor(color.red, color.green, color.blue);
}

QString ToQ(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// GDI's outlined shapes stay inside left ... right - 1 and top ... bottom - 1; QPainter
// draws an outline one pixel beyond the rectangle's width, so it gets one less.
QRect ToOutlineRect(const platform::Rect& rect) {
  return QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1);
}

QPolygon ToQPolygon(const std::vector<platform::Point>& points) {
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const platform::Point& p : points) polygon << QPoint(p.x, p.y);
  return polygon;
}

// The program's face names and the metric-compatible faces that stand in for them
// when fontconfig knows no alias.
void InstallFaceSubstitutes() {
  static const bool installed = [] {
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"),
                                                               QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(
        QStringLiteral("Times New Roman"),
        {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    return true;
  }();
  (void)installed;
}

// Degrees of the ray from the ellipse's centre towards `p`, as the parameter angle of
// the ellipse (what QPainter's arcs take), counterclockwise from 3 o'clock.
double ParameterAngle(const QRectF& bounds, platform::Point p) {
  const double a = std::max(bounds.width() / 2.0, 1e-9);
  const double b = std::max(bounds.height() / 2.0, 1e-9);
  const double dx = p.x - bounds.center().x();
  const double dy = p.y - bounds.center().y();
  return std::atan2(-dy / b, dx / a) * 180.0 / std::numbers::pi;
}

}  // namespace

QFont ToQFont(const platform::Font& font) {
  InstallFaceSubstitutes();
  QFont qfont(ToQ(font.face));
  const int height = std::max(1, std::abs(font.height));
  qfont.setPixelSize(height);
  if (font.height > 0) {
    // A positive height is the whole cell (ascent + descent): shrink the em to fit.
    const int cell = QFontMetrics(qfont).height();
    if (cell > 0 && cell != height) qfont.setPixelSize(std::max(1, height * height / cell));
  }
  qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  return qfont;
}

QBrush ToQBrush(const platform::Brush& brush) {
  const QColor color = ToQColor(brush.color);
  switch (brush.style) {
    case platform::BrushStyle::Solid:
      return QBrush(color);
    case platform::BrushStyle::Null:
      return QBrush(Qt::NoBrush);
    case platform::BrushStyle::Horizontal:
      return QBrush(color, Qt::HorPattern);
    case platform::BrushStyle::Vertical:
      return QBrush(color, Qt::VerPattern);
    case platform::BrushStyle::FDiagonal:
      return QBrush(color, Qt::FDiagPattern);
    case platform::BrushStyle::BDiagonal:
      return QBrush(color, Qt::BDiagPattern);
    case platform::BrushStyle::Cross:
      return QBrush(color, Qt::CrossPattern);
    case platform::BrushStyle::DiagCross:
      return QBrush(color, Qt::DiagCrossPattern);
    case platform::BrushStyle::Pattern: {
      const QPixmap pattern = PicturePixmap(brush.pattern, QSize());
      return pattern.isNull() ? QBrush(color) : QBrush(pattern);
    }
  }
  return QBrush(color);
}

PainterDrawContext::PainterDrawContext(QPainter& painter) : m_painter(painter) {
  m_painter.save();
  m_pen = QPen(Qt::black, 1);
  m_brush = QBrush(Qt::white);
  m_painter.setPen(m_pen);
  m_painter.setBrush(m_brush);
  m_painter.setFont(ToQFont(platform::Font{}));
}

PainterDrawContext::~PainterDrawContext() {
  m_painter.restore();
}

void PainterDrawContext::SetPen(const platform::Pen& pen) {
  Qt::PenStyle style = Qt::SolidLine;
  switch (pen.style) {
    case platform::PenStyle::Solid:
      style = Qt::SolidLine;
      break;
    case platform::PenStyle::Dash:
      style = Qt::DashLine;
      break;
    case platform::PenStyle::Dot:
      style = Qt::DotLine;
      break;
    case platform::PenStyle::DashDot:
      style = Qt::DashDotLine;
      break;
    case platform::PenStyle::Null:
      style = Qt::NoPen;
      break;
  }
  m_pen = QPen(QBrush(ToQColor(pen.color)), std::max(0, pen.width), style, Qt::SquareCap,
               Qt::MiterJoin);
  m_painter.setPen(m_pen);
}

void PainterDrawContext::SetBrush(const platform::Brush& brush) {
  m_brush = ToQBrush(brush);
  m_painter.setBrush(m_brush);
}

void PainterDrawContext::SetFont(const platform::Font& font) {
  m_painter.setFont(ToQFont(font));
  m_escapement = font.escapement;
}

void PainterDrawContext::SetTextColor(platform::Color color) {
  m_textColor = ToQColor(color);
}

void PainterDrawContext::SetBackground(platform::BackgroundMode mode, platform::Color color) {
  m_opaque = mode == platform::BackgroundMode::Opaque;
  m_background = ToQColor(color);
}

void PainterDrawContext::DrawLine(platform::Point from, platform::Point to) {
  m_painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void PainterDrawContext::DrawPolyline(const std::vector<platform::Point>& points) {
  m_painter.drawPolyline(ToQPolygon(points));
}

void PainterDrawContext::DrawPolygon(const std::vector<platform::Point>& points) {
  m_painter.drawPolygon(ToQPolygon(points));
}

void PainterDrawContext::DrawRectangle(const platform::Rect& rect) {
  m_painter.drawRect(ToOutlineRect(rect));
}

void PainterDrawContext::FillRect(const platform::Rect& rect, const platform::Brush& brush) {
  m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQBrush(brush));
}

void PainterDrawContext::DrawEllipse(const platform::Rect& bounds) {
  m_painter.drawEllipse(ToOutlineRect(bounds));
}

void PainterDrawContext::DrawPie(const platform::Rect& bounds, platform::Point radialStart,
                                 platform::Point radialEnd) {
  const QRectF box = ToOutlineRect(bounds);
  const double start = ParameterAngle(box, radialStart);
  double span = ParameterAngle(box, radialEnd) - start;
  while (span <= 0) span += 360.0;  // counterclockwise; equal rays: the whole ellipse
  m_painter.drawPie(box, static_cast<int>(std::lround(start * 16)),
                    static_cast<int>(std::lround(span * 16)));
}

void PainterDrawContext::TextOut(platform::Point origin, std::string_view text) {
  const QString qtext = ToQ(text);
  const QFontMetrics metrics(m_painter.font(), m_painter.device());
  m_painter.save();
  m_painter.translate(origin.x, origin.y);
  if (m_escapement != 0) m_painter.rotate(-m_escapement / 10.0);
  if (m_opaque) {
    m_painter.fillRect(QRect(0, 0, metrics.horizontalAdvance(qtext), metrics.height()),
                       m_background);
  }
  m_painter.setPen(m_textColor);
  m_painter.drawText(QPoint(0, metrics.ascent()), qtext);
  m_painter.restore();
}

void PainterDrawContext::DrawText(const platform::Rect& rect, std::string_view text,
                                  unsigned align) {
  int flags = 0;
  if (align & platform::kAlignCenter) {
    flags |= Qt::AlignHCenter;
  } else if (align & platform::kAlignRight) {
    flags |= Qt::AlignRight;
  } else {
    flags |= Qt::AlignLeft;
  }
  if (align & platform::kAlignVCenter) {
    flags |= Qt::AlignVCenter;
  } else if (align & platform::kAlignBottom) {
    flags |= Qt::AlignBottom;
  } else {
    flags |= Qt::AlignTop;
  }
  if (align & platform::kSingleLine) flags |= Qt::TextSingleLine;
  if (align & platform::kWordBreak) flags |= Qt::TextWordWrap;
  const QRect box(rect.left, rect.top, rect.Width(), rect.Height());
  const QString qtext = ToQ(text);
  m_painter.save();
  if (m_opaque) m_painter.fillRect(m_painter.boundingRect(box, flags, qtext) & box, m_background);
  m_painter.setPen(m_textColor);
  m_painter.drawText(box, flags, qtext);
  m_painter.restore();
}

platform::Size PainterDrawContext::TextExtent(std::string_view text) {
  const QFontMetrics metrics(m_painter.font(), m_painter.device());
  return platform::Size{metrics.horizontalAdvance(ToQ(text)), metrics.height()};
}

void PainterDrawContext::DrawPicture(const platform::Rect& dest, std::string_view name) {
  const bool drawn =
      RenderPicture(m_painter, QRectF(dest.left, dest.top, dest.Width(), dest.Height()), name);
  // A file of the user (a logo) may be damaged; a built-in picture, named without a path or
  // an extension, that is not there means the program was linked without its pictures.
  KASSIOPA_ASSERT(drawn || name.find_first_of("./\\") != std::string_view::npos, return );
}

void PainterDrawContext::SetClip(const std::optional<platform::Rect>& rect) {
  if (!rect) {
    m_painter.setClipping(false);
    return;
  }
  m_painter.setClipRect(QRect(rect->left, rect->top, rect->Width(), rect->Height()));
}

platform::Size PainterDrawContext::DeviceSize() const {
  const QPaintDevice* device = m_painter.device();
  return device != nullptr ? platform::Size{device->width(), device->height()} : platform::Size{};
}

int PainterDrawContext::DotsPerInch() const {
  const QPaintDevice* device = m_painter.device();
  return device != nullptr ? device->logicalDpiX() : 96;
}

}  // namespace qtplatform
