/*
 * Draws through the drawing context into a 200 x 200 white image and checks the result pixel by
 * pixel. It covers shapes, text, rotated text, pattern brushes and stretched pictures, plus the
 * mapping of font names to installed families. Each test paints inside a block of its own, so the
 * painter has finished before the image is read. Text is judged by counting dark pixels in an
 * area, since exact glyph shapes depend on the font rendering.
 */
#include "qtplatform/painter_draw_context.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "qtplatform/pictures.h"

namespace {

class PainterDrawContextTest : public ::testing::Test {
protected:
  // The white ground matters: tests read untouched pixels as white and count ink as dark.
  PainterDrawContextTest() : m_image(200, 200, QImage::Format_RGB32) { m_image.fill(Qt::white); }

  QColor At(int x, int y) const { return m_image.pixelColor(x, y); }
  int DarkPixelsIn(const QRect& area) const {
    int dark = 0;
    // QRect's bottom and right are the last pixels inside the area, hence the inclusive
    // comparison.
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) {
        if (qGray(m_image.pixel(x, y)) < 128) ++dark;
      }
    }
    return dark;
  }

  QImage m_image;
};

TEST_F(PainterDrawContextTest, ShapesLandWhereTheCoordinatesSay) {
  {
    QPainter painter(&m_image);
    qtplatform::PainterDrawContext dc(painter);
    dc.FillRect({10, 10, 20, 20}, {platform::BrushStyle::Solid, {255, 0, 0}, {}});
    dc.SetPen({platform::PenStyle::Solid, 1, {0, 0, 255}});
    dc.DrawLine({0, 50}, {199, 50});
    // Without a pen the pie has no outline, so the sampled pixels show only the brush.
    dc.SetPen({platform::PenStyle::Null, 1, {}});
    dc.SetBrush({platform::BrushStyle::Solid, {0, 128, 0}, {}});
    // The quarter from 3 o'clock counterclockwise to 12 o'clock: the upper right.
    dc.DrawPie({100, 100, 200, 200}, {200, 150}, {150, 100});
    dc.SetBrush({platform::BrushStyle::Null, {}, {}});
    dc.SetPen({platform::PenStyle::Solid, 1, {0, 0, 0}});
    dc.DrawRectangle({60, 60, 90, 90});
    EXPECT_EQ(dc.DeviceSize(), (platform::Size{200, 200}));
  }
  EXPECT_EQ(At(10, 10), QColor(255, 0, 0));
  EXPECT_EQ(At(19, 19), QColor(255, 0, 0));
  EXPECT_EQ(At(20, 20), QColor(Qt::white));  // right and bottom edges excluded
  EXPECT_EQ(At(120, 50), QColor(0, 0, 255));
  // The pie's centre is (150, 150). This point lies in its upper right quarter; the next two,
  // lower left and upper left, must stay white.
  EXPECT_EQ(At(175, 125), QColor(0, 128, 0));
  EXPECT_EQ(At(125, 175), QColor(Qt::white));
  EXPECT_EQ(At(125, 125), QColor(Qt::white));
  EXPECT_EQ(At(60, 60), QColor(Qt::black));
  // The rectangle's right and bottom are excluded for the outline too, so its last pixel is 89 and
  // 90 stays untouched.
  EXPECT_EQ(At(89, 89), QColor(Qt::black));
  EXPECT_EQ(At(90, 90), QColor(Qt::white));
  EXPECT_EQ(At(75, 75), QColor(Qt::white));  // hollow brush
}

TEST_F(PainterDrawContextTest, TextIsDrawnWithTheProgramsFacesAndAlignment) {
  platform::Size extent;
  {
    QPainter painter(&m_image);
    qtplatform::PainterDrawContext dc(painter);
    dc.SetFont({"Arial", -16, 700, 0, false, false});
    dc.SetTextColor(platform::kBlack);
    extent = dc.TextExtent("Saldo");
    dc.DrawText({0, 0, 200, 30}, "Saldo",
                platform::kAlignRight | platform::kAlignVCenter | platform::kSingleLine);
    dc.TextOut({0, 100}, "Saldo");
  }
  EXPECT_GT(extent.width, 20);
  EXPECT_GE(extent.height, 16);
  EXPECT_GT(DarkPixelsIn(QRect(200 - extent.width, 0, extent.width, 30)), 20);
  // Right alignment leaves everything before the text empty. The two columns next to it are left
  // out, as antialiased edges may reach slightly beyond the measured width.
  EXPECT_EQ(DarkPixelsIn(QRect(0, 0, 200 - extent.width - 2, 30)), 0);
  EXPECT_GT(DarkPixelsIn(QRect(0, 100, extent.width, extent.height)), 20);
}

TEST_F(PainterDrawContextTest, EscapementTurnsTextUpwards) {
  {
    QPainter painter(&m_image);
    qtplatform::PainterDrawContext dc(painter);
    // The escapement counts tenths of a degree counterclockwise, so 900 is a quarter turn and the
    // text runs up the image.
    dc.SetFont({"Arial", -16, 400, 900, false, false});
    dc.TextOut({100, 190}, "Kontostand");
  }
  // Written upwards from (100, 190): the ink lies above the origin, right of x = 100.
  EXPECT_GT(DarkPixelsIn(QRect(100, 100, 20, 90)), 20);
  // Columns 99 and 120 are not checked, which leaves one pixel of tolerance on either side of the
  // line of text.
  EXPECT_EQ(DarkPixelsIn(QRect(121, 0, 79, 200)), 0);
  EXPECT_EQ(DarkPixelsIn(QRect(0, 0, 99, 200)), 0);
}

TEST_F(PainterDrawContextTest, PatternBrushesTileTheirPicture) {
  {
    QPainter painter(&m_image);
    qtplatform::PainterDrawContext dc(painter);
    dc.FillRect({0, 0, 200, 200}, {platform::BrushStyle::Pattern, {}, "LargeMB"});
  }
  // The 48 x 48 sign repeats: the same pixel one tile further on has the same colour.
  EXPECT_EQ(At(32, 38), At(32 + 48, 38 + 48));
  // Equal colours alone would also hold on an unpainted image, so this pixel must be yellow as
  // well.
  EXPECT_GT(At(32, 38).red(), 200);
  EXPECT_LT(At(32, 38).blue(), 80);
}

TEST(FontTest, TheProgramsFacesResolveToMetricCompatibleOnes) {
  const QFontInfo arial(qtplatform::ToQFont({"Arial", -12, 400, 0, false, false}));
  // QFontInfo tells the font really used, not the one asked for, so the Liberation fonts must be
  // installed where this runs.
  EXPECT_EQ(arial.family(), "Liberation Sans");
  const QFontInfo courier(qtplatform::ToQFont({"Courier New", -12, 400, 0, false, false}));
  EXPECT_EQ(courier.family(), "Liberation Mono");
  EXPECT_TRUE(courier.fixedPitch());
  const QFontInfo sans(qtplatform::ToQFont({"MS Sans Serif", -12, 700, 0, false, false}));
  EXPECT_EQ(sans.family(), "Liberation Sans");
  EXPECT_TRUE(sans.bold());
  // The negative height of -12 stands for a size of 12 pixels.
  EXPECT_EQ(sans.pixelSize(), 12);
}

TEST_F(PainterDrawContextTest, PicturesAreStretchedIntoTheirRectangle) {
  ASSERT_TRUE(qtplatform::HasPicture("LargeMB"));
  {
    QPainter painter(&m_image);
    qtplatform::PainterDrawContext dc(painter);
    // The picture is scaled separately in each direction: x = 32 * 200 / 48 gives 133 and y = 38 *
    // 100 / 48 gives 79, the pixel sampled below.
    dc.DrawPicture({0, 0, 200, 100}, "LargeMB");
    dc.DrawPicture({0, 100, 200, 200}, "/no/such/Logo.BMP");  // nothing, and no harm
  }
  // (32, 38) of the 48 x 48 picture lies on the yellow of the sign, beside its mark.
  const QColor centre = At(133, 79);
  EXPECT_GT(centre.red(), 200);
  EXPECT_GT(centre.green(), 150);
  EXPECT_LT(centre.blue(), 80);
  // This point lies in the lower half, where the file that does not exist was to be drawn, so the
  // ground is still white.
  EXPECT_EQ(At(100, 150), QColor(Qt::white));
}

}  // namespace
