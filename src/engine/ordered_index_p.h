#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A sequence of row slots in index order that answers "the n-th element" and "where
// would this key go" in logarithmic time and inserts or erases in time proportional to
// one block. The slots lie in blocks of at most kMaxBlock elements; a block that grows
// past that splits in two. Start positions of the blocks are recomputed lazily from the
// first block that changed, so a run of changes without position queries between them
// costs nothing extra. Against a single sorted vector this keeps an insert into a
// million-row index at a memmove of a few kilobytes instead of megabytes.
class OrderedIndex {
public:
  static constexpr std::size_t kMaxBlock = 1024;

  std::size_t Size() const { return m_size; }
  bool Empty() const { return m_size == 0; }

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
  }

  void Clear() {
    m_blocks.clear();
    m_starts.clear();
    m_size = 0;
    m_validStarts = 0;
  }

  // The slot at 0-based position `pos` (< Size()).
  std::uint32_t At(std::size_t pos) const {
    const std::size_t b = BlockOf(pos);
    return m_blocks[b][pos - m_starts[b]];
  }

  // The first position whose slot is not before the key: `before(slot)` answers whether
  // the slot's row sorts before the key. Size() when every row does.
  template <class Before>
  std::size_t LowerBound(Before before) const {
    if (m_size == 0) return 0;
    // First block whose last element is not before the key.
    std::size_t lo = 0;
    std::size_t hi = m_blocks.size();
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (before(m_blocks[mid].back())) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    if (lo == m_blocks.size()) return m_size;
    const Block& block = m_blocks[lo];
    const auto it = std::partition_point(block.begin(), block.end(),
                                         [&](std::uint32_t s) { return before(s); });
    EnsureStarts(lo);
    return m_starts[lo] + static_cast<std::size_t>(it - block.begin());
  }

  void InsertAt(std::size_t pos, std::uint32_t slot) {
    if (m_blocks.empty()) {
      Block b;
      b.reserve(kMaxBlock + 1);
      b.push_back(slot);
      m_blocks.push_back(std::move(b));
      m_size = 1;
      m_validStarts = 0;
      return;
    }
    std::size_t b;
    std::size_t offset;
    if (pos >= m_size) {
      b = m_blocks.size() - 1;
      offset = m_blocks[b].size();
    } else {
      b = BlockOf(pos);
      offset = pos - m_starts[b];
    }
    Block& block = m_blocks[b];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(offset), slot);
    ++m_size;
    if (block.size() > kMaxBlock) {
      Block upper;
      upper.reserve(kMaxBlock + 1);
      const auto half = block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2);
      upper.assign(half, block.end());
      block.erase(half, block.end());
      m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(upper));
    }
    Invalidate(b);
  }

  void EraseAt(std::size_t pos) {
    const std::size_t b = BlockOf(pos);
    Block& block = m_blocks[b];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(pos - m_starts[b]));
    --m_size;
    if (block.empty()) {
      m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b));
    } else if (block.size() < kMaxBlock / 8 && b + 1 < m_blocks.size() &&
               block.size() + m_blocks[b + 1].size() <= kMaxBlock) {
      // Keep blocks from thinning out after many deletes.
      block.insert(block.end(), m_blocks[b + 1].begin(), m_blocks[b + 1].end());
      m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1);
    }
    Invalidate(b);
  }

  // Bytes held, for memory accounting in benchmarks.
  std::size_t CapacityBytes() const {
    std::size_t bytes =
        m_blocks.capacity() * sizeof(Block) + m_starts.capacity() * sizeof(std::size_t);
    for (const Block& b : m_blocks) bytes += b.capacity() * sizeof(std::uint32_t);
    return bytes;
  }

private:
  using Block = std::vector<std::uint32_t>;

  void Invalidate(std::size_t block) { m_validStarts = std::min(m_validStarts, block); }

  // Makes m_starts valid up to and including `block`.
  void EnsureStarts(std::size_t block) const {
    if (m_starts.size() != m_blocks.size()) {
      m_starts.resize(m_blocks.size());
      m_validStarts = std::min(m_validStarts, m_blocks.size());
    }
    if (block < m_validStarts) return;
    std::size_t start =
        m_validStarts == 0 ? 0 : m_starts[m_validStarts - 1] + m_blocks[m_validStarts - 1].size();
    for (std::size_t i = m_validStarts; i < m_blocks.size(); ++i) {
      m_starts[i] = start;
      start += m_blocks[i].size();
    }
    m_validStarts = m_blocks.size();
  }

  std::size_t BlockOf(std::size_t pos) const {
    EnsureStarts(m_blocks.size() - 1);
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), pos);
    return static_cast<std::size_t>(it - m_starts.begin()) - 1;
  }

  std::vector<Block> m_blocks;
  mutable std::vector<std::size_t> m_starts;
  mutable std::size_t m_validStarts = 0;  // m_starts[0 .. m_validStarts) are right
  std::size_t m_size = 0;
};

}  // namespace engine
