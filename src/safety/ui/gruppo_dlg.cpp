/*
 * Shows a working copy of the settings and writes each change of order, colour or lead time back
 * to it at once. The two lists are linked: choosing an account shows its colour, and choosing a
 * colour stores it for the account selected in the working copy. List positions count from 0 and
 * colours from 1, so the code shifts by one in both directions. The check box is the exception,
 * read only when the dialog is accepted.
 */
#include "safety/ui/gruppo_dlg.h"

#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "qtplatform/painter_draw_context.h"
#include "safety/account_colours.h"
#include "safety/colour_swatch.h"

namespace safetyui {
namespace {

// The swatch as a picture, so the closed list shows the chosen colour as well.
QIcon SwatchIcon(int colourIndex, QSize size) {
  QPixmap pixmap(size);
  // A new pixmap has undefined content, so it is cleared before anything is painted.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  qtplatform::PainterDrawContext dc(painter);
  safety::DrawColourSwatch(dc, {0, 0, size.width(), size.height()}, colourIndex, false);
  return QIcon(pixmap);
}

}  // namespace

TGruppoDlg::TGruppoDlg(QWidget* parent, safety::SettingsDialogData& data)
    : TDialog(parent, "Gruppo_Dlg"), m_data(data) {}

void TGruppoDlg::SetupDialog() {
  SetHelpContext(safety::kHelpSettingsDialog);
  FillAccounts();

  ResetContent(safety::kSettingsColourList);
  for (int colour = safety::kFirstColourIndex; colour <= safety::kLastColourIndex; ++colour) {
    const int index = AddString(safety::kSettingsColourList, "");
    // The item text is empty; the colour index travels as item data, which the draw callback below
    // reads back.
    SetItemData(safety::kSettingsColourList, index, colour);
  }
  SetOwnerDraw(
      safety::kSettingsColourList,
      [](platform::DrawContext& dc, const platform::Rect& rect,
         const qtplatform::OwnerDrawItem& item) {
        safety::DrawColourSwatch(dc, rect, static_cast<int>(item.data),
                                 item.focused || item.selected);
      },
      kSwatchHeight);
  if (auto* combo = ControlAs<QComboBox>(safety::kSettingsColourList)) {
    // A combo box 200 pixels wide gets icons of 160 by 14; one of 40 or less gets a width of 80,
    // so the size never becomes zero or negative.
    const QSize size(combo->width() > 40 ? combo->width() - 40 : 80, kSwatchHeight - 4);
    combo->setIconSize(size);
    for (int i = 0; i < combo->count(); ++i) combo->setItemIcon(i, SwatchIcon(i + 1, size));
  }
  ShowSelectedColour();
  ShowLeadDays();
  Check(safety::kSettingsKeepTree, m_data.edit.KeepCategoryTree());
}

void TGruppoDlg::FillAccounts() {
  ResetContent(safety::kSettingsAccountList);
  for (const safety::AccountListEntry& entry : m_data.edit.Accounts()) {
    AddString(safety::kSettingsAccountList, entry.Name);
  }
  // Refilling drops the selection, so it is restored from the working copy, which also keeps its
  // place after a move up or down.
  SetCurSel(safety::kSettingsAccountList, m_data.edit.Selected());
}

void TGruppoDlg::ShowSelectedColour() {
  const int colour = m_data.edit.SelectedColour();
  const bool known = colour >= safety::kFirstColourIndex && colour <= safety::kLastColourIndex;
  // Colour 3 selects position 2; a colour outside the known range selects nothing.
  SetCurSel(safety::kSettingsColourList, known ? colour - 1 : -1);
}

void TGruppoDlg::ShowLeadDays() {
  SetNumber(safety::kSettingsLeadDays, m_data.edit.LeadDays());
}

void TGruppoDlg::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (event != qtplatform::ControlEvent::SelectionChanged) return;
  if (id == safety::kSettingsAccountList) {
    const int line = CurSel(safety::kSettingsAccountList);
    if (line >= 0 && line != m_data.edit.Selected()) {
      m_data.edit.Select(line);
      ShowSelectedColour();
    }
  } else if (id == safety::kSettingsColourList) {
    const int position = CurSel(safety::kSettingsColourList);
    if (position >= 0) m_data.edit.SetSelectedColour(position + 1);
  }
}

bool TGruppoDlg::Command(int id) {
  switch (id) {
    case safety::kSettingsUp:
      if (m_data.edit.MoveUp()) FillAccounts();
      return true;
    case safety::kSettingsDown:
      if (m_data.edit.MoveDown()) FillAccounts();
      return true;
    case safety::kSettingsLeadPlus:
      m_data.edit.IncreaseLeadDays();
      ShowLeadDays();
      return true;
    case safety::kSettingsLeadMinus:
      m_data.edit.DecreaseLeadDays();
      ShowLeadDays();
      return true;
    default:
      return TDialog::Command(id);
  }
}

bool TGruppoDlg::Validate() {
  // The check box must reach the working copy before AcceptSettings takes it over.
  m_data.edit.SetKeepCategoryTree(IsChecked(safety::kSettingsKeepTree));
  safety::AcceptSettings(m_data, Handle());
  return true;
}

}  // namespace safetyui
