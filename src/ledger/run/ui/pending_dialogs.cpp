#include "ledger/run/ui/pending_dialogs.h"

#include <QListWidget>

#include "platform/soft_assert.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"

namespace ledger::ui {

using namespace ledger;

namespace {

template <class D, class Data>
int Run(QWidget* parent, platform::DialogRequest& request) {
  auto* data = dynamic_cast<Data*>(request.data);
  KASSIOPA_ASSERT(data != nullptr, return -1);
  D dialog(parent, *data);
  return dialog.Execute();
}

}  // namespace

TDuePaymentsDialog::TDuePaymentsDialog(QWidget* parent, DuePaymentsData& data)
    : TDialog(parent, kDuePaymentsResource), m_data(data) {}

void TDuePaymentsDialog::SetupDialog() {
  ResetContent(kIdList);
  for (std::size_t n = 0; n < m_data.lines.size(); ++n) {
    const int index = AddString(kIdList, DuePaymentText(m_data.lines[n]));
    SetItemData(kIdList, index, static_cast<std::intptr_t>(n));
  }
  SetOwnerDraw(
      kIdList,
      [this](platform::DrawContext& dc, const platform::Rect& rect,
             const qtplatform::OwnerDrawItem& item) {
        const auto n = static_cast<std::size_t>(item.data);
        if (n >= m_data.lines.size()) return;
        DrawDuePaymentLine(dc, rect, m_data.lines[n], item.selected, item.focused);
      },
      kDuePaymentLineHeight);
  if (m_data.lines.empty()) {
    EndDialog(platform::IDCANCEL);
    return;
  }
  UpdateButtons();
}

void TDuePaymentsDialog::UpdateButtons() {
  const int selected = SelCount(kIdList);
  Enable(kIdExecute, selected > 0);
  Enable(kIdEdit, selected == 1 && static_cast<bool>(m_data.edit));
  Enable(kIdSelectAll, selected < Count(kIdList));
}

void TDuePaymentsDialog::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (id != kIdList) {
    TDialog::ControlNotify(id, event);
    return;
  }
  if (event == qtplatform::ControlEvent::SelectionChanged) UpdateButtons();
  if (event == qtplatform::ControlEvent::DoubleClicked) EditSelected();
}

void TDuePaymentsDialog::EditSelected() {
  const std::vector<int> selected = SelItems(kIdList);
  if (selected.size() != 1 || !m_data.edit) return;
  const int line = static_cast<int>(ItemData(kIdList, selected[0]));
  if (!m_data.edit(line, Handle())) return;
  // The line takes the booking's new AKTION (its icon) and texts.
  if (auto* list = ControlAs<QListWidget>(kIdList)) list->viewport()->update();
}

bool TDuePaymentsDialog::Command(int id) {
  switch (id) {
    case kIdExecute:
      m_data.chosen.clear();
      for (const int index : SelItems(kIdList)) {
        m_data.chosen.push_back(static_cast<int>(ItemData(kIdList, index)));
      }
      EndDialog(platform::IDOK);
      return true;
    case kIdEdit:
      EditSelected();
      return true;
    case kIdSelectAll:
      SetSel(kIdList, -1, true);
      UpdateButtons();
      return true;
    case kIdClose:
      EndDialog(platform::IDCANCEL);
      return true;
    default:
      return TDialog::Command(id);
  }
}

TDeadlinesDialog::TDeadlinesDialog(QWidget* parent, DeadlinesData& data)
    : TDialog(parent, kDeadlinesResource), m_data(data) {}

void TDeadlinesDialog::SetupDialog() {
  ResetContent(kIdList);
  for (std::size_t n = 0; n < m_data.lines.size(); ++n) {
    const int index = AddString(kIdList, DeadlineLineText(m_data.lines[n]));
    SetItemData(kIdList, index, static_cast<std::intptr_t>(n));
  }
  SetOwnerDraw(
      kIdList,
      [this](platform::DrawContext& dc, const platform::Rect& rect,
             const qtplatform::OwnerDrawItem& item) {
        const auto n = static_cast<std::size_t>(item.data);
        if (n < m_data.lines.size()) DrawDeadlineLine(dc, rect, m_data.lines[n], item.selected);
      },
      kDuePaymentLineHeight);
}

void RegisterPendingDialogs() {
  qtplatform::RegisterDialogRunner(kDuePaymentsResource, &Run<TDuePaymentsDialog, DuePaymentsData>);
  qtplatform::RegisterDialogRunner(kDeadlinesResource, &Run<TDeadlinesDialog, DeadlinesData>);
}

}  // namespace ledger::ui
