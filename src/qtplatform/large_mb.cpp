#include "qtplatform/large_mb.h"

#include <QAbstractButton>
#include <QLabel>

#include "qtplatform/pictures.h"
#include "qtplatform/qt_responder.h"

namespace qtplatform {

TLargeMB::TLargeMB(QWidget* parent, std::string_view caption, std::string_view text)
    : TDialog(parent, "LargeMB") {
  if (!IsValid()) return;
  if (!caption.empty()) SetCaption(caption);
  SetText(kTextId, NormalizeLineBreaks(text));
  if (auto* picture = ControlAs<QAbstractButton>(kPictureId)) {
    picture->setIcon(QIcon(PicturePixmap("LargeMB", picture->iconSize())));
  }
}

}  // namespace qtplatform
