#pragma once

// The asset register ("Sachwerte"): what the user bought when and for how much, its
// current value and a yearly value growth, kept in SACH.DAT of the data directory.
// docs/formats/sach_dat.md describes the bytes.

#include <cstdint>
#include <string>

#include "base/collection.h"
#include "base/date.h"
#include "base/empty_values.h"
#include "base/streamable.h"
#include "calculators/record_list.h"
#include "platform/field_access.h"

namespace base {
class TStreamRegistry;
}

namespace calculators {

// The run-time error when an asset cannot be taken into the list (the collection cannot
// grow): the program ends, as with the other data errors.
inline constexpr int kRuntimeAssetNotInserted = 240;

// One asset (stream type 7097): 357 bytes behind the type number.
class Asset : public base::TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 7097;
  static constexpr std::size_t kNameCapacity = 64;
  static constexpr std::size_t kNotesCapacity = 255;
  static constexpr std::size_t kRecordSize = 4 + 65 + 4 + 4 + 3 * 8 + 256;

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  void Read(base::TObjectReader& in) override;
  void Write(base::TObjectWriter& out) const override;

  std::int32_t Key = base::EmptyLong;          // position in the list, 0-based
  std::string Name;                            // "Name:"
  base::TDate PurchaseDate = base::EmptyDate;  // "Kaufdatum:"
  base::TDate ValueDate = base::EmptyDate;     // when CurrentValue was last stated
  double PurchasePrice = base::EmptyDouble;    // "Kaufpreis:" DM
  double CurrentValue = base::EmptyDouble;     // "Aktueller Wert:" DM
  double Growth = base::EmptyDouble;           // "Wertsteigerung:" percent per year
  std::string Notes;                           // "Notizen zum Sachwert:"
};

// The content of SACH.DAT (stream type 7098). Each asset's Key is its position.
class AssetCollection : public base::TTypedCollection<Asset> {
public:
  static constexpr std::uint16_t kTypeNumber = 7098;
  static constexpr const char* kFileName = "SACH.DAT";

  AssetCollection() : TTypedCollection(10, 5) {}
  std::uint16_t TypeNumber() const override { return kTypeNumber; }

  // Reads SACH.DAT (an empty list unless kLoaded).
  ListLoad Load();
  ListLoad LoadResult() const { return m_loaded; }
  // Writes SACH.DAT; false when writing failed, and without writing over a file that
  // could not be read.
  bool Save() const;

  // Appends a copy with Key = its position; false when the collection cannot grow.
  bool Append(const Asset& asset);
  // Removes the asset at `index` and lowers the Keys of all later ones by one.
  void Remove(int index);

private:
  ListLoad m_loaded = ListLoad::kMissing;
};

// Lets the asset's value grow from its ValueDate to `today` (30/360 days): whole years
// by repeated multiplication with 1 + Growth/100, the rest of a year with simple growth,
// then rounded to whole pfennig. Nothing happens while ValueDate, CurrentValue or Growth
// is not given, or when ValueDate lies after `today`. ValueDate itself stays.
void GrowAssetValue(Asset& asset, base::TDate today);

// The fields of the asset dialog "SACH_ALG".
inline constexpr int kIdAssetName = 100;
inline constexpr int kIdAssetPurchaseDate = 101;
inline constexpr int kIdAssetPurchasePrice = 102;
inline constexpr int kIdAssetCurrentValue = 103;
inline constexpr int kIdAssetGrowth = 104;
inline constexpr int kIdAssetNotes = 105;

inline constexpr std::size_t kAssetNameLimit = 60;
inline constexpr const char* kAssetNameTooLongText = "Name darf maximal 60 Zeichen lang sein.";
inline constexpr const char* kPurchaseInFutureText = "Kaufdatum darf nicht in der Zukunft liegen.";

// Shows the asset in the dialog's fields (amounts with 2 decimals, empty when not given).
void ShowAssetFields(platform::FieldAccess& fields, const Asset& asset);
// The OK step of the asset dialog: reads and checks the fields and stores them into
// `asset`. An empty current value becomes the purchase price stated on the purchase
// date; a given one is stated `today`. False (asset unchanged) when a field is refused.
bool ReadAssetFields(platform::FieldAccess& fields, Asset& asset, base::TDate today);

// Registers 7097 and 7098.
void RegisterAssetTypes(base::TStreamRegistry& registry);

}  // namespace calculators
