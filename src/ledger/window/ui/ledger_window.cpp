#include "ledger/window/ui/ledger_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

#include "ledger/window/deletion.h"
#include "ledger/window/painter.h"
#include "ledger/window/selection.h"
#include "platform/soft_assert.h"
#include "platform/wait_cursor.h"
#include "qtplatform/painter_draw_context.h"
#include "qtplatform/pictures.h"
#include "shell/shell_state.h"
#include "store/booking_store.h"
#include "store/runtime_error.h"

namespace ledger::ui {
namespace {

using namespace ledger::ledger_ids;

constexpr int kButtonSize = 30;
constexpr int kListLeft = 82;
constexpr int kListTop = 50;
constexpr int kTabStrip = 30;  // pixels right of the card for the tabs

platform::Rect ToRect(const QRect& r) {
  return platform::Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Draws each line through the ledger painter.
class TLedgerLineDelegate : public QStyledItemDelegate {
public:
  TLedgerLineDelegate(TLedgerListModel& model, QObject* parent)
      : QStyledItemDelegate(parent), m_model(model) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    ledger::LedgerLine line;
    if (!m_model.Holds(index.row())) return;
    if (!m_model.Rows().Line(index.row(), line)) {
      store::RuntimeError(ledger::kRuntimeLineUnreadable,
                          "Kontoblatt: Zeile " + std::to_string(index.row()) + " nicht lesbar");
    }
    qtplatform::PainterDrawContext dc(*painter);
    const ledger::LedgerColumns columns = ledger::ColumnsFor(dc, option.rect.width());
    ledger::DrawLedgerLine(dc, ToRect(option.rect), line, index.row(),
                           (option.state & QStyle::State_Selected) != 0, columns);
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(100, kLineHeight);
  }

private:
  TLedgerListModel& m_model;
};

// The list's handle for WM_LEDGERGETLIST: the frame's change and copy commands count its
// selected lines with LB_GETSELCOUNT.
class TListHandle : public platform::MessageReceiver {
public:
  explicit TListHandle(TLedgerWindow& window) : m_window(window) {}
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam,
                                  platform::LParam) override {
    switch (message) {
      case platform::LB_GETCOUNT:
        return m_window.List()->model()->rowCount();
      case platform::LB_GETCURSEL:
        return m_window.CaretRow();
      case platform::LB_GETSELCOUNT:
        return static_cast<platform::LResult>(m_window.SelectedRows().size());
      default:
        return 0;
    }
  }

private:
  TLedgerWindow& m_window;
};

}  // namespace

int TLedgerListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_count;
}

bool TLedgerListModel::Holds(int row) {
  const int count = m_rows.Count();
  if ((count != m_count || Outdated()) && !m_staleTold && m_stale) {
    m_staleTold = true;
    m_stale();
  }
  return row < count;
}

QVariant TLedgerListModel::data(const QModelIndex&, int) const {
  return QVariant();
}

void TLedgerListModel::Reset() {
  beginResetModel();
  m_rows.Refill();
  m_count = m_rows.Count();
  m_counter = m_rows.TableChangeCounter();
  m_staleTold = false;
  endResetModel();
}

TLedgerWindow::TLedgerWindow(store::TBookingStore& buch, const safety::UserRecord& user,
                             ledger::TLedgerWindowLogic::Hooks hooks, QWidget* parent)
    : QWidget(parent),
      qtplatform::TWindowBase(this),
      m_buch(buch),
      m_logic(std::make_unique<ledger::TLedgerWindowLogic>(buch, user, std::move(hooks))) {
  setWindowTitle(QString::fromUtf8(ledger::kLedgerCaption));
  setWindowIcon(QIcon(qtplatform::PicturePixmap("KtoBlatt_Icon", QSize(32, 32))));
  setMinimumSize(kMinClientWidth, kMinClientHeight);
  resize(kLedgerWidth, kLedgerHeight);
  setMouseTracking(true);
  setAttribute(Qt::WA_DeleteOnClose);

  m_list = new QListView(this);
  m_list->setObjectName(QStringLiteral("id%1").arg(kList));
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Every line is one height: the view then never asks the model for a size by row.
  m_list->setUniformItemSizes(true);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_list->setFrameShape(QFrame::Box);
  m_model = new TLedgerListModel(
      m_logic->Rows(),
      [this] {
        QMetaObject::invokeMethod(
            this, [this] { Refill(); }, Qt::QueuedConnection);
      },
      this);
  m_list->setModel(m_model);
  m_list->setItemDelegate(new TLedgerLineDelegate(*m_model, m_list));
  m_list->installEventFilter(this);
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateButtons(); });
  connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { UpdateButtons(); });
  connect(m_list, &QListView::doubleClicked, this, [this] { OpenCaretLine(); });

  m_listHandle = std::make_unique<TListHandle>(*this);
  m_listWindow = platform::RegisterWindow(m_listHandle.get());
  MakeButtons();

  ledger::SetLedgerBookingSource(this);
  {
    platform::WaitCursor wait;
    if (!m_buch.Acquire()) {
      store::RuntimeError(store::kRuntimeTableUnusable, "Kontoblatt: BUCH nicht zu öffnen");
    }
    m_acquired = true;
  }
}

TLedgerWindow::~TLedgerWindow() {
  if (ledger::GetLedgerBookingSource() == this) ledger::SetLedgerBookingSource(nullptr);
  // The logic leaves extended mode (telling the frame) before the table goes.
  m_list->setModel(nullptr);
  m_logic.reset();
  platform::UnregisterWindow(m_listWindow);
  if (m_acquired) m_buch.Release();
}

QToolButton* TLedgerWindow::Button(int id) const {
  auto it = m_buttons.find(id);
  return it == m_buttons.end() ? nullptr : it->second;
}

void TLedgerWindow::MakeButtons() {
  for (int id = kDelete; id <= kUndoForecast; ++id) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("id%1").arg(id));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setIconSize(QSize(kButtonSize - 4, kButtonSize - 4));
    button->setIcon(QIcon(qtplatform::PicturePixmap("KtoBlatt_Btn" + std::to_string(id),
                                                    QSize(kButtonSize, kButtonSize))));
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::StrongFocus);
    button->installEventFilter(this);
    connect(button, &QToolButton::clicked, this, [this, id] { Command(id); });
    m_buttons[id] = button;
  }
}

QRect TLedgerWindow::CardRect() const {
  const int w = std::max(width(), kMinClientWidth);
  const int h = std::max(height(), kMinClientHeight);
  return QRect(4, 4, w - kTabStrip - 4, h - 8);
}

QRect TLedgerWindow::BalanceRect() const {
  const QRect list = m_list->geometry();
  return QRect(list.right() - 200, list.bottom() + 4, 201, 20);
}

void TLedgerWindow::LayoutChildren() {
  const int w = std::max(width(), kMinClientWidth);
  const int h = std::max(height(), kMinClientHeight);
  m_list->setGeometry(kListLeft, kListTop, w - 121, h - 129);
  const int centre = w / 2;
  const int top = h - 36 - 4;
  for (int i = 0; i < 3; ++i) m_buttons[kDelete + i]->move(centre - 235 + 40 * i, top);
  for (int i = 0; i < 6; ++i) m_buttons[kFirstLine + i]->move(centre - 100 + 40 * i, top);
  m_buttons[kForecast]->move(centre + 160, top);
  m_buttons[kUndoForecast]->move(centre + 200, top);
  ledger::PlaceTabs(m_logic->Tabs(), CardRect().height());
}

void TLedgerWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutChildren();
}

void TLedgerWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  platform::WaitCursor wait;
  m_logic->Open(shell::State().simulationMode);
  LayoutChildren();
  Refill();
  UpdateCaption();
  m_list->setFocus();
}

void TLedgerWindow::closeEvent(QCloseEvent* event) {
  m_logic->LeaveExtendedMode();
  QWidget::closeEvent(event);
}

void TLedgerWindow::UpdateCaption() {
  setWindowTitle(QString::fromStdString(m_logic->Caption()));
}

std::vector<int> TLedgerWindow::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
    rows.push_back(index.row());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

int TLedgerWindow::CaretRow() const {
  const QModelIndex current = m_list->currentIndex();
  return current.isValid() ? current.row() : -1;
}

ledger::LedgerLine TLedgerWindow::CaretLine() const {
  ledger::LedgerLine line;
  const int row = CaretRow();
  if (row >= 0 && m_model->Holds(row) && !m_logic->Rows().Line(row, line)) {
    store::RuntimeError(ledger::kRuntimeLineUnreadable,
                        "Kontoblatt: Zeile " + std::to_string(row) + " nicht lesbar");
  }
  return line;
}

bool TLedgerWindow::SelectedBooking(store::TBuchRecord& booking) const {
  // A selection made on a list the table has changed under is not acted on.
  if (m_model->Outdated()) return false;
  const ledger::LedgerLine line = CaretLine();
  if (line.IsNewBookingLine()) return false;
  return m_buch.ReadByKey(line.index, booking);
}

void TLedgerWindow::SelectRow(int row) {
  const int count = m_model->rowCount();
  row = std::clamp(row, 0, count - 1);
  const QModelIndex index = m_model->index(row, 0);
  m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  m_list->scrollTo(index);
}

void TLedgerWindow::Refill(std::optional<std::int32_t> select) {
  platform::WaitCursor wait;
  const int previous = CaretRow();
  m_model->Reset();
  int row = previous;
  if (select) {
    row = m_logic->Rows().RowOf(*select);
    if (row < 0) row = previous;
  }
  // The line index stays when the list changes (another tab, a reload); the first fill
  // starts at the first line.
  if (row < 0) row = 0;
  SelectRow(row);
  UpdateButtons();
  UpdateCaption();
  update();
}

void TLedgerWindow::UpdateButtons() {
  const ledger::LedgerButtons buttons =
      m_logic->Buttons(CaretLine(), static_cast<int>(SelectedRows().size()));
  m_buttons[kDelete]->setEnabled(buttons.remove);
  m_buttons[kPrint]->setEnabled(buttons.print);
  m_buttons[kChange]->setEnabled(buttons.change);
  m_buttons[kForecast]->setEnabled(buttons.forecast);
  m_buttons[kUndoForecast]->setEnabled(buttons.undo);
  update(BalanceRect());
}

void TLedgerWindow::PostKey(int key) {
  QApplication::postEvent(m_list, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
  QApplication::postEvent(m_list, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

bool TLedgerWindow::RefillIfOutdated() {
  if (!m_model->Outdated()) return false;
  // The rows selected may now be other bookings: show the list as it is and let the user
  // choose again rather than change or delete a booking he did not pick.
  Refill();
  return true;
}

void TLedgerWindow::OpenCaretLine() {
  if (RefillIfOutdated()) return;
  const int selected = static_cast<int>(SelectedRows().size());
  const std::optional<std::int32_t> stored = m_logic->Open(CaretLine(), selected);
  if (!stored) return;
  m_model->Reset();
  if (m_logic->RowAfterChange(*stored) < 0) {
    // The booking left the list (another account, another date range): start afresh.
    HandleMessage(platform::WM_LEDGERRELOAD, 0, 0);
    return;
  }
  Refill(*stored);
}

bool TLedgerWindow::Command(int id) {
  switch (id) {
    case kDelete: {
      if (RefillIfOutdated()) return true;
      if (CaretLine().IsNewBookingLine() && SelectedRows().size() < 2) return true;
      m_logic->DeleteSelected(SelectedRows(), Handle());
      Refill();
      return true;
    }
    case kPrint:
      m_logic->Print();
      return true;
    case kChange:
      if (m_logic->RefuseChange(static_cast<int>(SelectedRows().size()))) return true;
      OpenCaretLine();
      return true;
    case kFirstLine:
      if (CaretRow() > 0) PostKey(Qt::Key_Home);
      return true;
    case kPageUp:
      PostKey(Qt::Key_PageUp);
      return true;
    case kLineUp:
      if (CaretRow() > 0) PostKey(Qt::Key_Up);
      return true;
    case kLineDown:
      PostKey(Qt::Key_Down);
      return true;
    case kPageDown:
      PostKey(Qt::Key_PageDown);
      return true;
    case kLastLine:
      PostKey(Qt::Key_End);
      return true;
    case kForecast:
      m_logic->Forecast();
      Refill();
      return true;
    case kUndoForecast:
      m_logic->UndoForecast();
      Refill();
      return true;
    default:
      return TWindowBase::Command(id);
  }
}

platform::LResult TLedgerWindow::HandleMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  switch (message) {
    case platform::WM_LEDGERRELOAD:
      m_logic->Reload();
      LayoutChildren();
      Refill();
      return 0;
    case platform::WM_LEDGERSELECT:
      if (m_logic->Select(wParam)) Refill();
      update();
      return 0;
    case platform::WM_SIMSTARTED:
      m_logic->SetSimulation(true);
      UpdateButtons();
      return 0;
    case platform::WM_SIMENDED:
      m_logic->SetSimulation(false);
      UpdateButtons();
      return 0;
    case WM_LEDGEREXTENDED: {
      std::unique_ptr<ledger::TExtendedSelection> selection(
          reinterpret_cast<ledger::TExtendedSelection*>(lParam));
      m_logic->EnterExtendedMode(std::move(selection));
      Refill();
      return 0;
    }
    case platform::WM_LEDGERDELETE:
      Command(kDelete);
      return 0;
    case platform::WM_LEDGERGETMODE:
      return m_logic->ExtendedMode() ? 1 : 0;
    case platform::WM_LEDGERGETLIST:
      return static_cast<platform::LResult>(m_listWindow);
    default:
      return TWindowBase::HandleMessage(message, wParam, lParam);
  }
}

int TLedgerWindow::TabAtPoint(QPoint point) const {
  const QRect card = CardRect();
  if (point.x() < card.right() || point.x() > card.right() + ledger::kTabWidth + 2) return -1;
  return ledger::TabAt(m_logic->Tabs(), point.y());
}

void TLedgerWindow::mousePressEvent(QMouseEvent* event) {
  const int tab = TabAtPoint(event->position().toPoint());
  if (tab < 0) {
    QWidget::mousePressEvent(event);
    return;
  }
  if (m_logic->SelectTab(tab)) Refill();
  update();
}

void TLedgerWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const bool onStrip = p.x() >= CardRect().right();
  setCursor(onStrip ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QWidget::mouseMoveEvent(event);
}

void TLedgerWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  qtplatform::PainterDrawContext dc(painter);
  const QRect all = rect();
  dc.FillRect(ToRect(all), platform::Brush{platform::BrushStyle::Solid, ledger::kLightGrey, {}});
  const QRect card = CardRect();
  // The tabs behind the card, so the card's edge covers their open side; the current tab
  // last, over the others.
  const int tabLeft = card.right() - 1;
  const std::vector<ledger::LedgerTab>& tabs = m_logic->Tabs();
  for (std::size_t k = 0; k < tabs.size(); ++k) {
    if (static_cast<int>(k) != m_logic->CurrentTab()) ledger::DrawTab(dc, tabLeft, tabs[k]);
  }
  dc.FillRect(ToRect(card), platform::Brush{platform::BrushStyle::Pattern, platform::kWhite,
                                            ledger::kEvenRowPattern});
  if (const ledger::LedgerTab* current = m_logic->Current()) {
    ledger::DrawTab(dc, tabLeft, *current);
  }
  // The chiselled edge: white above and left, dark grey below and right.
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, 1, platform::kWhite});
  dc.DrawLine({card.left(), card.bottom()}, {card.left(), card.top()});
  dc.DrawLine({card.left(), card.top()}, {card.right(), card.top()});
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, 1, ledger::kDarkGrey});
  dc.DrawLine({card.right(), card.top()}, {card.right(), card.bottom()});
  dc.DrawLine({card.right(), card.bottom()}, {card.left(), card.bottom()});
  dc.DrawPicture(
      platform::Rect{card.left() + 4, card.top() + 8, card.left() + 4 + 74, card.top() + 8 + 237},
      ledger::kSidePicture);
  const QRect list = m_list->geometry();
  const ledger::LedgerColumns columns =
      ledger::ColumnsFor(dc, list.width() - 2 - m_list->verticalScrollBar()->sizeHint().width());
  ledger::DrawColumnHeader(dc, {list.left() + 1, list.top() - 16}, columns);
  ledger::DrawBalanceBox(dc, ToRect(BalanceRect()), m_logic->Balance(CaretLine()));
}

bool TLedgerWindow::focusNextPrevChild(bool next) {
  // Tab and Shift+Tab go round the buttons 601 ... 611 and the list, skipping disabled
  // buttons.
  std::vector<QWidget*> ring;
  for (int id = kDelete; id <= kUndoForecast; ++id) ring.push_back(m_buttons[id]);
  ring.push_back(m_list);
  const auto at = std::find(ring.begin(), ring.end(), focusWidget());
  int i =
      at == ring.end() ? static_cast<int>(ring.size()) - 1 : static_cast<int>(at - ring.begin());
  const int n = static_cast<int>(ring.size());
  for (int step = 0; step < n; ++step) {
    i = (i + (next ? 1 : n - 1)) % n;
    if (ring[static_cast<std::size_t>(i)]->isEnabled()) {
      ring[static_cast<std::size_t>(i)]->setFocus(next ? Qt::TabFocusReason
                                                       : Qt::BacktabFocusReason);
      return true;
    }
  }
  return false;
}

bool TLedgerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
    // Enter on a button acts as the space bar.
    if (auto* button = qobject_cast<QToolButton*>(watched);
        button != nullptr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      button->click();
      return true;
    }
    if (watched == m_list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      OpenCaretLine();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ledger::ui
