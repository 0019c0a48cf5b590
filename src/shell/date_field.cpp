#include "shell/date_field.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>

#include "base/beep.h"
#include "base/date_parser.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "platform/clock.h"
#include "platform/field_access.h"
#include "platform/field_readers.h"
#include "qtplatform/dialog.h"
#include "qtplatform/painter_draw_context.h"
#include "qtplatform/window_base.h"
#include "shell/kal_window.h"

namespace shell {
namespace {

// The readers' view of the one field: its text, focus and selection, and the dialog it
// lies in as the owner of the error boxes.
class SingleFieldAccess : public platform::FieldAccess {
public:
  explicit SingleFieldAccess(QLineEdit* edit) : m_edit(edit) {
    if (const auto* dialog = qobject_cast<const qtplatform::TDialog*>(edit->window())) {
      SetPadFlag(dialog->PadFlag());
    }
  }
  std::string FieldText(int) const override { return m_edit->text().toStdString(); }
  void SetFieldText(int, std::string_view text) override {
    m_edit->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  }
  void FocusField(int) override { m_edit->setFocus(Qt::OtherFocusReason); }
  void SelectFieldText(int, int from, int to) override {
    const int length = static_cast<int>(m_edit->text().size());
    const int end = to < 0 || to > length ? length : to;
    m_edit->setSelection(from, end - from);
  }
  platform::WindowHandle FieldWindow() const override {
    return qtplatform::TWindowBase::HandleOf(m_edit);
  }

private:
  QLineEdit* m_edit;
};

platform::Font FieldFont() {
  platform::Font font;
  font.face = "Arial";
  font.height = 14;
  font.weight = 700;
  return font;
}

bool IsBlank(const QString& text) {
  return text.trimmed().isEmpty();
}

}  // namespace

TDateField::TDateField(QWidget* parent, base::DateFormat format)
    : QLineEdit(parent), m_format(format), m_button(new QToolButton(this)) {
  setFont(qtplatform::ToQFont(FieldFont()));
  setFixedHeight(kHeight);
  setTextMargins(0, 0, kButtonWidth, 0);
  setContextMenuPolicy(Qt::NoContextMenu);  // its paste would pass by the filter
  setDragEnabled(false);
  setAcceptDrops(false);
  setMaxLength(TextLimit(format));
  m_button->setObjectName(QStringLiteral("dateButton"));
  m_button->setFocusPolicy(Qt::StrongFocus);
  m_button->setArrowType(Qt::DownArrow);
  m_button->setCursor(Qt::ArrowCursor);
  m_button->installEventFilter(this);
  connect(m_button, &QToolButton::clicked, this, &TDateField::ToggleCalendar);
}

TDateField::~TDateField() {
  delete m_calendar.data();
}

int TDateField::TextLimit(base::DateFormat format) {
  switch (format) {
    case base::DateFormat::kDayMonthYear:
      return 10;
    case base::DateFormat::kMonthYear:
      return 7;
    case base::DateFormat::kDayMonthShortYear:
      return 8;
    case base::DateFormat::kMonthShortYear:
      return 5;
  }
  return 10;
}

void TDateField::SetFormat(base::DateFormat format) {
  m_format = format;
  setMaxLength(TextLimit(format));
}

void TDateField::SetDate(const base::TDate& date) {
  setText(base::IsEmpty(date) ? QString()
                              : QString::fromStdString(base::FormatDate(date, m_format)));
}

std::optional<base::TDate> TDateField::GetDate() const {
  if (IsBlank(text())) return std::nullopt;
  const base::DateParse parsed = base::ParseDate(text().toStdString(), m_format);
  if (parsed.error != base::DateError::kNone) return std::nullopt;
  return parsed.date;
}

void TDateField::SetTabNeighbour(QWidget* neighbour) {
  if (neighbour != nullptr) {
    QWidget::setTabOrder(neighbour, this);
    QWidget::setTabOrder(this, m_button);
  }
}

void TDateField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  m_button->setGeometry(width() - 18, 0, kButtonWidth, kButtonHeight);
}

bool TDateField::IsAccepted(QChar c) const {
  if (c.isDigit() && c.unicode() < 128) return true;
  if (c == QLatin1Char('.')) return true;
  if (c == QLatin1Char('/')) {
    return m_format == base::DateFormat::kMonthYear ||
           m_format == base::DateFormat::kMonthShortYear;
  }
  return false;
}

bool TDateField::TypeCharacter(QChar c) {
  if (!IsAccepted(c)) {
    base::Beep();
    return false;
  }
  insert(QString(c));
  return true;
}

void TDateField::PasteFiltered() {
  const QString text = QApplication::clipboard()->text();
  for (QChar c : text) {
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) break;
    TypeCharacter(c);
  }
}

bool TDateField::ReadAndWriteBack() {
  if (IsBlank(text())) return true;
  SingleFieldAccess access(this);
  base::TDate date;
  return platform::ReadDate(access, 0, date, m_format);
}

bool TDateField::event(QEvent* event) {
  // Tab and Shift+Tab reach the field before the focus moves on.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      if (ReadAndWriteBack()) {
        focusNextPrevChild(key->key() == Qt::Key_Tab &&
                           (key->modifiers() & Qt::ShiftModifier) == 0);
      }
      return true;
    }
  }
  return QLineEdit::event(event);
}

void TDateField::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::AltModifier) {
    m_button->setFocus(Qt::OtherFocusReason);
    ToggleCalendar();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (ReadAndWriteBack()) {
      QLineEdit::keyPressEvent(event);  // goes on to the dialog's default button
    } else {
      event->accept();
    }
    return;
  }
  if (key == Qt::Key_Insert && mods == Qt::ShiftModifier) {
    PasteFiltered();
    return;
  }
  if (key == Qt::Key_Insert && mods == Qt::ControlModifier) {
    copy();
    return;
  }
  if (key == Qt::Key_Delete && mods == Qt::ShiftModifier) {
    cut();
    return;
  }
  if (key == Qt::Key_Delete && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    clear();
    return;
  }
  if (key == Qt::Key_Backspace) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const QString text = event->text();
  const bool printable =
      !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
  if (printable && (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0) {
    for (QChar c : text) TypeCharacter(c);
    return;
  }
  if ((mods & Qt::ControlModifier) != 0 && key >= Qt::Key_A && key <= Qt::Key_Z) {
    // Ctrl+C, Ctrl+V, Ctrl+X and the like are characters to the filter: dropped.
    base::Beep();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TDateField::ToggleCalendar() {
  if (m_calendar != nullptr) {
    CloseCalendar();
  } else {
    OpenCalendar();
  }
}

void TDateField::OpenCalendar() {
  std::optional<base::TDate> date = GetDate();
  if (!date || date->year < 1900) {
    date = platform::Today();
    SetDate(*date);
  }
  m_calendar = new TKalWindow(this, *date);
  m_calendar->move(mapToGlobal(QPoint(0, kHeight + 1)));
  m_calendar->show();
  if (!m_button->hasFocus()) m_button->setFocus(Qt::OtherFocusReason);
}

void TDateField::CloseCalendar() {
  if (m_calendar == nullptr) return;
  SetDate(m_calendar->State().Date());
  TKalWindow* calendar = m_calendar.data();
  m_calendar = nullptr;
  calendar->hide();
  calendar->deleteLater();
}

bool TDateField::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_button) return QLineEdit::eventFilter(watched, event);
  if (event->type() == QEvent::FocusOut && m_calendar != nullptr) {
    // Posted: the click that took the focus may still be on its way to the calendar.
    QTimer::singleShot(0, this, [this] { CloseCalendar(); });
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && mods == Qt::AltModifier) {
      ToggleCalendar();
      return true;
    }
    std::optional<KalKey> kal;
    switch (key->key()) {
      case Qt::Key_PageUp:
        kal = KalKey::PageUp;
        break;
      case Qt::Key_PageDown:
        kal = KalKey::PageDown;
        break;
      case Qt::Key_End:
        kal = KalKey::End;
        break;
      case Qt::Key_Home:
        kal = KalKey::Home;
        break;
      case Qt::Key_Left:
        kal = KalKey::Left;
        break;
      case Qt::Key_Up:
        kal = KalKey::Up;
        break;
      case Qt::Key_Right:
        kal = KalKey::Right;
        break;
      case Qt::Key_Down:
        kal = KalKey::Down;
        break;
      default:
        break;
    }
    if (kal) {
      if (m_calendar != nullptr) m_calendar->Key(*kal);
      return true;
    }
  }
  return QLineEdit::eventFilter(watched, event);
}

}  // namespace shell
