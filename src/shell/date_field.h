#pragma once

#include <QLineEdit>
#include <QPointer>

#include <optional>

#include "base/date.h"
#include "base/date_format.h"
#include "shell/kal_window.h"

class QToolButton;

namespace shell {

// The date entry of every dialog: an edit field for the date text with a narrow button
// at its right edge that opens the month calendar just below the field. Being a line
// edit, a dialog reads it by its id like any text field (the readers of the platform).
//
// The edit accepts only digits, "." and backspace (formats 1 and 3 also "/"); anything
// else beeps and is dropped, also the Ctrl keys of the clipboard. Shift+Insert pastes
// the clipboard's text through that filter up to its end or its first line break;
// Shift+Delete cuts, Ctrl+Shift+Delete clears, Ctrl+Insert copies. The text is limited
// to the length of the format ("TT.MM.JJJJ" 10, "MM/JJJJ" 7, "TT.MM.JJ" 8, "MM/JJ" 5).
// Enter and Tab read the date first: a date that parses is written back in its
// canonical form and the key goes on (Enter to the dialog's default button, Tab to the
// next control); one that does not shows the date error and keeps the focus. Alt+Up or
// Alt+Down puts the focus on the button and opens or closes the calendar.
class TDateField : public QLineEdit {
  Q_OBJECT

public:
  static constexpr int kButtonId = 599;
  static constexpr int kHeight = 23;
  static constexpr int kButtonWidth = 17;
  static constexpr int kButtonHeight = 23;

  explicit TDateField(QWidget* parent = nullptr,
                      base::DateFormat format = base::DateFormat::kDayMonthYear);
  ~TDateField() override;

  base::DateFormat Format() const { return m_format; }
  void SetFormat(base::DateFormat format);
  // The length of the format's text.
  static int TextLimit(base::DateFormat format);

  // Writes the date in the field's format (the empty date as an empty text).
  void SetDate(const base::TDate& date);
  // The parsed text; nullopt when it does not parse or is empty.
  std::optional<base::TDate> GetDate() const;

  // Places the field right behind `neighbour` in the tab order (first when none).
  void SetTabNeighbour(QWidget* neighbour);

  QToolButton* Button() const { return m_button; }
  // The open calendar, or nullptr.
  TKalWindow* Calendar() const { return m_calendar; }
  // Button 599: closes an open calendar (its date is in the field) or opens one.
  void ToggleCalendar();
  void CloseCalendar();

  // One typed character through the filter; answers whether it was taken.
  bool TypeCharacter(QChar c);
  // Shift+Insert.
  void PasteFiltered();

protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool IsAccepted(QChar c) const;
  // Reads the text (Enter and Tab); answers whether it parsed (or was empty).
  bool ReadAndWriteBack();
  void OpenCalendar();

  base::DateFormat m_format;
  QToolButton* m_button;
  QPointer<TKalWindow> m_calendar;
};

}  // namespace shell
