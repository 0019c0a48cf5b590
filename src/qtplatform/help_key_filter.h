#pragma once

// F1 in a dialog or an open menu: posts WM_HELPREQUEST with `CurrentHelpContext` to the
// frame (platform::FrameWindow) and swallows the key. F1 in the frame itself is left to
// the frame's own shortcut (command 903). Installed on the application by the frame.

#include <QObject>

namespace qtplatform {

class HelpKeyFilter : public QObject {
  Q_OBJECT

public:
  explicit HelpKeyFilter(QObject* parent = nullptr) : QObject(parent) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace qtplatform
