/*
 * Lets the user list, add, edit, delete and print assets, with one dialog for the list and another
 * for a single asset. The list dialog owns the collection and loads it in its constructor; row
 * numbers in the list box serve as collection indexes, so the box is refilled after each change.
 * An asset travels to the edit dialog as a copy inside an AssetEdit and comes back only on IDOK.
 * InstallAssetRegister must run first, since it registers the runners that open the dialogs by
 * resource name, and the command.
 */
#include "calculators/ui/asset_dialogs.h"

#include <memory>
#include <string>

#include "calculators/printouts.h"
#include "payments/print_failure.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/message_boxes.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "store/runtime_error.h"

namespace calculators::ui {

TAssetListDialog::TAssetListDialog(QWidget* parent) : TDialog(parent, kAssetListResource) {
  SetHelpContext(kAssetListHelpContext);
  m_assets.Load();
}

void TAssetListDialog::SetupDialog() {
  FillList(-1);
}

void TAssetListDialog::FillList(int select) {
  ResetContent(kIdAssetList);
  for (int i = 0; i < m_assets.Count(); ++i) AddString(kIdAssetList, m_assets.ItemAt(i)->Name);
  // -1 means no selection, and an index past the end also becomes -1: with 3 assets in the list, 2
  // is selected but 3 is not.
  SetCurSel(kIdAssetList, select < m_assets.Count() ? select : -1);
  EnableButtons();
}

void TAssetListDialog::EnableButtons() {
  const bool selected = CurSel(kIdAssetList) >= 0;
  Enable(kIdAssetEdit, selected);
  Enable(kIdAssetDelete, selected);
  Enable(kIdAssetPrint, selected);
}

void TAssetListDialog::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (id != kIdAssetList) {
    TDialog::ControlNotify(id, event);
  } else if (event == qtplatform::ControlEvent::SelectionChanged) {
    EnableButtons();
  } else if (event == qtplatform::ControlEvent::DoubleClicked) {
    EditSelected();
  }
}

bool TAssetListDialog::Command(int id) {
  switch (id) {
    case kIdAssetInsert:
      Insert();
      return true;
    case kIdAssetEdit:
      EditSelected();
      return true;
    case kIdAssetDelete:
      DeleteSelected();
      return true;
    case kIdAssetPrint:
      if (const Asset* asset = m_assets.ItemAt(CurSel(kIdAssetList));
          asset != nullptr && !PrintAsset(*asset, Handle())) {
        payments::TellPrintFailure(payments::Printer().LastFailure(), kAssetPrintout, Handle());
      }
      return true;
    case kIdAssetEnd:
      // Nothing is left to write here, as insert, edit and delete have each saved already.
      EndDialog(platform::IDOK);
      return true;
    default:
      return TDialog::Command(id);
  }
}

// False leaves the caller's asset untouched: the growth on opening and the fields read by OK both
// land in the copy first.
bool TAssetListDialog::RunAssetDialog(Asset& asset) {
  AssetEdit edit;
  edit.asset = asset;
  platform::DialogRequest request;
  request.resource = kAssetResource;
  request.owner = Handle();
  request.data = &edit;
  if (platform::RunDialog(request) != platform::IDOK) return false;
  asset = edit.asset;
  return true;
}

// A failed write is only reported; the change stays in the collection and the callers go on to
// refill the list from it.
void TAssetListDialog::Save() {
  if (!m_assets.Save()) {
    platform::ShowMessageBox(kAssetSaveFailedText, kAssetSaveFailedCaption,
                             platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, Handle());
  }
}

void TAssetListDialog::Insert() {
  Asset asset;
  if (!RunAssetDialog(asset)) return;
  if (!m_assets.Append(asset)) {
    store::RuntimeError(kRuntimeAssetNotInserted,
                        "SACH.DAT: der Sachwert kann nicht in die "
                        "Liste aufgenommen werden");
  }
  Save();
  FillList(m_assets.Count() - 1);
}

void TAssetListDialog::EditSelected() {
  const int index = CurSel(kIdAssetList);
  Asset* asset = m_assets.ItemAt(index);
  if (asset == nullptr) return;
  // The pointer leads into the collection, so an accepted edit replaces the asset in place and its
  // index stays valid for FillList.
  if (RunAssetDialog(*asset)) {
    Save();
    FillList(index);
    return;
  }
  // The growth applied on opening lives only in memory: the file has the stated value.
  m_assets.Load();
  FillList(index);
}

void TAssetListDialog::DeleteSelected() {
  const int index = CurSel(kIdAssetList);
  const Asset* asset = m_assets.ItemAt(index);
  if (asset == nullptr) return;
  platform::MessageBoxRequest request;
  request.caption = std::string(platform::kProgramTitle);
  request.text = "Sachwert '" + asset->Name + "' wird gelöscht.";
  request.icon = platform::BoxIcon::Stop;
  request.buttons = platform::BoxButtons::OkCancel;
  request.owner = Handle();
  request.taskModal = true;
  if (platform::ShowMessageBox(request) != platform::IDOK) return;
  // The name was copied into the message before this, since `asset` must not be used once its item
  // is removed.
  m_assets.Remove(index);
  Save();
  FillList(-1);
}

TAssetDialog::TAssetDialog(QWidget* parent, Asset& asset)
    : TDialog(parent, kAssetResource), m_asset(asset) {
  SetHelpContext(kAssetHelpContext);
}

void TAssetDialog::SetupDialog() {
  GrowAssetValue(m_asset, platform::Today());
  ShowAssetFields(*this, m_asset);
}

bool TAssetDialog::Validate() {
  return ReadAssetFields(*this, m_asset, platform::Today());
}

void RegisterAssetDialogs() {
  qtplatform::RegisterDialogRunner(kAssetListResource,
                                   [](QWidget* parent, platform::DialogRequest&) {
                                     // Declared outside the block so that the dialog outlives the
                                     // wait cursor, which covers the loading in the constructor
                                     // but not Execute.
                                     std::unique_ptr<TAssetListDialog> dialog;
                                     {
                                       platform::WaitCursor wait;
                                       dialog = std::make_unique<TAssetListDialog>(parent);
                                     }
                                     return dialog->Execute();
                                   });
  qtplatform::RegisterDialogRunner(kAssetResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     auto* edit = dynamic_cast<AssetEdit*>(request.data);
                                     // Also taken when request.data is null, as dynamic_cast then
                                     // yields null; RunAssetDialog treats -1 like a cancel.
                                     if (edit == nullptr) return -1;
                                     TAssetDialog dialog(parent, edit->asset);
                                     return dialog.Execute();
                                   });
}

int ManageAssets(platform::WindowHandle owner) {
  platform::DialogRequest request;
  request.resource = kAssetListResource;
  request.owner = owner;
  return platform::RunDialog(request);
}

void InstallAssetRegister() {
  RegisterAssetDialogs();
  // The frame window is looked up when the command runs, not at installation.
  shell::RegisterCommand(shell::kCmdAssets, [] { return ManageAssets(platform::FrameWindow()); });
}

}  // namespace calculators::ui
