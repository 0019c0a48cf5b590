#include "qtplatform/qt_responder.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <map>

#include "platform/soft_assert.h"
#include "qtplatform/dialog.h"
#include "qtplatform/dialog_resources.h"
#include "qtplatform/window_base.h"

namespace qtplatform {
namespace {

std::map<std::string, DialogRunner, std::less<>>& Runners() {
  static std::map<std::string, DialogRunner, std::less<>> runners;
  return runners;
}

QMessageBox::Icon ToQIcon(platform::BoxIcon icon) {
  switch (icon) {
    case platform::BoxIcon::None:
      return QMessageBox::NoIcon;
    case platform::BoxIcon::Information:
      return QMessageBox::Information;
    case platform::BoxIcon::Exclamation:
      return QMessageBox::Warning;
    case platform::BoxIcon::Question:
      return QMessageBox::Question;
    case platform::BoxIcon::Stop:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQButtons(platform::BoxButtons buttons) {
  switch (buttons) {
    case platform::BoxButtons::Ok:
      return QMessageBox::Ok;
    case platform::BoxButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case platform::BoxButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case platform::BoxButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case platform::BoxButtons::RetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
    case platform::BoxButtons::AbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

int FromQButton(int button, platform::BoxButtons buttons) {
  switch (button) {
    case QMessageBox::Ok:
      return platform::IDOK;
    case QMessageBox::Cancel:
      return platform::IDCANCEL;
    case QMessageBox::Yes:
      return platform::IDYES;
    case QMessageBox::No:
      return platform::IDNO;
    case QMessageBox::Retry:
      return platform::IDRETRY;
    case QMessageBox::Abort:
      return platform::IDABORT;
    case QMessageBox::Ignore:
      return platform::IDIGNORE;
    default:
      // Closed without a button (Esc on a box without Cancel): the box's escape answer.
      return buttons == platform::BoxButtons::YesNo ? platform::IDNO
             : buttons == platform::BoxButtons::Ok  ? platform::IDOK
                                                    : platform::IDCANCEL;
  }
}

}  // namespace

void RegisterDialogRunner(std::string name, DialogRunner runner) {
  Runners()[std::move(name)] = std::move(runner);
}

bool HasDialogRunner(std::string_view name) {
  return Runners().find(name) != Runners().end();
}

QWidget* OwnerWidget(platform::WindowHandle owner) {
  if (owner == platform::kFocusWindow) {
    if (QWidget* focus = QApplication::focusWidget()) return focus->window();
    return QApplication::activeWindow();
  }
  QWidget* widget = TWindowBase::WidgetOf(owner);
  return widget != nullptr ? widget->window() : nullptr;
}

std::string NormalizeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      const char other = c == '\r' ? '\n' : '\r';
      if (i + 1 < text.size() && text[i + 1] == other) ++i;  // a pair is one break
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

namespace {
// Pixels a title bar takes beside its caption: the icon, the close button, the frame.
constexpr int kTitleBarExtra = 120;
}  // namespace

int QtResponder::ShowMessageBox(const platform::MessageBoxRequest& request) {
  QMessageBox box(ToQIcon(request.icon), QString::fromStdString(request.caption),
                  QString::fromStdString(NormalizeLineBreaks(request.text)),
                  ToQButtons(request.buttons), OwnerWidget(request.owner));
  box.setTextFormat(Qt::PlainText);
  // A box sized for a short text would have its caption cut by the title bar ("Fals…gabe"):
  // it is made at least as wide as the caption plus the title bar's buttons and frame.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int width = box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarExtra;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  if (request.taskModal || box.parentWidget() == nullptr) {
    box.setWindowModality(Qt::ApplicationModal);
  }
  return FromQButton(box.exec(), request.buttons);
}

int QtResponder::RunDialog(platform::DialogRequest& request) {
  QWidget* parent = OwnerWidget(request.owner);
  auto it = Runners().find(request.resource);
  if (it != Runners().end()) return it->second(parent, request);
  if (FindDialogResource(request.resource) == nullptr) {
    qWarning("No dialog \"%s\" to run", request.resource.c_str());
    KASSIOPA_ASSERT(FindDialogResource(request.resource) != nullptr, return -1);
  }
  TDialog dialog(parent, request.resource);
  if (!request.caption.empty()) dialog.SetCaption(request.caption);
  return dialog.Execute();
}

}  // namespace qtplatform
