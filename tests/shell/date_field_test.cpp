#include "shell/date_field.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QToolButton>

#include "base/empty_values.h"
#include "shell/kal_geometry.h"
#include "shell/kal_window.h"
#include "shell/shell_fixture.h"

namespace shell {
namespace {

class DateFieldTest : public shelltest::ShellTest {
protected:
  DateFieldTest() {
    m_window.resize(300, 200);
    m_field = new TDateField(&m_window);
    m_field->setGeometry(10, 10, 120, 23);
    m_other = new QLineEdit(&m_window);
    m_other->setGeometry(10, 50, 120, 23);
    m_window.show();
  }
  ~DateFieldTest() override { QApplication::processEvents(); }

  void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
           const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
  }
  void Type(const QString& text) {
    for (QChar c : text) Key(m_field, 0, Qt::NoModifier, QString(c));
  }

  QWidget m_window;
  TDateField* m_field;
  QLineEdit* m_other;
};

TEST_F(DateFieldTest, TheFilterTakesDigitsAndDotsOnly) {
  Type("3a1.1-2x.1999");
  EXPECT_EQ(m_field->text().toStdString(), "31.12.1999");
  EXPECT_EQ(m_beeper.Count(), 3);  // a, -, x
  m_field->clear();
  Type("12/95");  // "/" only in the month formats
  EXPECT_EQ(m_field->text().toStdString(), "1295");
  m_field->SetFormat(base::DateFormat::kMonthShortYear);
  m_field->clear();
  Type("12/95");
  EXPECT_EQ(m_field->text().toStdString(), "12/95");
  // Ctrl+V is a character to the filter: dropped with a beep.
  const int beeps = m_beeper.Count();
  Key(m_field, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
  EXPECT_EQ(m_beeper.Count(), beeps + 1);
  EXPECT_EQ(m_field->text().toStdString(), "12/95");
}

TEST_F(DateFieldTest, TextLimitsFollowTheFormat) {
  const std::pair<base::DateFormat, int> limits[] = {{base::DateFormat::kDayMonthYear, 10},
                                                     {base::DateFormat::kMonthYear, 7},
                                                     {base::DateFormat::kDayMonthShortYear, 8},
                                                     {base::DateFormat::kMonthShortYear, 5}};
  for (const auto& [format, limit] : limits) {
    SCOPED_TRACE(limit);
    m_field->SetFormat(format);
    m_field->clear();
    Type("111111111111111");
    EXPECT_EQ(m_field->text().size(), limit);
  }
}

TEST_F(DateFieldTest, ShiftInsertPastesThroughTheFilterUpToTheLineBreak) {
  QApplication::clipboard()->setText(QStringLiteral("1x5.0 3.1995\r\n01.01.2000"));
  Key(m_field, Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(m_field->text().toStdString(), "15.03.1995");
  Key(m_field, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(m_field->text().isEmpty());
}

TEST_F(DateFieldTest, SetAndGetUseTheFormat) {
  m_field->SetDate(base::TDate{5, 3, 1995});
  EXPECT_EQ(m_field->text().toStdString(), "05.03.1995");
  m_field->SetFormat(base::DateFormat::kDayMonthShortYear);
  m_field->SetDate(base::TDate{5, 3, 1995});
  EXPECT_EQ(m_field->text().toStdString(), "05.03.95");
  EXPECT_EQ(m_field->GetDate(), (base::TDate{5, 3, 1995}));
  m_field->SetDate(base::EmptyDate);
  EXPECT_TRUE(m_field->text().isEmpty());
  EXPECT_EQ(m_field->GetDate(), std::nullopt);
  m_field->setText(QStringLiteral("31.02.95"));
  EXPECT_EQ(m_field->GetDate(), std::nullopt);
}

TEST_F(DateFieldTest, EnterWritesTheCanonicalDateBackOrShowsTheDateError) {
  m_field->setText(QStringLiteral("1.2.95"));
  Key(m_field, Qt::Key_Return);
  EXPECT_EQ(m_field->text().toStdString(), "01.02.1995");

  // A wrong date: the readers' LargeMB with the date error; the text from the faulty
  // month on is selected and the field keeps it.
  m_responder.ExpectDialog("LargeMB", platform::IDOK);
  m_field->setText(QStringLiteral("31.13.1995"));
  Key(m_field, Qt::Key_Return);
  EXPECT_EQ(m_responder.Last().caption, "Falsche Datumeingabe!");
  EXPECT_NE(m_responder.Last().text.find("Ungültiger Monat"), std::string::npos);
  EXPECT_EQ(m_field->text().toStdString(), "31.13.1995");
  EXPECT_EQ(m_field->selectionStart(), 3);
  EXPECT_EQ(m_field->selectedText().toStdString(), "13.1995");
}

TEST_F(DateFieldTest, TabReadsTheDateBeforeTheFocusMovesOn) {
  m_field->setFocus();
  m_field->setText(QStringLiteral("3.4.96"));
  Key(m_field, Qt::Key_Tab);
  EXPECT_EQ(m_field->text().toStdString(), "03.04.1996");

  m_responder.ExpectDialog("LargeMB", platform::IDOK);
  m_field->setText(QStringLiteral("30.02.1996"));
  Key(m_field, Qt::Key_Tab);
  EXPECT_EQ(m_responder.Last().caption, "Falsche Datumeingabe!");
}

TEST_F(DateFieldTest, TheButtonSitsAtTheRightEdge) {
  EXPECT_EQ(m_field->height(), 23);
  EXPECT_EQ(m_field->Button()->geometry(), QRect(120 - 18, 0, 17, 23));
}

TEST_F(DateFieldTest, OpeningOnAnEmptyFieldShowsToday) {
  m_field->ToggleCalendar();
  ASSERT_NE(m_field->Calendar(), nullptr);
  EXPECT_EQ(m_field->Calendar()->State().Date(), (base::TDate{31, 12, 1999}));
  EXPECT_EQ(m_field->text().toStdString(), "31.12.1999");
  EXPECT_EQ(m_field->Calendar()->size(), QSize(130, 110));
  EXPECT_EQ(m_field->Calendar()->pos(), m_field->mapToGlobal(QPoint(0, 24)));
  // A year before 1900 counts as no date as well.
  m_field->CloseCalendar();
  m_field->setText(QStringLiteral("01.01.1850"));
  m_field->ToggleCalendar();
  EXPECT_EQ(m_field->Calendar()->State().Date(), (base::TDate{31, 12, 1999}));
}

TEST_F(DateFieldTest, KeysOnTheButtonMoveTheCalendarAndTheFieldFollows) {
  m_field->setText(QStringLiteral("31.01.1995"));
  Key(m_field, Qt::Key_Down, Qt::AltModifier);  // Alt+Down opens it
  ASSERT_NE(m_field->Calendar(), nullptr);
  Key(m_field->Button(), Qt::Key_PageDown);
  EXPECT_EQ(m_field->text().toStdString(), "28.02.1995");
  Key(m_field->Button(), Qt::Key_PageDown);
  EXPECT_EQ(m_field->text().toStdString(), "28.03.1995");
  Key(m_field->Button(), Qt::Key_End);
  EXPECT_EQ(m_field->text().toStdString(), "31.03.1995");
  Key(m_field->Button(), Qt::Key_Right);
  EXPECT_EQ(m_field->text().toStdString(), "01.04.1995");
  Key(m_field->Button(), Qt::Key_Up);
  EXPECT_EQ(m_field->text().toStdString(), "25.03.1995");
  Key(m_field->Button(), Qt::Key_Up, Qt::AltModifier);  // closes it
  EXPECT_EQ(m_field->Calendar(), nullptr);
  EXPECT_EQ(m_field->text().toStdString(), "25.03.1995");
  // Without a calendar the keys do nothing.
  Key(m_field->Button(), Qt::Key_Right);
  EXPECT_EQ(m_field->text().toStdString(), "25.03.1995");
}

TEST_F(DateFieldTest, MouseOnTheCalendar) {
  m_field->setText(QStringLiteral("10.01.2000"));
  m_field->ToggleCalendar();
  TKalWindow* calendar = m_field->Calendar();
  ASSERT_NE(calendar, nullptr);
  // January 2000 starts on a Saturday: the first cells of the first row are empty.
  calendar->MouseDown(kKalDayGrid.left + 2, kKalDayGrid.top + 2);
  EXPECT_EQ(calendar->State().day, 10);
  EXPECT_EQ(m_field->Calendar(), calendar);

  // An arrow pressed and released outside it leaves the month.
  calendar->MouseDown(kKalRightArrow.left + 3, kKalRightArrow.top + 3);
  EXPECT_TRUE(calendar->State().rightPressed);
  calendar->MouseUp(60, 60);
  EXPECT_FALSE(calendar->State().rightPressed);
  EXPECT_EQ(calendar->State().month, 1);
  // Pressed and released on it: the next month, the day kept.
  calendar->MouseDown(kKalRightArrow.left + 3, kKalRightArrow.top + 3);
  calendar->MouseUp(kKalRightArrow.left + 4, kKalRightArrow.top + 4);
  EXPECT_EQ(m_field->text().toStdString(), "10.02.2000");
  calendar->MouseDown(kKalLeftArrow.left + 3, kKalLeftArrow.top + 3);
  calendar->MouseUp(kKalLeftArrow.left + 3, kKalLeftArrow.top + 3);
  EXPECT_EQ(m_field->text().toStdString(), "10.01.2000");

  // Day 15 of January 2000 (first weekday 5): row 2, column 5.
  const KalPoint cell = KalDayCell(15, calendar->State().firstWeekday);
  m_field->Button()->setFocus();
  calendar->MouseDown(cell.x + 8, cell.y + 6);
  EXPECT_EQ(m_field->text().toStdString(), "15.01.2000");
  // The focus went to the edit; the button lost it and the calendar closes (posted).
  QApplication::processEvents();
  m_field->CloseCalendar();  // idempotent when the focus change already closed it
  EXPECT_EQ(m_field->Calendar(), nullptr);
  EXPECT_EQ(m_field->text().toStdString(), "15.01.2000");
}

}  // namespace
}  // namespace shell
