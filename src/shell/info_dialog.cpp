#include "shell/info_dialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "platform/window_messages.h"
#include "qtplatform/pictures.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"

namespace shell {
namespace {

constexpr QRect kHiddenSpot(284, 166, 9, 6);  // x 284 ... 292, y 166 ... 171

std::string SequencePicture(int n) {
  return "shell/Info_" + std::to_string(n);
}

}  // namespace

TPictureSequence::TPictureSequence(QWidget* parent) : QWidget(parent), TWindowBase(this) {
  setObjectName(QStringLiteral("pictureSequence"));
  setGeometry(114, 30, 100, 133);
  SetTimer(kTimerPictureSequence, std::chrono::milliseconds(2000));
}

TPictureSequence::~TPictureSequence() {
  KillTimer(kTimerPictureSequence);
}

platform::LResult TPictureSequence::HandleMessage(platform::MessageId message,
                                                  platform::WParam wParam,
                                                  platform::LParam lParam) {
  if (message == platform::WM_TIMER && wParam == kTimerPictureSequence) {
    m_current = m_current % kPictures + 1;
    update();
    SetTimer(kTimerPictureSequence, std::chrono::milliseconds(2000));
    return 0;
  }
  return TWindowBase::HandleMessage(message, wParam, lParam);
}

void TPictureSequence::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  qtplatform::RenderPicture(painter, QRectF(rect()), SequencePicture(m_current));
}

TInfoDialog::TInfoDialog(QWidget* parent, bool startupMode)
    : TDialog(parent, TInfoDialogData::kResource) {
  SetHelpContext(kInfoHelpContext);
  SetCaption(kCaption);
  if (!IsValid()) return;
  if (startupMode) Hide(kCloseId);
  if (auto* title = findChild<QLabel*>(QStringLiteral("titlePicture"))) {
    title->setPixmap(qtplatform::PicturePixmap("shell/Info_Title", title->size()));
  }
  if (auto* mark = findChild<QLabel*>(QStringLiteral("hiddenMark"))) {
    mark->setPixmap(qtplatform::PicturePixmap("shell/Info_Mark", mark->size()));
    mark->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
}

void TInfoDialog::ClickAt(int x, int y) {
  if (m_sequence != nullptr || !kHiddenSpot.contains(x, y)) return;
  m_sequence = new TPictureSequence(this);
  m_sequence->show();
}

void TInfoDialog::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    ClickAt(p.x(), p.y());
  }
  TDialog::mousePressEvent(event);
}

bool TInfoDialog::Command(int id) {
  if (id == kCloseId) {
    EndDialog(platform::IDOK);
    return true;
  }
  return TDialog::Command(id);
}

void RegisterInfoDialogRunner() {
  qtplatform::RegisterDialogRunner(
      TInfoDialogData::kResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* data = dynamic_cast<TInfoDialogData*>(request.data);
        TInfoDialog dialog(parent, data != nullptr && data->startupMode);
        if (data != nullptr) data->dialog = dialog.Handle();
        const int result = dialog.Execute();
        if (data != nullptr) data->dialog = platform::kNoWindow;
        return result;
      });
}

}  // namespace shell
