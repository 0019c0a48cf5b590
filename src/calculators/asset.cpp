/*
 * Keeps the list of assets, carries it to and from its file and connects a single asset with the
 * dialog's fields. Read and Write fix the record layout, so both must keep the same field order
 * and capacities. ReadAssetFields sets CurrentValue together with the ValueDate it holds for, and
 * GrowAssetValue projects from that pair. Load belongs before Save, because its stored result is
 * what keeps Save from overwriting an unreadable file.
 */
#include "calculators/asset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "base/date.h"
#include "base/date_format.h"
#include "base/date_text.h"
#include "base/obj_file.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "base/utf8.h"
#include "calculators/calculator_checks.h"
#include "platform/field_readers.h"
#include "platform/message_boxes.h"

namespace calculators {

namespace {

constexpr int kDaysPerYear = 360;

// The 30/360 days from `from` to `to` in 32 bits. base::Days360 clamps its 16-bit count at
// 32767 (about 91 years), which the accrual relies on; a value date further back must
// still grow for every year.
std::int32_t Days360Unclamped(const base::TDate& from, const base::TDate& to) {
  // Each month counts 30 days and a 31st counts as the 30th: 31 Jan 2000 to 1 Mar 2001 gives 360 +
  // 60 + 1 - 30 = 391.
  return (std::int32_t{to.year} - from.year) * kDaysPerYear +
         (std::int32_t{to.month} - from.month) * 30 + std::min<std::int32_t>(to.day, 30) -
         std::min<std::int32_t>(from.day, 30);
}

}  // namespace

void Asset::Read(base::TObjectReader& in) {
  Key = in.ReadI32();
  Name = in.ReadText(kNameCapacity);
  PurchaseDate = in.ReadDate();
  ValueDate = in.ReadDate();
  PurchasePrice = in.ReadDouble();
  CurrentValue = in.ReadDouble();
  Growth = in.ReadDouble();
  Notes = in.ReadText(kNotesCapacity);
}

void Asset::Write(base::TObjectWriter& out) const {
  out.WriteI32(Key);
  out.WriteText(Name, kNameCapacity);
  out.WriteDate(PurchaseDate);
  out.WriteDate(ValueDate);
  out.WriteDouble(PurchasePrice);
  out.WriteDouble(CurrentValue);
  out.WriteDouble(Growth);
  out.WriteText(Notes, kNotesCapacity);
}

ListLoad AssetCollection::Load() {
  m_loaded = LoadCollectionFile(kFileName, *this);
  return m_loaded;
}

bool AssetCollection::Save() const {
  // m_loaded starts as kMissing, so a list that was never loaded does get written.
  if (m_loaded == ListLoad::kUnreadable) return false;
  base::TObjFile file(kFileName);
  file.SetObject(this);
  return file.Save();
}

bool AssetCollection::Append(const Asset& asset) {
  auto item = std::make_unique<Asset>(asset);
  // Taken before the insert, when the count is still the index the new last item will have.
  item->Key = Count();
  return Insert(std::move(item)) >= 0;
}

void AssetCollection::Remove(int index) {
  // Must run before AtRemove, while the later assets still stand at their old indices.
  for (int i = index + 1; i < Count(); ++i) ItemAt(i)->Key -= 1;
  AtRemove(index);
}

void GrowAssetValue(Asset& asset, base::TDate today) {
  // The empty values are markers rather than zeros, so calculating with one would give a
  // meaningless amount.
  if (base::IsEmpty(asset.ValueDate) || base::IsEmpty(asset.CurrentValue) ||
      base::IsEmpty(asset.Growth)) {
    return;
  }
  const std::int32_t days = Days360Unclamped(asset.ValueDate, today);
  // A value stated after today (a program date set back with -d:) does not shrink back.
  if (days < 0) return;
  const double growth = asset.Growth / 100.0;
  double value = asset.CurrentValue;
  // 1000.00 at 10 % over 450 days: one whole year gives 1100.00, the remaining 90 days multiply by
  // 1 + 0.1 * 90 / 360 = 1.025, so 1127.50.
  for (int year = 0; year < days / kDaysPerYear; ++year) value *= 1.0 + growth;
  value *= 1.0 + growth * (days % kDaysPerYear) / kDaysPerYear;
  // Since ValueDate stays, a second call on the same object would add the growth of the same days
  // again.
  asset.CurrentValue = std::round(value * 100.0) / 100.0;
}

void ShowAssetFields(platform::FieldAccess& fields, const Asset& asset) {
  fields.SetFieldText(kIdAssetName, asset.Name);
  fields.SetFieldText(kIdAssetPurchaseDate,
                      base::IsEmpty(asset.PurchaseDate)
                          ? std::string()
                          : base::FormatDate(asset.PurchaseDate, base::DateFormat::kDayMonthYear));
  fields.SetFieldText(kIdAssetPurchasePrice, FieldValueText(asset.PurchasePrice, 2));
  fields.SetFieldText(kIdAssetCurrentValue, FieldValueText(asset.CurrentValue, 2));
  fields.SetFieldText(kIdAssetGrowth, FieldValueText(asset.Growth, 2));
  fields.SetFieldText(kIdAssetNotes, asset.Notes);
}

bool ReadAssetFields(platform::FieldAccess& fields, Asset& asset, base::TDate today) {
  // Reading into a copy leaves the caller's asset untouched when a later field is refused, and
  // carries over Key, which has no field.
  Asset read = asset;
  if (!platform::ReadText(fields, kIdAssetName, read.Name)) return false;
  // Counts characters, not bytes, so an "ü" stored in two bytes uses up one of the 60.
  if (base::Utf8Length(read.Name) > kAssetNameLimit) {
    platform::ShowErrorBox(fields, kAssetNameTooLongText);
    return false;
  }
  if (!platform::ReadDate(fields, kIdAssetPurchaseDate, read.PurchaseDate,
                          base::DateFormat::kDayMonthYear)) {
    return false;
  }
  if (read.PurchaseDate > today) {
    fields.SetReadFieldId(kIdAssetPurchaseDate);
    platform::ShowErrorBox(fields, kPurchaseInFutureText);
    return false;
  }
  if (!platform::ReadNumber(fields, kIdAssetPurchasePrice, read.PurchasePrice, 2, nullptr, true) ||
      !ReadOptional(fields, kIdAssetCurrentValue, read.CurrentValue, 2, nullptr) ||
      !platform::ReadNumber(fields, kIdAssetGrowth, read.Growth, 2, nullptr, true) ||
      !platform::ReadText(fields, kIdAssetNotes, read.Notes, "")) {
    return false;
  }
  // Without a current value, growth counts from the purchase. A given value restarts the count
  // today, even when the user only confirmed the amount already shown.
  if (base::IsEmpty(read.CurrentValue)) {
    read.CurrentValue = read.PurchasePrice;
    read.ValueDate = read.PurchaseDate;
  } else {
    read.ValueDate = today;
  }
  asset = read;
  return true;
}

void RegisterAssetTypes(base::TStreamRegistry& registry) {
  registry.Register<Asset>();
  registry.Register<AssetCollection>();
}

}  // namespace calculators
