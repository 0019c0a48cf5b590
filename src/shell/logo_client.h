#pragma once

#include <QImage>
#include <QMdiArea>
#include <QPixmap>

namespace shell {

// The frame's MDI client. It shows "Logo.BMP" of the data directory (any picture the
// user puts there; a Windows bitmap as delivered) stretched to the client's width plus
// 10 pixels and its height; without the file, or with a file that is no picture, the
// area stays plain.
//
// The stretched picture is made again when the client changes its size, so a frame
// maximised after set-up is covered as well.
class TLogoClient : public QMdiArea {
  Q_OBJECT

public:
  static constexpr const char* kFileName = "Logo.BMP";

  explicit TLogoClient(QWidget* parent = nullptr);

  bool HasLogo() const { return !m_logo.isNull(); }
  // The stretched picture now painted (null without a logo).
  const QPixmap& Stretched() const { return m_stretched; }
  // Reads Logo.BMP again (after a restore of the data set).
  void ReloadLogo();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Stretch();

  QImage m_logo;
  QPixmap m_stretched;
};

}  // namespace shell
