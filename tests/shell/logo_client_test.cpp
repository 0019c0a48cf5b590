/*
 * Checks the picture behind the child windows: it is read from the data directory and stretched to
 * the client area, and a missing or unreadable file leaves the area plain without failing.
 */
#include "shell/logo_client.h"

#include <QImage>

#include "shell/shell_fixture.h"

namespace shell {
namespace {

class LogoClientTest : public shelltest::ShellTest {};

TEST_F(LogoClientTest, TheLogoIsStretchedToTheClientWidthPlusTenAndItsHeight) {
  QImage picture(64, 48, QImage::Format_RGB32);
  // One flat colour, so that scaling cannot change the pixel compared at the end.
  picture.fill(QColor(10, 20, 200));
  ASSERT_TRUE(picture.save(QString::fromStdString((m_dir.Path() / "logo.bmp").string()), "BMP"));
  TLogoClient client;
  client.resize(400, 300);
  client.show();
  ASSERT_TRUE(client.HasLogo());
  const QSize area = client.viewport()->size();
  EXPECT_EQ(client.Stretched().size(), QSize(area.width() + 10, area.height()));
  client.resize(600, 350);
  // The pixmap has to follow the resize; the one made for 400 by 300 would be too small now.
  EXPECT_EQ(client.Stretched().size(),
            QSize(client.viewport()->width() + 10, client.viewport()->height()));
  EXPECT_EQ(client.Stretched().toImage().pixelColor(5, 5), QColor(10, 20, 200));
}

TEST_F(LogoClientTest, WithoutAPictureTheAreaStaysPlain) {
  {
    TLogoClient client;
    client.resize(300, 200);
    EXPECT_FALSE(client.HasLogo());
    EXPECT_TRUE(client.Stretched().isNull());
  }
  // The text begins with the letters of a bitmap's signature, so the name and the first two bytes
  // pass and the rest has to be rejected.
  m_dir.WriteFile("Logo.BMP", std::string("BM this is no bitmap at all"));
  TLogoClient damaged;
  damaged.resize(300, 200);
  EXPECT_FALSE(damaged.HasLogo());
}

TEST(DeliveredLogoTest, IsAWindowsBitmap) {
  const std::string path = std::string(KASSIOPA_BINARY_DIR) + "/src/shell/demo/Logo.BMP";
  QImage logo(QString::fromStdString(path), "BMP");
  ASSERT_FALSE(logo.isNull()) << path;
  EXPECT_EQ(logo.size(), QSize(800, 600));
}

}  // namespace
}  // namespace shell
