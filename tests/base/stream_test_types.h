#pragma once

// Small streamable types shared by the object-stream tests. They borrow the numbers of
// the agenda (7077, 7078) and the account file (3089, 3090) to pin the byte forms of a
// sorted and an unsorted typed collection; they live only in test registries.

#include <cstdint>
#include <string>
#include <vector>

#include "base/collection.h"
#include "base/date.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"

namespace streamtest {

// A dated item of 9 bytes: date, kind, reference.
struct TItem : base::TStreamable {
  static constexpr std::uint16_t kTypeNumber = 7077;
  TItem() = default;
  TItem(base::TDate d, std::uint8_t k, std::int32_t r) : date(d), kind(k), ref(r) {}

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  void Read(base::TObjectReader& in) override {
    date = in.ReadDate();
    kind = in.ReadU8();
    ref = in.ReadI32();
  }
  void Write(base::TObjectWriter& out) const override {
    out.WriteDate(date);
    out.WriteU8(kind);
    out.WriteI32(ref);
  }

  base::TDate date;
  std::uint8_t kind = 0;
  std::int32_t ref = 0;
};

// Sorted by date, kind, reference; no duplicates.
class TAgenda : public base::TTypedSortedCollection<TItem> {
public:
  static constexpr std::uint16_t kTypeNumber = 7078;
  TAgenda() : TTypedSortedCollection(20, 5, false) {}
  std::uint16_t TypeNumber() const override { return kTypeNumber; }

protected:
  int CompareItems(const TItem& a, const TItem& b) const override {
    if (a.date != b.date) return a.date < b.date ? -1 : 1;
    if (a.kind != b.kind) return a.kind < b.kind ? -1 : 1;
    if (a.ref != b.ref) return a.ref < b.ref ? -1 : 1;
    return 0;
  }
};

// A record with a number and a text of capacity 16, kept raw so that the bytes behind
// the text's length survive a round trip.
struct TNamed : base::TStreamable {
  static constexpr std::uint16_t kTypeNumber = 3090;
  static constexpr std::size_t kNameCapacity = 16;
  TNamed() : rawName(base::EncodeText("", kNameCapacity)) {}
  TNamed(std::int32_t n, std::string_view name)
      : number(n), rawName(base::EncodeText(name, kNameCapacity)) {}

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  void Read(base::TObjectReader& in) override {
    number = in.ReadI32();
    rawName = in.ReadRawText(kNameCapacity);
  }
  void Write(base::TObjectWriter& out) const override {
    out.WriteI32(number);
    out.WriteRawText(rawName, kNameCapacity);
  }
  std::string Name() const { return base::DecodeRawText(rawName); }

  std::int32_t number = 0;
  base::ByteBuffer rawName;
};

class TNamedList : public base::TTypedCollection<TNamed> {
public:
  static constexpr std::uint16_t kTypeNumber = 3089;
  TNamedList() : TTypedCollection(10, 5) {}
  std::uint16_t TypeNumber() const override { return kTypeNumber; }
};

// A registry holding the generic collection and the types above.
inline base::TStreamRegistry MakeRegistry() {
  base::TStreamRegistry registry;
  registry.Register<base::TCollection>();
  registry.Register<TItem>();
  registry.Register<TAgenda>();
  registry.Register<TNamed>();
  registry.Register<TNamedList>();
  return registry;
}

inline base::ByteBuffer Bytes(std::initializer_list<int> values) {
  base::ByteBuffer bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

inline base::ByteBuffer Serialize(const base::TStreamable* object) {
  base::TMemoryWriter out;
  out.WriteObject(object);
  return out.TakeBytes();
}

}  // namespace streamtest
