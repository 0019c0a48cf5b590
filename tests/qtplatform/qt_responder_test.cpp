#include "qtplatform/qt_responder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/message_boxes.h"
#include "qtplatform/large_mb.h"
#include "qtplatform/qt_platform.h"

namespace {

// Answers the next modal window once the event loop of its exec() runs.
template <class Answer>
void WhenModal(Answer answer) {
  QTimer::singleShot(0, [answer] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    answer(modal);
  });
}

TEST(QtResponderTest, LineBreaksOfTheOldTextsBecomeOne) {
  EXPECT_EQ(qtplatform::NormalizeLineBreaks("Wollen Sie\n\rRALO - Kassiopa\n\rohne"),
            "Wollen Sie\nRALO - Kassiopa\nohne");
  EXPECT_EQ(qtplatform::NormalizeLineBreaks("a\r\nb\r\rc\n\nd"), "a\nb\n\nc\n\nd");
}

TEST(QtResponderTest, MessageBoxesShowCaptionTextIconAndAnswerTheButton) {
  qtplatform::QtPlatform platform;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  WhenModal([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    box->button(QMessageBox::No)->click();
  });
  const int answer = platform::ShowMessageBox(
      "Wollen Sie\n\rRALO - Kassiopa\n\rohne Datensicherung beenden?", "Sicherheitsabfrage",
      platform::BoxIcon::Stop, platform::BoxButtons::YesNo);
  EXPECT_EQ(answer, platform::IDNO);
  EXPECT_EQ(caption, "Sicherheitsabfrage");
  EXPECT_EQ(text, "Wollen Sie\nRALO - Kassiopa\nohne Datensicherung beenden?");
  EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(QtResponderTest, ABoxWithAShortTextIsWideEnoughForItsCaption) {
  qtplatform::QtPlatform platform;
  int width = 0;
  int captionWidth = 0;
  WhenModal([&](QWidget* modal) {
    width = modal->width();
    captionWidth = modal->fontMetrics().horizontalAdvance(modal->windowTitle());
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  platform::ShowMessageBox("Fehlt.", "Falsche Eingabe", platform::BoxIcon::Exclamation,
                           platform::BoxButtons::Ok);
  EXPECT_GE(width, captionWidth + 100);
}

TEST(QtResponderTest, LargeMbShowsTheTextInStatic61AndEndsWithOk) {
  qtplatform::QtPlatform platform;
  QString caption;
  QString text;
  bool picture = false;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<qtplatform::TLargeMB*>(modal);
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle();
    text = dialog->ControlAs<QLabel>(qtplatform::TLargeMB::kTextId)->text();
    picture =
        !dialog->ControlAs<QAbstractButton>(qtplatform::TLargeMB::kPictureId)->icon().isNull();
    dialog->ControlAs<QAbstractButton>(1)->click();
  });
  EXPECT_EQ(platform::ShowLargeMB(platform::kNoWindow, "Falsche Zahleneingabe!",
                                  "Die Zahl hat zu viele Nachkommastellen!\r\rZulässig"),
            platform::IDOK);
  EXPECT_EQ(caption, "Falsche Zahleneingabe!");
  EXPECT_EQ(text, "Die Zahl hat zu viele Nachkommastellen!\n\nZulässig");
  EXPECT_TRUE(picture);
}

TEST(QtResponderTest, DialogsWithoutRunnerOrResourceAreAnError) {
  qtplatform::QtPlatform platform;
  platform::DialogRequest request{"Gibt_es_nicht", "", "", platform::kNoWindow, nullptr};
  EXPECT_EQ(platform::RunDialog(request), -1);

  // A resource without a runner runs as a plain dialog of that resource.
  WhenModal([](QWidget* modal) {
    EXPECT_EQ(modal->windowTitle(), "Eigene Überschrift");
    static_cast<QDialog*>(modal)->reject();
  });
  platform::DialogRequest probe{"Probe_Dlg", "Eigene Überschrift", "", platform::kNoWindow,
                                nullptr};
  EXPECT_EQ(platform::RunDialog(probe), platform::IDCANCEL);
}

TEST(QtResponderTest, RegisteredRunnersGetTheRequestAndItsData) {
  qtplatform::QtPlatform platform;
  struct Data : platform::DialogData {
    int account = 0;
  } data;
  qtplatform::RegisterDialogRunner("Einzel_Kto_Test", [](QWidget*, platform::DialogRequest& r) {
    static_cast<Data*>(r.data)->account = 3;
    return platform::IDOK;
  });
  platform::DialogRequest request{"Einzel_Kto_Test", "", "", platform::kNoWindow, &data};
  EXPECT_EQ(platform::RunDialog(request), platform::IDOK);
  EXPECT_EQ(data.account, 3);
}

}  // namespace
