#include "base/collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "stream_test_types.h"

namespace base {
namespace {

using streamtest::Bytes;
using streamtest::Serialize;
using streamtest::TAgenda;
using streamtest::TItem;
using streamtest::TNamed;
using streamtest::TNamedList;

class CollectionStreamTest : public ::testing::Test {
protected:
  // Reads one object from `bytes` with the test registry; nullptr on error.
  std::unique_ptr<TStreamable> Read(const ByteBuffer& bytes, StreamStatus* status = nullptr) {
    TMemoryReader in(bytes);
    in.SetRegistry(&m_registry);
    std::unique_ptr<TStreamable> object = in.ReadObject();
    if (status != nullptr) *status = in.Status();
    if (in.Ok()) {
      EXPECT_NE(object, nullptr);
    }
    return object;
  }

  // `bytes` with byte `offset` changed (every bit inverted).
  static ByteBuffer CorruptByte(ByteBuffer bytes, std::size_t offset) {
    bytes.at(offset) ^= 0xFF;
    return bytes;
  }

  static std::unique_ptr<TAgenda> ThreeItemAgenda() {
    auto agenda = std::make_unique<TAgenda>();
    agenda->Insert(std::make_unique<TItem>(TDate{1, 1, 1996}, 0, EmptyLongValue()));
    agenda->Insert(std::make_unique<TItem>(TDate{15, 3, 1995}, 5, 2));
    agenda->Insert(std::make_unique<TItem>(TDate{15, 3, 1995}, 4, 2));
    return agenda;
  }
  static std::int32_t EmptyLongValue() { return static_cast<std::int32_t>(0x80000000u); }

  static std::unique_ptr<TNamedList> TwoNamedList() {
    auto list = std::make_unique<TNamedList>();
    list->Insert(std::make_unique<TNamed>(0, "Bargeld"));
    list->Insert(std::make_unique<TNamed>(1, "Girokonto"));
    return list;
  }

  TStreamRegistry m_registry = streamtest::MakeRegistry();
};

TEST_F(CollectionStreamTest, EmptyCollectionsHaveTheirGoldenBytes) {
  // Sorted: type, Count 0, Limit 20, Delta 5, Duplicates.
  const TAgenda agenda;
  EXPECT_EQ(Serialize(&agenda), Bytes({0xA6, 0x1B, 0, 0, 20, 0, 5, 0, 0}));
  // Unsorted: no Duplicates byte.
  const TNamedList list;
  EXPECT_EQ(Serialize(&list), Bytes({0x11, 0x0C, 0, 0, 10, 0, 5, 0}));
  const TCollection generic(3, 0);
  EXPECT_EQ(Serialize(&generic), Bytes({50, 0, 0, 0, 3, 0, 0, 0}));
}

TEST_F(CollectionStreamTest, ItemsFollowWithTheirOwnTypeNumbers) {
  const auto agenda = ThreeItemAgenda();
  EXPECT_EQ(Serialize(agenda.get()),
            Bytes({0xA6, 0x1B, 3,  0, 20,   0,    5, 0,              // head
                   0xA5, 0x1B, 15, 3, 0xCB, 0x07, 4, 2, 0, 0, 0,     // interest 15.3.1995
                   0xA5, 0x1B, 15, 3, 0xCB, 0x07, 5, 2, 0, 0, 0,     // fees 15.3.1995
                   0xA5, 0x1B, 1,  1, 0xCC, 0x07, 0, 0, 0, 0, 0x80,  // year start 1996
                   0}));                                             // Duplicates

  // A generic collection may hold anything, missing items too.
  TCollection generic(2, 2);
  generic.Insert(std::make_unique<TItem>(TDate{2, 1, 1995}, 1, 9));
  generic.Insert(nullptr);
  EXPECT_EQ(Serialize(&generic),
            Bytes({50, 0, 2, 0, 2, 0, 2, 0, 0xA5, 0x1B, 2, 1, 0xCB, 0x07, 1, 9, 0, 0, 0, 0, 0}));
}

TEST_F(CollectionStreamTest, RoundTripsReproduceEveryByte) {
  // Limit and Delta as another program left them, junk behind a text's length, a
  // Duplicates byte of 2: all of it comes back unchanged.
  const ByteBuffer named =
      Bytes({0x11, 0x0C, 2,    0,   37,  0,   0, 0,  // Count 2, Limit 37, Delta 0
             0x12, 0x0C, 0,    0,   0,   0,          // item 0
             2,    'A',  'b',  'x', 'y', 'z', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
             0x12, 0x0C, 1,    0,   0,   0,  // item 1
             0,    0xE4, 0xE4, 0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const ByteBuffer agenda = Bytes(
      {0xA6, 0x1B, 1, 0, 1, 0, 0xFF, 0xFF, 0xA5, 0x1B, 1, 1, 0xCC, 0x07, 0, 0, 0, 0, 0x80, 2});
  const ByteBuffer nested = Bytes({50,   0,    2, 0, 2,  0, 0, 0,     // generic
                                   0xA6, 0x1B, 0, 0, 20, 0, 5, 0, 1,  // empty agenda
                                   0x11, 0x0C, 0, 0, 10, 0, 5, 0});   // empty list
  for (const ByteBuffer& bytes : {named, agenda, nested}) {
    SCOPED_TRACE(bytes.size());
    StreamStatus status;
    std::unique_ptr<TStreamable> object = Read(bytes, &status);
    ASSERT_EQ(status, StreamStatus::kOk) << StreamStatusName(status);
    EXPECT_EQ(Serialize(object.get()), bytes);
  }
  auto list = Read(named);
  auto* typed = dynamic_cast<TNamedList*>(list.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Limit(), 37);
  EXPECT_EQ(typed->Delta(), 0);
  EXPECT_EQ(typed->ItemAt(0)->Name(), "Ab");
  EXPECT_EQ(typed->ItemAt(1)->number, 1);
  auto sorted = Read(agenda);
  EXPECT_TRUE(dynamic_cast<TAgenda&>(*sorted).Duplicates());
}

TEST_F(CollectionStreamTest, DamagedHeadsAreBadData) {
  struct Case {
    const char* name;
    ByteBuffer bytes;
    StreamStatus status;
  };
  const Case cases[] = {
      {"Count above Limit", Bytes({50, 0, 2, 0, 1, 0, 5, 0, 0, 0, 0, 0}), StreamStatus::kBadData},
      {"negative Count", Bytes({50, 0, 0xFF, 0xFF, 1, 0, 5, 0}), StreamStatus::kBadData},
      {"negative Limit", Bytes({50, 0, 0, 0, 0xFF, 0xFF, 5, 0}), StreamStatus::kBadData},
      // 30000 objects announced, six bytes left: refused before anything is allocated.
      {"implausible Count", Bytes({50, 0, 0x30, 0x75, 0x30, 0x75, 0, 0, 0, 0, 0, 0, 0, 0}),
       StreamStatus::kBadData},
      {"head cut off", Bytes({50, 0, 1, 0, 1}), StreamStatus::kEndOfData},
      {"wrong item type in a typed collection",
       Bytes({0x11, 0x0C, 1, 0, 1, 0, 0, 0, 0xA5, 0x1B, 1, 1, 0xCC, 0x07, 0, 0, 0, 0, 0}),
       StreamStatus::kBadData},
      {"missing item in a typed collection", Bytes({0x11, 0x0C, 1, 0, 1, 0, 0, 0, 0, 0}),
       StreamStatus::kBadData},
      {"missing Duplicates byte", Bytes({0xA6, 0x1B, 0, 0, 20, 0, 5, 0}), StreamStatus::kEndOfData},
      {"unknown item type", Bytes({50, 0, 1, 0, 1, 0, 0, 0, 0x39, 0x30}),
       StreamStatus::kUnknownType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StreamStatus status;
    EXPECT_EQ(Read(c.bytes, &status), nullptr);
    EXPECT_EQ(status, c.status) << StreamStatusName(status);
  }
}

TEST_F(CollectionStreamTest, TruncationAtEveryOffsetFailsCleanly) {
  const ByteBuffer agenda = Serialize(ThreeItemAgenda().get());
  const ByteBuffer named = Serialize(TwoNamedList().get());
  for (const ByteBuffer& whole : {agenda, named}) {
    for (std::size_t length = 0; length < whole.size(); ++length) {
      SCOPED_TRACE(length);
      const ByteBuffer cut(whole.begin(), whole.begin() + static_cast<long>(length));
      StreamStatus status;
      EXPECT_EQ(Read(cut, &status), nullptr);
      // A cut inside a Count can make it implausible for the rest; otherwise the data
      // simply end.
      EXPECT_TRUE(status == StreamStatus::kEndOfData || status == StreamStatus::kBadData)
          << StreamStatusName(status);
    }
  }
}

TEST_F(CollectionStreamTest, CorruptBytesGiveAnErrorOrAnObjectNeverACrash) {
  const ByteBuffer named = Serialize(TwoNamedList().get());
  // The type number, Count and a text's length byte are checked; the errors are known.
  StreamStatus status;
  EXPECT_EQ(Read(CorruptByte(named, 0), &status), nullptr);
  EXPECT_EQ(status, StreamStatus::kUnknownType);
  EXPECT_EQ(Read(CorruptByte(named, 2), &status), nullptr);  // Count 253 > Limit 10
  EXPECT_EQ(status, StreamStatus::kBadData);
  EXPECT_EQ(Read(CorruptByte(named, 14), &status), nullptr);  // name length 248 > 16
  EXPECT_EQ(status, StreamStatus::kBadData);
  // Every other offset: whatever comes out, the reader stays within the bytes.
  for (std::size_t offset = 0; offset < named.size(); ++offset) {
    SCOPED_TRACE(offset);
    std::unique_ptr<TStreamable> object = Read(CorruptByte(named, offset), &status);
    if (status == StreamStatus::kOk) {
      EXPECT_EQ(Serialize(object.get()), CorruptByte(named, offset)) << "read what was there";
    }
  }
}

TEST_F(CollectionStreamTest, RandomBytesBehindAKnownHeadNeverCrash) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(seed >> 16);
  };
  for (int round = 0; round < 3000; ++round) {
    ByteBuffer bytes;
    const std::uint16_t type = round % 3 == 0 ? 50 : (round % 3 == 1 ? 3089 : 7078);
    bytes.push_back(static_cast<std::uint8_t>(type));
    bytes.push_back(static_cast<std::uint8_t>(type >> 8));
    const std::size_t length = next() % 64;
    for (std::size_t i = 0; i < length; ++i) bytes.push_back(next());
    StreamStatus status;
    std::unique_ptr<TStreamable> object = Read(bytes, &status);
    if (status == StreamStatus::kOk) {
      const ByteBuffer again = Serialize(object.get());
      EXPECT_TRUE(std::equal(again.begin(), again.end(), bytes.begin())) << round;
    }
  }
}

TEST_F(CollectionStreamTest, DeepNestingIsRefusedBeforeTheStackRunsOut) {
  // Each level: a generic collection holding one item, the next level.
  auto nested = [](int depth) {
    ByteBuffer bytes;
    for (int i = 0; i < depth; ++i) {
      for (int b : {50, 0, 1, 0, 1, 0, 0, 0}) bytes.push_back(static_cast<std::uint8_t>(b));
    }
    bytes.push_back(0);  // the innermost item: a missing object
    bytes.push_back(0);
    return bytes;
  };
  StreamStatus status;
  EXPECT_NE(Read(nested(kMaxObjectDepth), &status), nullptr);
  EXPECT_EQ(status, StreamStatus::kOk);
  EXPECT_EQ(Read(nested(kMaxObjectDepth + 1), &status), nullptr);
  EXPECT_EQ(status, StreamStatus::kBadData);
  EXPECT_EQ(Read(nested(200000), &status), nullptr);
  EXPECT_EQ(status, StreamStatus::kBadData);
}

TEST_F(CollectionStreamTest, AFailedReadKeepsTheOldContent) {
  TNamedList list;
  list.Insert(std::make_unique<TNamed>(7, "alt"));
  const ByteBuffer bytes = Serialize(TwoNamedList().get());
  const ByteBuffer cut(bytes.begin(), bytes.end() - 3);
  TMemoryReader in(cut);
  in.SetRegistry(&m_registry);
  EXPECT_FALSE(in.ReadObjectInto(list));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.ItemAt(0)->number, 7);
  EXPECT_EQ(list.Limit(), 10);
}

// ---------------------------------------------------------------------------------------
// In memory

TEST(CollectionTest, GrowsByDeltaAndRefusesWhenItCannot) {
  TCollection grows(2, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(grows.Insert(std::make_unique<TItem>()), i);
  EXPECT_EQ(grows.Count(), 3);
  EXPECT_EQ(grows.Limit(), 5);
  EXPECT_EQ(grows.Delta(), 3);

  TCollection fixed(1, 0);
  EXPECT_EQ(fixed.Insert(std::make_unique<TItem>()), 0);
  EXPECT_EQ(fixed.Insert(std::make_unique<TItem>()), -1);
  EXPECT_FALSE(fixed.AtInsert(0, std::make_unique<TItem>()));
  EXPECT_EQ(fixed.Count(), 1);

  TCollection full(TCollection::kMaxCount - 1, 100);
  for (int i = 0; i < TCollection::kMaxCount; ++i) ASSERT_GE(full.Insert(nullptr), 0) << i;
  EXPECT_EQ(full.Limit(), TCollection::kMaxCount);
  EXPECT_EQ(full.Insert(nullptr), -1) << "Count is a signed 16-bit number in the stream";
}

TEST(CollectionTest, IndexOperations) {
  TCollection c(4, 4);
  auto* a = new TItem(TDate{1, 1, 1995}, 0, 1);
  c.Insert(std::unique_ptr<TStreamable>(a));
  c.Insert(std::make_unique<TItem>(TDate{1, 1, 1995}, 0, 3));
  EXPECT_TRUE(c.AtInsert(1, std::make_unique<TItem>(TDate{1, 1, 1995}, 0, 2)));
  EXPECT_FALSE(c.AtInsert(4, std::make_unique<TItem>()));
  EXPECT_EQ(c.IndexOf(a), 0);
  EXPECT_EQ(static_cast<TItem*>(c.At(1))->ref, 2);
  EXPECT_EQ(c.At(3), nullptr);
  EXPECT_EQ(c.At(-1), nullptr);
  EXPECT_TRUE(c.AtPut(2, std::make_unique<TItem>(TDate{1, 1, 1995}, 5, 9)));
  EXPECT_FALSE(c.AtPut(3, std::make_unique<TItem>()));
  EXPECT_EQ(static_cast<TItem*>(c.At(2))->kind, 5);
  std::unique_ptr<TStreamable> removed = c.AtRemove(0);
  EXPECT_EQ(removed.get(), a);
  EXPECT_EQ(c.Count(), 2);
  EXPECT_EQ(c.AtRemove(2), nullptr);
  c.FreeAll();
  EXPECT_EQ(c.Count(), 0);
  EXPECT_EQ(c.Limit(), 4);
  c.SetLimit(-3);
  EXPECT_EQ(c.Limit(), 0);
}

TEST(CollectionTest, TypedCollectionsTakeOnlyTheirItems) {
  TNamedList list;
  EXPECT_EQ(list.Insert(std::make_unique<TItem>()), -1);
  EXPECT_EQ(list.Insert(nullptr), -1);
  EXPECT_EQ(list.Insert(std::make_unique<TNamed>(4, "x")), 0);
  EXPECT_FALSE(list.AtPut(0, std::make_unique<TItem>()));
  EXPECT_EQ(list.ItemAt(0)->number, 4);
  EXPECT_EQ(list.ItemAt(1), nullptr);
}

TEST(CollectionTest, SortedCollectionsKeepTheirOrder) {
  TAgenda agenda;
  const TDate d{15, 3, 1995};
  EXPECT_EQ(agenda.Insert(std::make_unique<TItem>(d, 5, 1)), 0);
  EXPECT_EQ(agenda.Insert(std::make_unique<TItem>(d, 4, 1)), 0);
  EXPECT_EQ(agenda.Insert(std::make_unique<TItem>(TDate{1, 1, 1995}, 1, 7)), 0);
  EXPECT_EQ(agenda.Insert(std::make_unique<TItem>(d, 4, -3)), 1);
  EXPECT_EQ(agenda.Insert(std::make_unique<TItem>(d, 4, 1)), -1) << "equal item, no duplicates";
  ASSERT_EQ(agenda.Count(), 4);
  const int expectedRefs[] = {7, -3, 1, 1};
  const int expectedKinds[] = {1, 4, 4, 5};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(agenda.ItemAt(i)->ref, expectedRefs[i]) << i;
    EXPECT_EQ(agenda.ItemAt(i)->kind, expectedKinds[i]) << i;
  }
  int index = -1;
  EXPECT_TRUE(agenda.Search(TItem(d, 4, 1), index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(agenda.Search(TItem(d, 4, 0), index));
  EXPECT_EQ(index, 2);

  // With duplicates, an equal item goes behind the ones already there.
  agenda.SetDuplicates(true);
  auto* second = new TItem(d, 4, 1);
  EXPECT_EQ(agenda.Insert(std::unique_ptr<TStreamable>(second)), 3);
  EXPECT_EQ(agenda.At(3), second);
  EXPECT_EQ(agenda.Insert(nullptr), -1);
}

// ---------------------------------------------------------------------------------------

TEST(StreamRegistryTest, RegistrationRules) {
  TStreamRegistry registry;
  auto factory = [] { return std::unique_ptr<TStreamable>(new TItem()); };
  EXPECT_FALSE(registry.Register(kMissingObject, factory));
  EXPECT_FALSE(registry.Register(10, StreamFactory()));
  EXPECT_TRUE(registry.Register(10, factory));
  EXPECT_FALSE(registry.Register(10, factory)) << "a number is taken once";
  EXPECT_NE(registry.Create(10), nullptr);
  EXPECT_EQ(registry.Create(11), nullptr);
  registry.Unregister(10);
  EXPECT_FALSE(registry.Contains(10));
}

TEST(StreamRegistryTest, ScopedRegistrationRestoresTheProgramRegistry) {
  EXPECT_TRUE(StreamRegistry().Contains(TCollection::kTypeNumber));
  ASSERT_FALSE(StreamRegistry().Contains(TAgenda::kTypeNumber));
  {
    TScopedTypeRegistration agenda(TAgenda::kTypeNumber,
                                   [] { return std::unique_ptr<TStreamable>(new TAgenda()); });
    EXPECT_TRUE(StreamRegistry().Contains(TAgenda::kTypeNumber));
    TScopedTypeRegistration collection(TCollection::kTypeNumber,
                                       [] { return std::unique_ptr<TStreamable>(new TAgenda()); });
    EXPECT_NE(dynamic_cast<TAgenda*>(StreamRegistry().Create(50).get()), nullptr);
  }
  EXPECT_FALSE(StreamRegistry().Contains(TAgenda::kTypeNumber));
  std::unique_ptr<TStreamable> generic = StreamRegistry().Create(TCollection::kTypeNumber);
  EXPECT_EQ(dynamic_cast<TAgenda*>(generic.get()), nullptr);
  EXPECT_NE(dynamic_cast<TCollection*>(generic.get()), nullptr);
}

}  // namespace
}  // namespace base
