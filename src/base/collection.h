#pragma once

// Collections of streamable objects, as they lie in the object stream:
//
//   type number, Count, Limit, Delta (three signed 16-bit numbers),
//   Count objects, each with its own type number (0 for a missing item),
//   and for a sorted collection one byte Duplicates.
//
// Limit is the capacity and Delta the growth step: when an item is added to a full
// collection, Limit grows by Delta. Both are kept exactly as read, so writing a loaded
// collection reproduces its bytes.
//
// TCollection is the generic collection (type 50) and the base of the typed ones. A
// typed collection (KONTO.DAT's account collection 3089, ...) derives from
// TTypedCollection<Item> and answers its own TypeNumber(); a sorted one (the agenda,
// 7078) from TTypedSortedCollection<Item> and gives CompareItems. Example:
//
//   class AccountCollection : public base::TTypedCollection<Account> {
//   public:
//     static constexpr std::uint16_t kTypeNumber = 3089;
//     AccountCollection() : TTypedCollection(10, 5) {}
//     std::uint16_t TypeNumber() const override { return kTypeNumber; }
//   };

#include <cstdint>
#include <memory>
#include <vector>

#include "base/streamable.h"

namespace base {

class TCollection : public TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 50;
  // Count is a signed 16-bit number in the stream, so no collection holds more.
  static constexpr int kMaxCount = 32767;

  // An empty collection with room for `limit` items that grows by `delta`.
  explicit TCollection(int limit = 10, int delta = 5);
  ~TCollection() override;
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  std::uint16_t TypeNumber() const override { return kTypeNumber; }

  int Count() const { return static_cast<int>(m_items.size()); }
  int Limit() const { return m_limit; }
  int Delta() const { return m_delta; }
  // Sets the capacity, never below Count nor above kMaxCount.
  void SetLimit(int limit);
  void SetDelta(int delta) { m_delta = delta; }

  // The item at `index`, nullptr outside 0..Count-1 (and for a missing item).
  TStreamable* At(int index) const;
  // Index of `item` (by address), -1 when it is not held.
  int IndexOf(const TStreamable* item) const;

  // Adds `item` at its place (the end; sorted collections: its order) and answers its
  // index. Answers -1 and drops the item when the collection cannot grow (full and
  // Delta <= 0, or kMaxCount reached) or does not accept it (wrong type; sorted: an
  // equal item exists and duplicates are not allowed).
  virtual int Insert(std::unique_ptr<TStreamable> item);
  // Inserts before `index` (0..Count). False (item dropped) on a bad index, when the
  // collection cannot grow or does not accept the item.
  bool AtInsert(int index, std::unique_ptr<TStreamable> item);
  // Replaces the item at `index`, destroying the old one. False on a bad index or an
  // item the collection does not accept.
  bool AtPut(int index, std::unique_ptr<TStreamable> item);
  // Takes the item at `index` out of the collection (nullptr on a bad index).
  std::unique_ptr<TStreamable> AtRemove(int index);
  // Destroys all items; Limit and Delta stay.
  void FreeAll();

  // Count, Limit, Delta, the items, then ReadTail. On any error the collection keeps
  // its previous content. Errors: Count < 0, Count > Limit, Count beyond kMaxCount or
  // more items than the rest of the stream can hold, an item the collection does not
  // accept: kBadData; an item's own errors as the item reports them.
  void Read(TObjectReader& in) override;
  void Write(TObjectWriter& out) const override;

protected:
  // Whether `item` (nullptr: a missing item) may be held. The generic collection takes
  // anything; typed collections take only their item type.
  virtual bool AcceptsItem(const TStreamable* item) const;
  // Fields behind the items (sorted collections: the Duplicates byte).
  virtual void ReadTail(TObjectReader& in);
  virtual void WriteTail(TObjectWriter& out) const;
  // Inserts at `index` without asking AcceptsItem; grows by Delta when full.
  bool InsertAt(int index, std::unique_ptr<TStreamable> item);
  // Told of every change of the items, for a collection that keeps an index of them:
  // ItemAdded after `item` came in (Insert, AtInsert, AtPut), ItemRemoving before it goes
  // (AtRemove, AtPut), ItemsReset after the whole content was replaced (FreeAll, Read).
  // Missing items (nullptr) are not told. The defaults do nothing.
  virtual void ItemAdded(const TStreamable& item);
  virtual void ItemRemoving(const TStreamable& item);
  virtual void ItemsReset();

private:
  bool MakeRoom();

  std::vector<std::unique_ptr<TStreamable>> m_items;
  int m_limit;
  int m_delta;
};

// A collection kept in the order of Compare. Insert puts a new item after all items
// that compare equal to it when Duplicates is on, and refuses it when Duplicates is off
// and an equal item exists. Items read from a stream stay in the stream's order.
class TSortedCollection : public TCollection {
public:
  TSortedCollection(int limit, int delta, bool duplicates = false);

  bool Duplicates() const { return m_duplicates != 0; }
  void SetDuplicates(bool duplicates) { m_duplicates = duplicates ? 1 : 0; }

  // Finds `probe`'s place: true when an equal item exists (`index` then names the first
  // one), false otherwise (`index` is where it would be inserted).
  bool Search(const TStreamable& probe, int& index) const;
  int Insert(std::unique_ptr<TStreamable> item) override;

protected:
  // Negative, 0 or positive as a sorts before, with or after b.
  virtual int Compare(const TStreamable& a, const TStreamable& b) const = 0;
  bool AcceptsItem(const TStreamable* item) const override;
  // The Duplicates byte. It is kept as read (any value other than 0 means true) so a
  // loaded collection writes back the same byte.
  void ReadTail(TObjectReader& in) override;
  void WriteTail(TObjectWriter& out) const override;

private:
  std::uint8_t m_duplicates;
};

// A collection whose items are all of type Item (never missing). Base is TCollection
// or TSortedCollection.
template <class Item, class Base = TCollection>
class TTypedCollection : public Base {
public:
  using Base::Base;

  // The item at `index`, nullptr outside 0..Count-1.
  Item* ItemAt(int index) const { return static_cast<Item*>(this->At(index)); }

protected:
  bool AcceptsItem(const TStreamable* item) const override {
    return item != nullptr && dynamic_cast<const Item*>(item) != nullptr && Base::AcceptsItem(item);
  }
};

template <class Item>
class TTypedSortedCollection : public TTypedCollection<Item, TSortedCollection> {
public:
  using TTypedCollection<Item, TSortedCollection>::TTypedCollection;

protected:
  virtual int CompareItems(const Item& a, const Item& b) const = 0;
  int Compare(const TStreamable& a, const TStreamable& b) const final {
    return CompareItems(static_cast<const Item&>(a), static_cast<const Item&>(b));
  }
};

}  // namespace base
