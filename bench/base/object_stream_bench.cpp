/*
 * Measures how fast a collection of 24,000 small records is read from memory, read from a file and
 * written to memory. MakeCollection builds the records, and StreamBytes turns one such collection
 * into bytes a single time. Both read benchmarks decode those same bytes with the types from
 * Registry, so their times differ by the source alone. The write benchmark builds its collection
 * before its clock starts.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/collection.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"

namespace {

// A small record as the data files hold them: a date, a kind, a reference, an amount
// and a text of capacity 24 (44 bytes with its type number).
struct TBenchItem : base::TStreamable {
  // Registry() leads from this number back to the class while reading, so it must not collide with
  // the number of another registered type.
  static constexpr std::uint16_t kTypeNumber = 7077;
  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  // Order and text capacity must mirror Write: the stream carries no field names, so a difference
  // would shift the fields that follow.
  void Read(base::TObjectReader& in) override {
    date = in.ReadDate();
    kind = in.ReadU8();
    ref = in.ReadI32();
    amount = in.ReadDouble();
    text = in.ReadText(24);
  }
  void Write(base::TObjectWriter& out) const override {
    out.WriteDate(date);
    out.WriteU8(kind);
    out.WriteI32(ref);
    out.WriteDouble(amount);
    out.WriteText(text, 24);
  }
  base::TDate date;
  std::uint8_t kind = 0;
  std::int32_t ref = 0;
  double amount = 0;
  std::string text;
};

constexpr int kItems = 24000;  // 24000 * 44 bytes + head: just over 1 MB

// Both types are needed, since the items inside the collection are created by their type number
// just as the collection is.
const base::TStreamRegistry& Registry() {
  static const base::TStreamRegistry registry = [] {
    base::TStreamRegistry r;
    r.Register<base::TCollection>();
    r.Register<TBenchItem>();
    return r;
  }();
  return registry;
}

std::unique_ptr<base::TCollection> MakeCollection() {
  auto collection = std::make_unique<base::TCollection>(kItems, 100);
  for (int i = 0; i < kItems; ++i) {
    auto item = std::make_unique<TBenchItem>();
    // Days stop at 28 so that they exist in every month. Item 59 gets day 1 + 3, month 1 + 11 and
    // year 1990 + 29: 4.12.2019.
    item->date =
        base::TDate{static_cast<std::uint8_t>(1 + i % 28), static_cast<std::uint8_t>(1 + i % 12),
                    static_cast<std::uint16_t>(1990 + i % 30)};
    item->kind = static_cast<std::uint8_t>(i % 6);
    item->ref = i;
    item->amount = i * 1.25;
    item->text = "Überweisung Nr. " + std::to_string(i);
    collection->Insert(std::move(item));
  }
  return collection;
}

// Built at the first call, which the read benchmarks make before their loops, so encoding is not
// timed.
const base::ByteBuffer& StreamBytes() {
  static const base::ByteBuffer bytes = [] {
    base::TMemoryWriter out;
    out.WriteObject(MakeCollection().get());
    return out.TakeBytes();
  }();
  return bytes;
}

void BM_ReadCollectionFromBuffer(benchmark::State& state) {
  const base::ByteBuffer& bytes = StreamBytes();
  for (auto _ : state) {
    // Reading uses up the stream, so each pass needs a new reader. The decoded object dies at the
    // end of the pass, which puts its destruction into the measured time too.
    base::TMemoryReader in(bytes);
    in.SetRegistry(&Registry());
    std::unique_ptr<base::TStreamable> object = in.ReadObject();
    if (!in.Ok()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(object.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadCollectionFromBuffer)->Unit(benchmark::kMillisecond);

void BM_ReadCollectionFromFile(benchmark::State& state) {
  const base::ByteBuffer& bytes = StreamBytes();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "kassiopa-object-stream-bench.dat";
  {
    // Closing the file before the loop flushes it, so the readers find the full stream.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const auto bufferSize = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    base::TFileReader in(path, bufferSize);
    in.SetRegistry(&Registry());
    std::unique_ptr<base::TStreamable> object = in.ReadObject();
    if (!in.Ok()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(object.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  std::filesystem::remove(path);
}
// The buffer sizes of TObjFile (1024) and of the agenda file (512).
BENCHMARK(BM_ReadCollectionFromFile)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

// The writer is new in each pass, so the growth of its buffer from empty is part of the result.
void BM_WriteCollectionToBuffer(benchmark::State& state) {
  const std::unique_ptr<base::TCollection> collection = MakeCollection();
  std::size_t size = 0;
  for (auto _ : state) {
    base::TMemoryWriter out;
    out.WriteObject(collection.get());
    size = out.Bytes().size();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_WriteCollectionToBuffer)->Unit(benchmark::kMillisecond);

}  // namespace
