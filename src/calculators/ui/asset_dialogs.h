#pragma once

// The dialogs of the asset register: the list "SACH_WAHL" (command 136) and the asset
// "SACH_ALG". Every change of the list is written to SACH.DAT at once.

#include <cstdint>

#include "calculators/asset.h"
#include "platform/message_layer.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"

namespace calculators::ui {

inline constexpr const char* kAssetListResource = "SACH_WAHL";
inline constexpr const char* kAssetResource = "SACH_ALG";
inline constexpr std::int32_t kAssetListHelpContext = 2150;
inline constexpr std::int32_t kAssetHelpContext = 2151;

inline constexpr int kIdAssetList = 200;
inline constexpr int kIdAssetEdit = 101;
inline constexpr int kIdAssetInsert = 102;
inline constexpr int kIdAssetDelete = 103;
inline constexpr int kIdAssetPrint = 107;
inline constexpr int kIdAssetEnd = 109;

inline constexpr const char* kAssetSaveFailedText =
    "Die Daten konnten nicht gespeichert werden. Datei ist beschädigt.";
inline constexpr const char* kAssetSaveFailedCaption = "Allgemeiner Fehler";

// What the asset dialog edits: a copy of the asset, taken back on OK.
class AssetEdit : public platform::DialogData {
public:
  Asset asset;
};

class TAssetListDialog : public qtplatform::TDialog {
public:
  explicit TAssetListDialog(QWidget* parent);

  const AssetCollection& Assets() const { return m_assets; }
  bool Command(int id) override;

protected:
  void SetupDialog() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;

private:
  void FillList(int select);
  void EnableButtons();
  bool RunAssetDialog(Asset& asset);
  void Save();
  void Insert();
  void EditSelected();
  void DeleteSelected();

  AssetCollection m_assets;
};

// One asset: its value grown to today when it opens; OK reads and checks the fields.
class TAssetDialog : public qtplatform::TDialog {
public:
  TAssetDialog(QWidget* parent, Asset& asset);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  Asset& m_asset;
};

int ManageAssets(platform::WindowHandle owner);

void RegisterAssetDialogs();
// Makes command 136 live.
void InstallAssetRegister();

}  // namespace calculators::ui
