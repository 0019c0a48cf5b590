/*
 * Builds a dialog by running the setup function found for a resource name, then indexes the child
 * widgets by number and routes their signals to two virtual hooks: Command for clicks,
 * ControlNotify for the rest. The by-id operations look up the widget with Control and pick the Qt
 * call by its type; those on list and combo boxes mostly share the Items wrapper. SetupDialog runs
 * once, from Execute or from the first show, whichever comes first. OK, Cancel and Esc meet in
 * Command, which asks Validate or CanClose before the dialog ends.
 */
#include "qtplatform/dialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include <charconv>

#include "platform/help_context.h"
#include "platform/soft_assert.h"
#include "qtplatform/dialog_resources.h"
#include "qtplatform/owner_draw_delegate_p.h"

namespace qtplatform {
namespace {

// The size is passed along because a string_view need not end in a null character.
QString ToQ(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromQ(const QString& text) {
  return text.toStdString();
}

// Index of code point `points` in UTF-16 units of `text` (clamped to its length).
int Utf16Index(const QString& text, int points) {
  int units = 0;
  for (int p = 0; p < points && units < text.size(); ++p) {
    // A surrogate pair is one code point but two units. For "a", an emoji and "b", `points` 2
    // steps over one unit and then two, giving 3; counting characters directly would cut the emoji
    // in half.
    units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
  }
  return units;
}

// List boxes and combo boxes offer the same item operations; this keeps the by-id
// operations free of two copies of every one.
class Items {
public:
  // At most one of the two pointers is set, and neither for another kind of widget. Callers must
  // check Valid first, because the other methods take the combo box whenever m_list is null.
  explicit Items(QWidget* widget)
      : m_list(qobject_cast<QListWidget*>(widget)), m_combo(qobject_cast<QComboBox*>(widget)) {}

  bool Valid() const { return m_list != nullptr || m_combo != nullptr; }
  int Count() const { return m_list ? m_list->count() : m_combo->count(); }
  bool InRange(int index) const { return index >= 0 && index < Count(); }
  QString Text(int index) const {
    return m_list ? m_list->item(index)->text() : m_combo->itemText(index);
  }
  int Insert(int index, const QString& text) {
    // An index outside the list means the end: with three items, both -1 and 7 become 3.
    if (index < 0 || index > Count()) index = Count();
    if (m_list) {
      m_list->insertItem(index, text);
    } else {
      m_combo->insertItem(index, text);
    }
    return index;
  }
  void Remove(int index) {
    if (m_list) {
      // takeItem hands the item over to the caller, so it has to be deleted here.
      delete m_list->takeItem(index);
    } else {
      m_combo->removeItem(index);
    }
  }
  void Clear() {
    if (m_list) {
      m_list->clear();
    } else {
      m_combo->clear();
    }
  }
  void SetData(int index, std::intptr_t data) {
    const QVariant value = QVariant::fromValue<qlonglong>(data);
    if (m_list) {
      m_list->item(index)->setData(kItemDataRole, value);
    } else {
      m_combo->setItemData(index, value, kItemDataRole);
    }
  }
  // An item that never got data yields an invalid QVariant, which reads as 0.
  std::intptr_t Data(int index) const {
    const QVariant value =
        m_list ? m_list->item(index)->data(kItemDataRole) : m_combo->itemData(index, kItemDataRole);
    return static_cast<std::intptr_t>(value.toLongLong());
  }

  QListWidget* m_list;
  QComboBox* m_combo;
};

// Visits each item once, starting behind `startAfter` and wrapping round. With five items and
// `startAfter` 3 the order is 4, 0, 1, 2, 3, so the starting item is tried last and is found again
// if it is the only match. A `startAfter` outside the list starts at 0.
int Find(const Items& items, int startAfter, const QString& text, bool exact) {
  const int count = items.Count();
  if (count == 0) return -1;
  const int begin = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
  for (int k = 0; k < count; ++k) {
    const int i = (begin + k) % count;
    const QString item = items.Text(i);
    const bool match = exact ? item.compare(text, Qt::CaseInsensitive) == 0
                             : item.startsWith(text, Qt::CaseInsensitive);
    if (match) return i;
  }
  return -1;
}

}  // namespace

// SetupDialog is not called here: during base construction a virtual call would not reach the
// derived class's override. When the resource is missing the constructor leaves early, m_valid
// stays false and no control is mapped.
TDialog::TDialog(QWidget* parent, std::string_view resource)
    : QDialog(parent),
      TWindowBase(this),
      m_resource(resource),
      m_savedHelpContext(platform::CurrentHelpContext()) {
  // The old value was saved in the initializer list, before this reset. A derived constructor runs
  // afterwards, so a context it sets replaces the 0.
  platform::SetCurrentHelpContext(0);
  const DialogSetup setup = FindDialogResource(resource);
  if (setup == nullptr) {
    qWarning("Dialog resource \"%s\" does not exist", m_resource.c_str());
  }
  KASSIOPA_ASSERT(setup != nullptr, return );
  setup(this);
  m_valid = true;
  MapControls();
}

// Contexts nest like a stack, so an inner dialog must be destroyed before the outer one for the
// right value to come back.
TDialog::~TDialog() {
  platform::SetCurrentHelpContext(m_savedHelpContext);
}

// The search is recursive, so controls inside group boxes are found too. Only names made up of
// "id" and digits count: "id101" maps to 101, while "id101a" is passed over. Of two widgets with
// the same id, the first found keeps it and the second gets neither an entry nor connections.
void TDialog::MapControls() {
  static const QRegularExpression kIdName(QStringLiteral("^id(\\d+)$"));
  const QList<QWidget*> widgets = findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    const QRegularExpressionMatch match = kIdName.match(widget->objectName());
    if (!match.hasMatch()) continue;
    const int id = match.captured(1).toInt();
    KASSIOPA_ASSERT(m_controls.count(id) == 0, continue);
    m_controls[id] = widget;
    ConnectControl(id, widget);
  }
}

// Every mapped control gets the event filter, which is how focus changes are noticed; signals
// depend on the kind. The handlers call virtual methods when the signal arrives, so the derived
// class's overrides are reached although the connections are made in the base constructor.
void TDialog::ConnectControl(int id, QWidget* widget) {
  widget->installEventFilter(this);
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    connect(button, &QAbstractButton::clicked, this, [this, id] { Command(id); });
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    // This signal also fires when code changes the selection, so SetCurSel and SetSel on a list
    // box can call ControlNotify. The combo box and line edit signals used below report user
    // actions only.
    connect(list, &QListWidget::itemSelectionChanged, this,
            [this, id] { ControlNotify(id, ControlEvent::SelectionChanged); });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, id] { ControlNotify(id, ControlEvent::DoubleClicked); });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    connect(combo, &QComboBox::activated, this,
            [this, id] { ControlNotify(id, ControlEvent::SelectionChanged); });
    if (combo->isEditable()) {
      connect(combo->lineEdit(), &QLineEdit::textEdited, this,
              [this, id] { ControlNotify(id, ControlEvent::TextChanged); });
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    connect(edit, &QLineEdit::textEdited, this,
            [this, id] { ControlNotify(id, ControlEvent::TextChanged); });
  }
}

int TDialog::Execute() {
  if (!m_valid) return -1;
  if (!m_setupDone) {
    // The flag is set before the call so that the show event caused by exec, or by SetupDialog
    // itself, does not run the setup again.
    m_setupDone = true;
    SetupDialog();
  }
  return exec();
}

void TDialog::EndDialog(int result) {
  // done ends the dialog without passing through the overridden accept and reject, which would
  // lead back into Command.
  done(result);
}

void TDialog::SetHelpContext(std::int32_t context) {
  platform::SetCurrentHelpContext(context);
}

void TDialog::SetCaption(std::string_view caption) {
  setWindowTitle(ToQ(caption));
}

QWidget* TDialog::Control(int id) const {
  auto it = m_controls.find(id);
  if (it == m_controls.end()) {
    qWarning("Dialog \"%s\" has no control id%d", m_resource.c_str(), id);
    KASSIOPA_ASSERT(it != m_controls.end(), return nullptr);
  }
  return it->second;
}

// The ids come out in ascending order because the map is sorted by key; this is not the tab order.
std::vector<int> TDialog::ControlIds() const {
  std::vector<int> ids;
  for (const auto& [id, widget] : m_controls) ids.push_back(id);
  return ids;
}

std::string TDialog::Text(int id) const {
  QWidget* widget = Control(id);
  if (widget == nullptr) return {};
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return FromQ(edit->text());
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return FromQ(combo->currentText());
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return FromQ(plain->toPlainText());
  if (auto* rich = qobject_cast<QTextEdit*>(widget)) return FromQ(rich->toPlainText());
  if (auto* label = qobject_cast<QLabel*>(widget)) return FromQ(label->text());
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return FromQ(button->text());
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return FromQ(group->title());
  KASSIOPA_ASSERT(false && "control has no text", return {});
}

void TDialog::SetText(int id, std::string_view text) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return;
  const QString value = ToQ(text);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    edit->setText(value);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    if (combo->isEditable()) {
      combo->setEditText(value);
    } else {
      // When no item has exactly this text, findText answers -1 and the combo box is left without
      // a selection.
      combo->setCurrentIndex(combo->findText(value));
    }
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    plain->setPlainText(value);
  } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
    rich->setPlainText(value);
  } else if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setText(value);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(value);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    group->setTitle(value);
  } else {
    KASSIOPA_ASSERT(false && "control has no text", return );
  }
}

// Spaces at both ends are dropped, and then the whole rest must be a number: " 42 " gives 42,
// while "12a", "+5", an empty text and a value too big for long all give 0 with *ok false. Pass
// `ok` wherever a real 0 has to be told apart from a failure.
long TDialog::Number(int id, bool* ok) const {
  const std::string text = Text(id);
  std::string_view view = text;
  while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
  while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
  long value = 0;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  const bool valid = !view.empty() && error == std::errc{} && end == view.data() + view.size();
  if (ok != nullptr) *ok = valid;
  return valid ? value : 0;
}

void TDialog::SetNumber(int id, long value) {
  SetText(id, std::to_string(value));
}

void TDialog::Check(int id, bool checked) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return;
  auto* button = qobject_cast<QAbstractButton*>(widget);
  KASSIOPA_ASSERT(button != nullptr && button->isCheckable(), return );
  button->setChecked(checked);
}

bool TDialog::IsChecked(int id) const {
  QWidget* widget = Control(id);
  if (widget == nullptr) return false;
  auto* button = qobject_cast<QAbstractButton*>(widget);
  KASSIOPA_ASSERT(button != nullptr, return false);
  return button->isChecked();
}

// Ids in the range that are missing or not checkable are skipped without an assert, so gaps in the
// numbering are allowed. An `id` outside the range matches nothing and leaves all the buttons of
// the range unchecked.
void TDialog::CheckRadio(int first, int last, int id) {
  for (int i = first; i <= last; ++i) {
    auto it = m_controls.find(i);
    if (it == m_controls.end()) continue;
    auto* button = qobject_cast<QAbstractButton*>(it->second);
    if (button == nullptr || !button->isCheckable()) continue;
    // An auto-exclusive button refuses to be unchecked; the group is set as a whole.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(i == id);
    button->setAutoExclusive(exclusive);
  }
}

int TDialog::CheckedRadio(int first, int last) const {
  for (int i = first; i <= last; ++i) {
    auto it = m_controls.find(i);
    if (it == m_controls.end()) continue;
    auto* button = qobject_cast<QAbstractButton*>(it->second);
    if (button != nullptr && button->isChecked()) return i;
  }
  return 0;
}

void TDialog::Enable(int id, bool enabled) {
  if (QWidget* widget = Control(id)) widget->setEnabled(enabled);
}

void TDialog::Show(int id, bool shown) {
  if (QWidget* widget = Control(id)) widget->setVisible(shown);
}

void TDialog::Focus(int id) {
  if (QWidget* widget = Control(id)) widget->setFocus(Qt::OtherFocusReason);
}

// Positions count code points, while Qt counts UTF-16 units, hence the conversion through
// Utf16Index. In "Konto", from 1 and to 3 selects "on". Positions past the end are clamped to the
// text length.
void TDialog::SelectText(int id, int from, int to) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return;
  QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
  // A combo box that is not editable has no line edit, so `edit` stays null and the call ends in
  // the assert at the bottom.
  if (auto* combo = qobject_cast<QComboBox*>(widget)) edit = combo->lineEdit();
  if (edit != nullptr) {
    const QString text = edit->text();
    const int start = Utf16Index(text, std::max(0, from));
    const int end = to < 0 ? static_cast<int>(text.size()) : Utf16Index(text, to);
    // QLineEdit takes a start and a length, not an end. If `to` lies before `from`, the length
    // becomes 0 and nothing is selected.
    edit->setSelection(start, std::max(0, end - start));
    return;
  }
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    const QString text = plain->toPlainText();
    QTextCursor cursor = plain->textCursor();
    // The first setPosition moves anchor and cursor together; the second keeps the anchor, which
    // spans the selection.
    cursor.setPosition(Utf16Index(text, std::max(0, from)));
    cursor.setPosition(to < 0 ? static_cast<int>(text.size()) : Utf16Index(text, to),
                       QTextCursor::KeepAnchor);
    // textCursor returned a copy, so the selection takes effect only once it is set back.
    plain->setTextCursor(cursor);
    return;
  }
  KASSIOPA_ASSERT(false && "control has no selectable text", return );
}

int TDialog::AddString(int id, std::string_view text) {
  return InsertString(id, -1, text);
}

int TDialog::InsertString(int id, int index, std::string_view text) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return -1;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return -1);
  return items.Insert(index, ToQ(text));
}

// An answer of 0 means that the last item was just removed; failure is -1, and an index outside
// the list fails without an assert.
int TDialog::DeleteString(int id, int index) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return -1;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return -1);
  if (!items.InRange(index)) return -1;
  items.Remove(index);
  return items.Count();
}

void TDialog::ResetContent(int id) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return );
  items.Clear();
}

int TDialog::Count(int id) const {
  QWidget* widget = Control(id);
  if (widget == nullptr) return -1;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return -1);
  return items.Count();
}

std::string TDialog::ItemText(int id, int index) const {
  QWidget* widget = Control(id);
  if (widget == nullptr) return {};
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return {});
  // An index outside the list answers the same empty string as an item without text; compare with
  // Count to tell them apart.
  return items.InRange(index) ? FromQ(items.Text(index)) : std::string();
}

int TDialog::FindString(int id, int startAfter, std::string_view prefix) const {
  QWidget* widget = Control(id);
  if (widget == nullptr) return -1;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return -1);
  return Find(items, startAfter, ToQ(prefix), false);
}

int TDialog::FindStringExact(int id, int startAfter, std::string_view text) const {
  QWidget* widget = Control(id);
  if (widget == nullptr) return -1;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return -1);
  return Find(items, startAfter, ToQ(text), true);
}

// When nothing matches, the present selection is left as it was.
int TDialog::SelectString(int id, int startAfter, std::string_view prefix) {
  const int index = FindString(id, startAfter, prefix);
  if (index >= 0) SetCurSel(id, index);
  return index;
}

int TDialog::CurSel(int id) const {
  QWidget* widget = Control(id);
  if (widget == nullptr) return -1;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return -1);
  if (items.m_combo != nullptr) return items.m_combo->currentIndex();
  QListWidget* list = items.m_list;
  // The current row of a list box is only where the keyboard focus sits and may be unselected.
  // With row 2 current but unselected and rows 0 and 4 selected, the loop below answers 0.
  const int row = list->currentRow();
  if (row >= 0 && list->item(row)->isSelected()) return row;
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->isSelected()) return i;
  }
  return -1;
}

bool TDialog::SetCurSel(int id, int index) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return false;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return false);
  if (index != -1 && !items.InRange(index)) return false;
  if (items.m_combo != nullptr) {
    items.m_combo->setCurrentIndex(index);
    return true;
  }
  QListWidget* list = items.m_list;
  if (index == -1) {
    // Selection and current row are separate states in Qt, so both are reset.
    list->clearSelection();
    list->setCurrentRow(-1);
    return true;
  }
  // ClearAndSelect drops the other selected rows, so a multi-selection list also ends up with just
  // this one.
  list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  list->scrollToItem(list->item(index));
  return true;
}

int TDialog::SelCount(int id) const {
  QWidget* widget = Control(id);
  if (widget == nullptr) return -1;
  auto* list = qobject_cast<QListWidget*>(widget);
  KASSIOPA_ASSERT(list != nullptr, return -1);
  return static_cast<int>(list->selectedItems().size());
}

std::vector<int> TDialog::SelItems(int id) const {
  std::vector<int> rows;
  QWidget* widget = Control(id);
  if (widget == nullptr) return rows;
  auto* list = qobject_cast<QListWidget*>(widget);
  KASSIOPA_ASSERT(list != nullptr, return rows);
  // Walking the rows gives ascending indexes, an order that selectedItems does not promise.
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->isSelected()) rows.push_back(i);
  }
  return rows;
}

bool TDialog::SetSel(int id, int index, bool selected) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return false;
  auto* list = qobject_cast<QListWidget*>(widget);
  KASSIOPA_ASSERT(list != nullptr, return false);
  if (index == -1) {
    // Each item is changed by itself, so one call can lead to many ControlNotify calls.
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(selected);
    return true;
  }
  if (index < 0 || index >= list->count()) return false;
  list->item(index)->setSelected(selected);
  return true;
}

bool TDialog::SetItemData(int id, int index, std::intptr_t data) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return false;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return false);
  if (!items.InRange(index)) return false;
  items.SetData(index, data);
  return true;
}

// The answer -1 can also be a value stored by SetItemData, so callers that store -1 cannot detect
// a failure from it.
std::intptr_t TDialog::ItemData(int id, int index) const {
  QWidget* widget = Control(id);
  if (widget == nullptr) return -1;
  Items items(widget);
  KASSIOPA_ASSERT(items.Valid(), return -1);
  return items.InRange(index) ? items.Data(index) : -1;
}

void TDialog::SetOwnerDraw(int id, OwnerDraw draw, int itemHeight) {
  QWidget* widget = Control(id);
  if (widget == nullptr) return;
  Items items(widget);
  // An empty `draw` is refused here because calling an empty std::function throws.
  KASSIOPA_ASSERT(items.Valid() && draw, return );
  if (items.m_list != nullptr) {
    items.m_list->setItemDelegate(new OwnerDrawDelegate(std::move(draw), itemHeight, items.m_list));
  } else {
    items.m_combo->setItemDelegate(
        new OwnerDrawDelegate(std::move(draw), itemHeight, items.m_combo));
  }
}

void TDialog::SetFieldHint(int id, std::string hint) {
  KASSIOPA_ASSERT(HasControl(id), return );
  // The hint has to be stored before SendHint, which looks it up in the map. A second call for the
  // same id replaces the earlier text.
  m_hints[id] = std::move(hint);
  SendHint(id);
}

platform::WindowHandle TDialog::HintTarget() const {
  const platform::WindowHandle parent = TWindowBase::HandleOf(parentWidget());
  return parent != platform::kNoWindow ? parent : platform::FrameWindow();
}

// Controls without a hint send nothing, so the last text is not cleared by moving to them. The
// message carries a bare pointer into m_hints, valid only until that hint is replaced or the
// dialog is destroyed.
void TDialog::SendHint(int id) const {
  auto it = m_hints.find(id);
  if (it == m_hints.end()) return;
  platform::SendMessage(HintTarget(), platform::WM_STATUSTEXT, 0,
                        reinterpret_cast<platform::LParam>(it->second.c_str()));
}

// OK and Cancel count as handled even when Validate or CanClose refuses and the dialog stays open.
// An override should pass ids it does not handle on to this method, or both buttons stop working.
bool TDialog::Command(int id) {
  switch (id) {
    case platform::IDOK:
      if (Validate()) EndDialog(platform::IDOK);
      return true;
    case platform::IDCANCEL:
      if (CanClose()) EndDialog(platform::IDCANCEL);
      return true;
    default:
      return false;
  }
}

void TDialog::ControlNotify(int, ControlEvent) {}

// QDialog::reject is deliberately not called: it would close the dialog without asking CanClose.
void TDialog::reject() {
  Command(platform::IDCANCEL);
}

void TDialog::accept() {
  Command(platform::IDOK);
}

// Covers a dialog shown without Execute. The setup comes before the base handler so that the
// controls are filled before Qt finishes showing the dialog.
void TDialog::showEvent(QShowEvent* event) {
  if (!m_setupDone) {
    m_setupDone = true;
    SetupDialog();
  }
  QDialog::showEvent(event);
}

// The event is only observed: the base class's answer is returned, so the control still handles
// its own focus change. The hint goes out before ControlNotify, so an override can replace it with
// another status text.
bool TDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    for (const auto& [id, widget] : m_controls) {
      if (widget == watched) {
        SendHint(id);
        ControlNotify(id, ControlEvent::FocusIn);
        break;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace qtplatform
