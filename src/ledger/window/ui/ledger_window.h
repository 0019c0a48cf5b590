#pragma once

// The account ledger window "Kontoblatt": an MDI child of the frame with the account
// tabs on its right edge, the booking list (612, owner-drawn, several lines selectable),
// the balance box and the eleven picture buttons 601 ... 611. It draws and forwards;
// every rule is in ledger::TLedgerWindowLogic.
//
// The list is a view over a model that asks ledger::TLedgerRows for the rows it paints,
// so an account of a million bookings opens, pages and jumps to its end reading only the
// lines on the screen.

#include <QAbstractListModel>
#include <QWidget>

#include <functional>

#include <map>
#include <memory>

#include "ledger/window/window_logic.h"
#include "platform/message_layer.h"
#include "qtplatform/window_base.h"

class QListView;
class QToolButton;

namespace ledger::ui {

// WM_USER + 114: enter extended mode; lParam is a ledger::TExtendedSelection* whose
// ownership passes to the window.
inline constexpr platform::MessageId WM_LEDGEREXTENDED = platform::WM_USER + 114;

inline constexpr int kLedgerWidth = 510;
inline constexpr int kLedgerHeight = 323;
inline constexpr int kMinClientWidth = 502;
inline constexpr int kMinClientHeight = 296;
inline constexpr int kLineHeight = 16;

// The rows of the list for the view: only the count, as of the last refill; the delegate
// reads each line. When the table changed under the list (a run that books while its
// window repaints, before it sends WM_LEDGERRELOAD; also a change that keeps the count
// but moves bookings between rows), `stale` is called once so the window refills; until
// then lines that are no longer there are drawn empty.
class TLedgerListModel : public QAbstractListModel {
  Q_OBJECT

public:
  TLedgerListModel(ledger::TLedgerRows& rows, std::function<void()> stale, QObject* parent)
      : QAbstractListModel(parent), m_rows(rows), m_stale(std::move(stale)) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The rows are read anew (a refill).
  void Reset();
  ledger::TLedgerRows& Rows() const { return m_rows; }
  // Whether `row` is still a line of the list; tells the window when the count moved.
  bool Holds(int row);
  // Whether the table changed since the last refill: the rows shown and selected may then
  // stand for other bookings than the list's lines.
  bool Outdated() const { return m_rows.TableChangeCounter() != m_counter; }

private:
  ledger::TLedgerRows& m_rows;
  std::function<void()> m_stale;
  int m_count = 0;
  std::uint32_t m_counter = 0;  // the table's change counter at the last refill
  bool m_staleTold = false;
};

// It is the frame's booking commands' view of the ledger (ledger::LedgerBookingSource)
// while it lives: their new bookings go to its account, change and copy to its caret line.
class TLedgerWindow : public QWidget,
                      public qtplatform::TWindowBase,
                      public ledger::LedgerBookingSource {
  Q_OBJECT

public:
  TLedgerWindow(store::TBookingStore& buch, const safety::UserRecord& user,
                ledger::TLedgerWindowLogic::Hooks hooks, QWidget* parent = nullptr);
  ~TLedgerWindow() override;

  ledger::TLedgerWindowLogic& Logic() { return *m_logic; }
  QListView* List() const { return m_list; }
  QToolButton* Button(int id) const;

  // The selected rows in row order, and the caret row (the line drawn as selected last).
  std::vector<int> SelectedRows() const;
  int CaretRow() const;
  ledger::LedgerLine CaretLine() const;
  // Fills the list anew, selecting the line of booking `index` (0: the new-booking line)
  // or, when nullopt, the line selected before.
  void Refill(std::optional<std::int32_t> select = std::nullopt);
  // Selects row `row` alone and makes it the caret line.
  void SelectRow(int row);

  // ledger::LedgerBookingSource
  std::int32_t CurrentAccount() const override { return m_logic->CurrentAccount(); }
  int SelectedCount() const override { return static_cast<int>(SelectedRows().size()); }
  bool SelectedBooking(store::TBuchRecord& booking) const override;

  // Button or id: 601 ... 611.
  bool Command(int id) override;
  // Refills when the table changed since the list was drawn; true when it did.
  bool RefillIfOutdated();
  // The double click on the caret line.
  void OpenCaretLine();

  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;

  // The tab hit by a click at `point` of the window, -1 for none.
  int TabAtPoint(QPoint point) const;
  QRect CardRect() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void MakeButtons();
  void LayoutChildren();
  void UpdateButtons();
  void UpdateCaption();
  void PostKey(int key);
  QRect BalanceRect() const;

  store::TBookingStore& m_buch;
  std::unique_ptr<ledger::TLedgerWindowLogic> m_logic;
  QListView* m_list = nullptr;
  TLedgerListModel* m_model = nullptr;
  std::map<int, QToolButton*> m_buttons;
  std::unique_ptr<platform::MessageReceiver> m_listHandle;
  platform::WindowHandle m_listWindow = platform::kNoWindow;
  bool m_acquired = false;
  bool m_shown = false;
};

}  // namespace ledger::ui
