#include "categories/category_directory_print.h"

#include "categories/category_line_painter.h"
#include "payments/printer_context.h"

namespace categories {
namespace {

constexpr double kLeftMm = 5.0;
constexpr double kIndentMm = 5.0;
constexpr double kLineMm = 4.0;
constexpr double kFirstLineMm = 12.0;
constexpr double kBottomMarginMm = 24.0;
constexpr double kIconMm = 4.0;
// The screen puts its line columns 2 of 16 pixels into a level and the icon half a
// level in; the page keeps those proportions of its 5 mm.
constexpr double kColumnOffsetMm = kIndentMm * 2.0 / 16.0;
constexpr double kIconOffsetMm = kIndentMm / 2.0;
constexpr double kTextGapMm = 1.0;

class TPage {
public:
  explicit TPage(payments::TPrinterContext& printer) : m_p(printer) {}

  int X(double mm) const { return payments::Rounded(mm * m_p.PxPerMmX()); }
  int Y(double mm) const { return payments::Rounded(mm * m_p.PxPerMmY()); }

  void Head() {
    m_p.SelectBoldFont();
    m_p.PrintPageHeader();
    m_p.SelectNormalFont();
  }

  void Line(const CategoryNode& node, int top) {
    platform::DrawContext& dc = *m_p.Dc();
    const int bottom = top + Y(kLineMm);
    const int middle = (top + bottom) / 2;
    const auto column = [this](int c) { return X(kLeftMm + kIndentMm * c + kColumnOffsetMm); };
    const int iconLeft = X(kLeftMm + kIndentMm * (node.Depth - 1) + kIconOffsetMm);
    dc.SetPen({platform::PenStyle::Solid, 1, platform::kBlack});
    for (int d = 3; d <= node.Depth; ++d) {
      if (node.Line(d - 1)) dc.DrawLine({column(d - 2), top}, {column(d - 2), bottom});
    }
    if (node.Depth > 1) {
      const int x = column(node.Depth - 1);
      if (node.Line(node.Depth)) dc.DrawLine({x, middle}, {x, bottom});
      dc.DrawLine({x, top}, {x, middle});
      dc.DrawLine({x, middle}, {iconLeft, middle});
    }
    const int iconTop = middle - Y(kIconMm) / 2;
    dc.DrawPicture({iconLeft, iconTop, iconLeft + X(kIconMm), iconTop + Y(kIconMm)},
                   PrintedIconName(node, m_p.Colour()));
    const int textTop = middle - m_p.LineHeight() / 2;
    m_p.TextAt(iconLeft + X(kIconMm + kTextGapMm), textTop, node.Name);
  }

private:
  payments::TPrinterContext& m_p;
};

}  // namespace

std::string PrintedIconName(const CategoryNode& node, bool colour) {
  return std::string(colour ? "KatCPrtMaps_" : "KatPrtMaps_") +
         std::to_string(CategoryIconColumn(node));
}

bool PrintCategories(payments::TPrinterContext& printer, const CategoryNodeList& nodes) {
  if (!printer.JobStarted() || printer.Dc() == nullptr) return false;
  TPage page(printer);
  page.Head();
  const int first = page.Y(kFirstLineMm);
  const int last = printer.Height() - page.Y(kBottomMarginMm);
  int top = first;
  for (int i = 0; i < nodes.Count(); ++i) {
    if (top > last) {
      if (!printer.NewPage()) return false;
      page.Head();
      top = first;
    }
    page.Line(nodes.At(i), top);
    top += page.Y(kLineMm);
  }
  return true;
}

bool PrintCategoryDirectory(payments::TPrinterContext& printer, const CategoryNodeList& nodes,
                            platform::WindowHandle parent) {
  if (!printer.BeginPrintJob(parent, true)) return false;
  const bool printed = PrintCategories(printer, nodes);
  const bool ended = printer.EndPrintJob();
  return printed && ended;
}

}  // namespace categories
