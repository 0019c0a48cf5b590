// The ordered index with fences (the kept copies of each block's last key) against a
// plain sorted vector: random inserts, erases and key changes in random order, through
// enough elements that blocks split and merge many times. A fence left stale by any of
// them makes a search land in the wrong block, which the comparison with the reference
// shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <tuple>
#include <vector>

#include "engine/ordered_index_p.h"

namespace enginetest {
namespace {

using engine::OrderedIndex;

struct Key {
  double a = 0;
  double b = 0;
};

class FencedIndex {
public:
  FencedIndex() {
    m_index.UseFences(2, [this](std::uint32_t slot, double* keys, std::int64_t* rowid) {
      keys[0] = m_keys[slot].a;
      keys[1] = m_keys[slot].b;
      *rowid = slot;
    });
  }

  bool Less(std::uint32_t x, std::uint32_t y) const {
    return std::tie(m_keys[x].a, m_keys[x].b, x) < std::tie(m_keys[y].a, m_keys[y].b, y);
  }

  // The first place not before `slot`, searched the way the table searches: blocks by
  // their fences, then the rows of one block.
  OrderedIndex::Place PlaceOf(std::uint32_t slot) const {
    const Key& k = m_keys[slot];
    return m_index.Find(
        [&](std::size_t b) {
          const double* f = m_index.FenceKeys(b);
          return std::tie(f[0], f[1]) < std::tie(k.a, k.b) ||
                 (f[0] == k.a && f[1] == k.b && m_index.FenceRowId(b) < slot);
        },
        [&](std::uint32_t o) { return Less(o, slot); });
  }

  // The first position whose first key is not below `a` (a prefix search, as a closest-
  // record search on the first field of an index).
  std::size_t LowerBoundFirst(double a) const {
    const OrderedIndex::Place p =
        m_index.Find([&](std::size_t b) { return m_index.FenceKeys(b)[0] < a; },
                     [&](std::uint32_t o) { return m_keys[o].a < a; });
    return m_index.IsEnd(p) ? m_index.Size() : m_index.PositionOf(p);
  }

  void Insert(std::uint32_t slot) {
    m_index.InsertAt(PlaceOf(slot), slot);
    m_reference.insert(
        std::lower_bound(m_reference.begin(), m_reference.end(), slot,
                         [&](std::uint32_t x, std::uint32_t y) { return Less(x, y); }),
        slot);
  }

  void Erase(std::uint32_t slot) {
    const OrderedIndex::Place p = PlaceOf(slot);
    ASSERT_FALSE(m_index.IsEnd(p));
    ASSERT_EQ(m_index.At(p), slot);
    m_index.EraseAt(p);
    m_reference.erase(std::find(m_reference.begin(), m_reference.end(), slot));
  }

  void Check() const {
    ASSERT_EQ(m_index.Size(), m_reference.size());
    for (std::size_t i = 0; i < m_reference.size(); ++i) ASSERT_EQ(m_index.At(i), m_reference[i]);
    for (double a : {-1.0, 0.0, 3.0, 7.5, 19.0, 40.0}) {
      SCOPED_TRACE(a);
      const auto expected =
          std::lower_bound(m_reference.begin(), m_reference.end(), a,
                           [&](std::uint32_t s, double v) { return m_keys[s].a < v; });
      EXPECT_EQ(LowerBoundFirst(a), static_cast<std::size_t>(expected - m_reference.begin()));
    }
  }

  std::vector<Key> m_keys;
  std::vector<std::uint32_t> m_reference;
  OrderedIndex m_index;
};

TEST(OrderedIndexTest, FencesFollowRandomInsertsErasesAndKeyChanges) {
  FencedIndex ix;
  std::mt19937 random(1995);
  std::vector<std::uint32_t> live;
  std::vector<std::uint32_t> free;
  const auto randomKey = [&] {
    return Key{static_cast<double>(random() % 20), static_cast<double>(random() % 50)};
  };
  for (int step = 0; step < 40000; ++step) {
    const unsigned what = random() % 10;
    // Grow first, then shrink, so that blocks split and later merge.
    const bool growing = step < 24000;
    if (live.empty() || what < (growing ? 6u : 3u)) {
      std::uint32_t slot;
      if (!free.empty()) {
        slot = free.back();
        free.pop_back();
      } else {
        slot = static_cast<std::uint32_t>(ix.m_keys.size());
        ix.m_keys.emplace_back();
      }
      // Keys mostly grow, as bookings do, with every tenth anywhere.
      ix.m_keys[slot] = what == 0 ? randomKey() : Key{19.0, static_cast<double>(step)};
      ix.Insert(slot);
      live.push_back(slot);
    } else {
      const std::size_t at = random() % live.size();
      const std::uint32_t slot = live[at];
      ix.Erase(slot);
      if (what < 8) {
        // A changed key: out and in again, as an update of an index field does.
        ix.m_keys[slot] = randomKey();
        ix.Insert(slot);
      } else {
        live[at] = live.back();
        live.pop_back();
        free.push_back(slot);
      }
    }
    if (HasFatalFailure()) return;
    if (step % 4000 == 0) {
      SCOPED_TRACE(step);
      ix.Check();
    }
  }
  ix.Check();
  // Down to nothing and up again: the last block goes and the first comes back.
  for (std::uint32_t slot : live) ix.Erase(slot);
  ix.Check();
  ix.m_keys[0] = Key{1, 1};
  ix.Insert(0);
  ix.Check();
}

}  // namespace
}  // namespace enginetest
