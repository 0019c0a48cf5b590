#include "base/collection.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "base/object_stream.h"

namespace base {
namespace {

int ClampToInt16(int v) {
  return std::clamp(v, -32768, 32767);
}

}  // namespace

TCollection::TCollection(int limit, int delta)
    : m_limit(std::clamp(limit, 0, kMaxCount)), m_delta(ClampToInt16(delta)) {}

TCollection::~TCollection() = default;

void TCollection::SetLimit(int limit) {
  m_limit = std::clamp(limit, Count(), kMaxCount);
}

TStreamable* TCollection::At(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return m_items[static_cast<std::size_t>(index)].get();
}

int TCollection::IndexOf(const TStreamable* item) const {
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

bool TCollection::MakeRoom() {
  if (Count() < m_limit) return true;
  if (m_delta <= 0) return false;
  const int grown = std::min(m_limit + m_delta, kMaxCount);
  if (grown <= Count()) return false;
  m_limit = grown;
  return true;
}

bool TCollection::InsertAt(int index, std::unique_ptr<TStreamable> item) {
  if (index < 0 || index > Count()) return false;
  if (!MakeRoom()) return false;
  const TStreamable* added = item.get();
  m_items.insert(m_items.begin() + index, std::move(item));
  if (added != nullptr) ItemAdded(*added);
  return true;
}

int TCollection::Insert(std::unique_ptr<TStreamable> item) {
  if (!AcceptsItem(item.get())) return -1;
  const int index = Count();
  return InsertAt(index, std::move(item)) ? index : -1;
}

bool TCollection::AtInsert(int index, std::unique_ptr<TStreamable> item) {
  if (!AcceptsItem(item.get())) return false;
  return InsertAt(index, std::move(item));
}

bool TCollection::AtPut(int index, std::unique_ptr<TStreamable> item) {
  if (index < 0 || index >= Count() || !AcceptsItem(item.get())) return false;
  std::unique_ptr<TStreamable>& slot = m_items[static_cast<std::size_t>(index)];
  if (slot != nullptr) ItemRemoving(*slot);
  slot = std::move(item);
  if (slot != nullptr) ItemAdded(*slot);
  return true;
}

std::unique_ptr<TStreamable> TCollection::AtRemove(int index) {
  if (index < 0 || index >= Count()) return nullptr;
  std::unique_ptr<TStreamable> item = std::move(m_items[static_cast<std::size_t>(index)]);
  if (item != nullptr) ItemRemoving(*item);
  m_items.erase(m_items.begin() + index);
  return item;
}

void TCollection::FreeAll() {
  m_items.clear();
  ItemsReset();
}

void TCollection::ItemAdded(const TStreamable& /*item*/) {}

void TCollection::ItemRemoving(const TStreamable& /*item*/) {}

void TCollection::ItemsReset() {}

bool TCollection::AcceptsItem(const TStreamable* /*item*/) const {
  return true;
}

void TCollection::ReadTail(TObjectReader& /*in*/) {}

void TCollection::WriteTail(TObjectWriter& /*out*/) const {}

void TCollection::Read(TObjectReader& in) {
  const int count = in.ReadI16();
  const int limit = in.ReadI16();
  const int delta = in.ReadI16();
  if (!in.Ok()) return;
  // Every item takes at least its two-byte type number, so a count the rest of the
  // stream cannot hold is damage, not a reason to allocate.
  if (count < 0 || limit < 0 || count > limit ||
      static_cast<std::uint64_t>(count) * 2 > in.Remaining()) {
    in.SetError(StreamStatus::kBadData);
    return;
  }
  std::vector<std::unique_ptr<TStreamable>> items;
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TStreamable> item = in.ReadObject();
    if (!in.Ok()) return;
    if (!AcceptsItem(item.get())) {
      in.SetError(StreamStatus::kBadData);
      return;
    }
    items.push_back(std::move(item));
  }
  ReadTail(in);
  if (!in.Ok()) return;
  m_items = std::move(items);
  ItemsReset();
  // Limit and Delta exactly as read, so the collection writes back the same bytes.
  m_limit = limit;
  m_delta = delta;
}

void TCollection::Write(TObjectWriter& out) const {
  out.WriteI16(static_cast<std::int16_t>(Count()));
  out.WriteI16(static_cast<std::int16_t>(m_limit));
  out.WriteI16(static_cast<std::int16_t>(m_delta));
  for (const auto& item : m_items) out.WriteObject(item.get());
  WriteTail(out);
}

// ---------------------------------------------------------------------------------------

TSortedCollection::TSortedCollection(int limit, int delta, bool duplicates)
    : TCollection(limit, delta), m_duplicates(duplicates ? 1 : 0) {}

bool TSortedCollection::Search(const TStreamable& probe, int& index) const {
  int lo = 0;
  int hi = Count();
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (Compare(*At(mid), probe) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  index = lo;
  return lo < Count() && Compare(*At(lo), probe) == 0;
}

int TSortedCollection::Insert(std::unique_ptr<TStreamable> item) {
  if (!AcceptsItem(item.get())) return -1;
  int index = 0;
  if (Search(*item, index)) {
    if (!Duplicates()) return -1;
    // Equal items keep the order in which they came.
    while (index < Count() && Compare(*At(index), *item) == 0) ++index;
  }
  return InsertAt(index, std::move(item)) ? index : -1;
}

bool TSortedCollection::AcceptsItem(const TStreamable* item) const {
  return item != nullptr;
}

void TSortedCollection::ReadTail(TObjectReader& in) {
  const std::uint8_t duplicates = in.ReadU8();
  if (in.Ok()) m_duplicates = duplicates;
}

void TSortedCollection::WriteTail(TObjectWriter& out) const {
  out.WriteU8(m_duplicates);
}

}  // namespace base
