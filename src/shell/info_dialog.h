#pragma once

#include <QWidget>

#include "platform/responder.h"
#include "qtplatform/dialog.h"
#include "qtplatform/window_base.h"

namespace shell {

// What the frame hands to the information dialog "Confirm_Dlg" and gets back.
struct TInfoDialogData : platform::DialogData {
  static constexpr const char* kResource = "Confirm_Dlg";
  // Start-up mode: the close button is hidden; the frame's timer 2000 closes the dialog
  // through `dialog`.
  bool startupMode = false;
  // The dialog's window while it runs (filled by the dialog), else kNoWindow.
  platform::WindowHandle dialog = platform::kNoWindow;
};

// The little picture show behind the hidden spot of the information dialog: the
// pictures 1 ... 7 in turn, the first at once and each following two seconds later
// (timer 1100), starting again after 7.
class TPictureSequence : public QWidget, public qtplatform::TWindowBase {
  Q_OBJECT

public:
  static constexpr int kPictures = 7;
  explicit TPictureSequence(QWidget* parent);
  ~TPictureSequence() override;
  int Current() const { return m_current; }  // 1 ... 7

  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int m_current = 1;
};

// "Info über Kassiopa   V 1.1.5": the program's title pictures and version, help context
// 2916 while open. The close button ("Schließen", 109) is hidden in start-up mode.
// A left click on the spot x 284 ... 292, y 166 ... 171 opens the picture show once.
class TInfoDialog : public qtplatform::TDialog {
  Q_OBJECT

public:
  static constexpr int kCloseId = 109;
  static constexpr const char* kCaption = "Info über Kassiopa   V 1.1.5";

  TInfoDialog(QWidget* parent, bool startupMode);

  // The picture show, once opened, else nullptr.
  TPictureSequence* Sequence() const { return m_sequence; }
  // The click of the mouse at (x, y) of the client area.
  void ClickAt(int x, int y);

  bool Command(int id) override;

protected:
  void mousePressEvent(QMouseEvent* event) override;

private:
  TPictureSequence* m_sequence = nullptr;
};

// Registers the runner of "Confirm_Dlg" with the Qt responder.
void RegisterInfoDialogRunner();

}  // namespace shell
