#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// A sequence of row slots in index order that answers "the n-th element" and "where
// would this key go" in logarithmic time and inserts or erases in time proportional to
// one block. The slots lie in blocks of at most kMaxBlock elements; a block that grows
// past that splits in two. Start positions of the blocks are recomputed lazily from the
// first block that changed, and only as far as a position query needs, so a run of
// changes without position queries between them costs nothing extra. Against a single
// sorted vector this keeps an insert into a million-row index at a memmove of a few
// kilobytes instead of megabytes.
//
// Fences: for an index whose order is all numbers, the sort key of each block's last
// element (its numbers and its row id) can be kept beside the blocks. The search over
// the blocks then compares against these copies instead of reading rows that lie
// scattered in memory, which is about half the cache misses of a search in a large
// index. The owner supplies the key of a slot (UseFences) and must not change the key
// of a row while it is in the index: a row whose key changes is erased and inserted
// again.
class OrderedIndex {
public:
  static constexpr std::size_t kMaxBlock = 1024;
  // Wider orders keep no fences (the search then reads rows, as without them).
  static constexpr std::size_t kMaxFenceWidth = 16;

  // Where an element lies. The place behind the last element is End().
  struct Place {
    std::size_t block = 0;
    std::size_t offset = 0;
  };

  // Writes the `width` numbers and the row id that order the row in `slot`.
  using KeyOf = std::function<void(std::uint32_t slot, double* keys, std::int64_t* rowid)>;

  std::size_t Size() const { return m_size; }
  bool Empty() const { return m_size == 0; }

  // Keeps fences from now on (call before Assign; 0 < width <= kMaxFenceWidth).
  void UseFences(std::size_t width, KeyOf keyOf) {
    m_fenceWidth = width;
    m_keyOf = std::move(keyOf);
    RebuildFences();
  }
  bool HasFences() const { return m_fenceWidth > 0; }
  std::size_t FenceWidth() const { return m_fenceWidth; }
  std::size_t BlockCount() const { return m_blocks.size(); }
  // The key of block b's last element (HasFences() only).
  const double* FenceKeys(std::size_t b) const { return &m_fenceKeys[b * m_fenceWidth]; }
  std::int64_t FenceRowId(std::size_t b) const { return m_fenceRowIds[b]; }
  std::uint32_t BlockLast(std::size_t b) const { return m_blocks[b].back(); }

  // Replaces the contents with `sorted` (already in index order).
  void Assign(const std::vector<std::uint32_t>& sorted) {
    m_blocks.clear();
    m_starts.clear();
    m_size = sorted.size();
    const std::size_t fill = kMaxBlock * 3 / 4;
    for (std::size_t i = 0; i < sorted.size(); i += fill) {
      Block b;
      b.reserve(kMaxBlock + 1);
      const std::size_t end = std::min(sorted.size(), i + fill);
      b.assign(sorted.begin() + static_cast<std::ptrdiff_t>(i),
               sorted.begin() + static_cast<std::ptrdiff_t>(end));
      m_blocks.push_back(std::move(b));
    }
    m_validStarts = 0;
    RebuildFences();
  }

  // Every slot in order.
  void CopyTo(std::vector<std::uint32_t>& out) const {
    out.clear();
    out.reserve(m_size);
    for (const Block& b : m_blocks) out.insert(out.end(), b.begin(), b.end());
  }

  void Clear() {
    m_blocks.clear();
    m_starts.clear();
    m_fenceKeys.clear();
    m_fenceRowIds.clear();
    m_size = 0;
    m_validStarts = 0;
  }

  // The slot at 0-based position `pos` (< Size()).
  std::uint32_t At(std::size_t pos) const {
    const std::size_t b = BlockOf(pos);
    return m_blocks[b][pos - m_starts[b]];
  }
  std::uint32_t At(Place p) const { return m_blocks[p.block][p.offset]; }

  Place End() const {
    if (m_blocks.empty()) return {};
    return {m_blocks.size() - 1, m_blocks.back().size()};
  }
  bool IsEnd(Place p) const {
    return m_blocks.empty() ||
           (p.block + 1 == m_blocks.size() && p.offset == m_blocks.back().size());
  }
  // The place of position `pos` (<= Size()).
  Place PlaceOf(std::size_t pos) const {
    if (pos >= m_size) return End();
    const std::size_t b = BlockOf(pos);
    return {b, pos - m_starts[b]};
  }
  // The 0-based position of a place.
  std::size_t PositionOf(Place p) const {
    if (m_blocks.empty()) return 0;
    EnsureStarts(p.block);
    return m_starts[p.block] + p.offset;
  }

  // The first place whose slot is not before the key: `blockBefore(b)` answers whether
  // the last element of block b sorts before the key, `before(slot)` whether a slot's
  // row does. End() when every row does.
  template <class BlockBefore, class Before>
  Place Find(BlockBefore blockBefore, Before before) const {
    std::size_t lo = 0;
    std::size_t hi = m_blocks.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (blockBefore(mid)) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (lo == m_blocks.size()) return End();
    const Block& block = m_blocks[lo];
    const auto it = std::partition_point(block.begin(), block.end(),
                                         [&](std::uint32_t s) { return before(s); });
    return {lo, static_cast<std::size_t>(it - block.begin())};
  }

  // The first position whose slot is not before the key (reads rows for the blocks too).
  template <class Before>
  std::size_t LowerBound(Before before) const {
    if (m_size == 0) return 0;
    const Place p = Find([&](std::size_t b) { return before(m_blocks[b].back()); }, before);
    return IsEnd(p) ? m_size : PositionOf(p);
  }

  void InsertAt(std::size_t pos, std::uint32_t slot) { InsertAt(PlaceOf(pos), slot); }

  void InsertAt(Place p, std::uint32_t slot) {
    if (m_blocks.empty()) {
      Block b;
      b.reserve(kMaxBlock + 1);
      b.push_back(slot);
      m_blocks.push_back(std::move(b));
      m_size = 1;
      m_validStarts = 0;
      RebuildFences();
      return;
    }
    const std::size_t b = p.block;
    Block& block = m_blocks[b];
    const bool atEnd = p.offset == block.size();
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(p.offset), slot);
    ++m_size;
    if (block.size() > kMaxBlock) {
      Block upper;
      upper.reserve(kMaxBlock + 1);
      const auto half = block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2);
      upper.assign(half, block.end());
      block.erase(half, block.end());
      m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
      if (HasFences()) {
        InsertFence(b + 1);
        SetFence(b);
        SetFence(b + 1);
      }
    } else if (atEnd && HasFences()) {
      SetFence(b);
    }
    Invalidate(b);
  }

  void EraseAt(std::size_t pos) { EraseAt(PlaceOf(pos)); }

  void EraseAt(Place p) {
    const std::size_t b = p.block;
    Block& block = m_blocks[b];
    const bool wasLast = p.offset + 1 == block.size();
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(p.offset));
    --m_size;
    if (block.empty()) {
      m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b));
      if (HasFences()) EraseFence(b);
    } else if (block.size() < kMaxBlock / 8 && b + 1 < m_blocks.size() &&
               block.size() + m_blocks[b + 1].size() <= kMaxBlock) {
      // Keep blocks from thinning out after many deletes.
      block.insert(block.end(), m_blocks[b + 1].begin(), m_blocks[b + 1].end());
      m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1);
      if (HasFences()) {
        EraseFence(b + 1);
        SetFence(b);
      }
    } else if (wasLast && HasFences()) {
      SetFence(b);
    }
    Invalidate(b);
  }

  // Bytes held, for memory accounting in benchmarks.
  std::size_t CapacityBytes() const {
    std::size_t bytes =
        m_blocks.capacity() * sizeof(Block) + m_starts.capacity() * sizeof(std::size_t) +
        m_fenceKeys.capacity() * sizeof(double) + m_fenceRowIds.capacity() * sizeof(std::int64_t);
    for (const Block& b : m_blocks) bytes += b.capacity() * sizeof(std::uint32_t);
    return bytes;
  }

private:
  using Block = std::vector<std::uint32_t>;

  void Invalidate(std::size_t block) { m_validStarts = std::min(m_validStarts, block); }

  void SyncStarts() const {
    if (m_starts.size() != m_blocks.size()) {
      m_starts.resize(m_blocks.size());
      m_validStarts = std::min(m_validStarts, m_blocks.size());
    }
  }

  // Makes m_starts valid up to and including `block`.
  void EnsureStarts(std::size_t block) const {
    SyncStarts();
    if (block < m_validStarts) return;
    std::size_t start =
        m_validStarts == 0 ? 0 : m_starts[m_validStarts - 1] + m_blocks[m_validStarts - 1].size();
    for (std::size_t i = m_validStarts; i <= block; ++i) {
      m_starts[i] = start;
      start += m_blocks[i].size();
    }
    m_validStarts = block + 1;
  }

  // The block that holds position `pos` (< Size()). Blocks are never empty, so the
  // starts are strictly increasing.
  std::size_t BlockOf(std::size_t pos) const {
    SyncStarts();
    std::size_t end =
        m_validStarts == 0 ? 0 : m_starts[m_validStarts - 1] + m_blocks[m_validStarts - 1].size();
    if (pos >= end) {
      std::size_t i = m_validStarts;
      for (;;) {
        m_starts[i] = end;
        end += m_blocks[i].size();
        ++i;
        if (pos < end) break;
      }
      m_validStarts = i;
      return i - 1;
    }
    const auto valid = m_starts.begin() + static_cast<std::ptrdiff_t>(m_validStarts);
    const auto it = std::upper_bound(m_starts.begin(), valid, pos);
    return static_cast<std::size_t>(it - m_starts.begin()) - 1;
  }

  void SetFence(std::size_t b) {
    m_keyOf(m_blocks[b].back(), &m_fenceKeys[b * m_fenceWidth], &m_fenceRowIds[b]);
  }
  void InsertFence(std::size_t b) {
    m_fenceKeys.insert(m_fenceKeys.begin() + static_cast<std::ptrdiff_t>(b * m_fenceWidth),
                       m_fenceWidth, 0.0);
    m_fenceRowIds.insert(m_fenceRowIds.begin() + static_cast<std::ptrdiff_t>(b), 0);
  }
  void EraseFence(std::size_t b) {
    const auto first = m_fenceKeys.begin() + static_cast<std::ptrdiff_t>(b * m_fenceWidth);
    m_fenceKeys.erase(first, first + static_cast<std::ptrdiff_t>(m_fenceWidth));
    m_fenceRowIds.erase(m_fenceRowIds.begin() + static_cast<std::ptrdiff_t>(b));
  }
  void RebuildFences() {
    if (!HasFences()) return;
    m_fenceKeys.assign(m_blocks.size() * m_fenceWidth, 0.0);
    m_fenceRowIds.assign(m_blocks.size(), 0);
    for (std::size_t b = 0; b < m_blocks.size(); ++b) SetFence(b);
  }

  std::vector<Block> m_blocks;
  mutable std::vector<std::size_t> m_starts;
  mutable std::size_t m_validStarts = 0;  // m_starts[0 .. m_validStarts) are right
  std::size_t m_size = 0;
  std::size_t m_fenceWidth = 0;  // 0: no fences
  KeyOf m_keyOf;
  std::vector<double> m_fenceKeys;          // m_fenceWidth numbers per block
  std::vector<std::int64_t> m_fenceRowIds;  // one per block
};

}  // namespace engine
