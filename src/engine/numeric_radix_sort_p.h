#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

// A stable sort of row slots by a few sort values (numbers, dates, shorts as doubles,
// blanks as -infinity), in time linear in the rows: a least-significant-digit radix sort
// on one packed unsigned key per row. Each value is first coded in as few bits as the
// rows need: whole numbers by their distance from the smallest one, other numbers by the
// bits of their order-preserving form that are not the same in every row. So an index
// over an account number, a day, a flag and a father booking packs into one 64-bit word
// and sorts in a few passes of 11 bits, where a comparison sort of a million
// rows costs twenty comparisons a row with a cache miss each. Reading the values, which
// lie in rows all over memory, is the larger part; a large table reads them on up to
// four threads, each its own range of slots, joined before Sort returns; so are the
// counting and moving of each radix pass.
//
// `valueOf(slot, field)` answers value `field` (0 ... fieldCount-1, the first the most
// significant) of a slot; values comparing equal as doubles (-0.0 and 0.0, a blank and
// -infinity) get the same code, so the order is exactly that of comparing the doubles.
// Answers false and leaves `slots` as it was when a value is a NaN (it has no place in
// that order).
class NumericRadixSort {
public:
  template <class ValueOf>
  static bool Sort(std::vector<std::uint32_t>& slots, std::size_t fieldCount, ValueOf valueOf) {
    const std::size_t n = slots.size();
    const std::size_t chunks = ChunkCount(n);
    std::vector<std::vector<Coding>> seen(chunks, std::vector<Coding>(fieldCount));
    std::vector<char> nan(chunks, 0);
    InChunks(n, chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
      std::vector<Coding>& codings = seen[chunk];
      for (std::size_t i = begin; i < end; ++i) {
        for (std::size_t f = 0; f < fieldCount; ++f) {
          if (!codings[f].See(valueOf(slots[i], f))) {
            nan[chunk] = 1;
            return;
          }
        }
      }
    });
    if (std::find(nan.begin(), nan.end(), 1) != nan.end()) return false;
    std::vector<Coding>& codings = seen.front();
    for (std::size_t c = 1; c < chunks; ++c) {
      for (std::size_t f = 0; f < fieldCount; ++f) codings[f].Merge(seen[c][f]);
    }
    std::size_t bits = 0;
    for (Coding& c : codings) bits += c.Finish();
    if (bits == 0 || n < 2) return true;  // every row has the same values
    const std::size_t words = (bits + 63) / 64;
    const std::size_t stride = words + 1;  // the key words, then the slot
    std::vector<std::uint64_t> items(n * stride, 0);
    InChunks(n, chunks, [&](std::size_t, std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) {
        std::uint64_t* item = &items[i * stride];
        std::size_t at = 0;  // bit position from the most significant bit of word 0
        for (std::size_t f = 0; f < fieldCount; ++f) {
          const Coding& c = codings[f];
          if (c.width == 0) continue;
          Put(item, at, c.width, c.Code(valueOf(slots[i], f)));
          at += c.width;
        }
        item[words] = slots[i];
      }
    });
    std::vector<std::uint64_t> spare(items.size());
    for (std::size_t w = words; w-- > 0;) {
      // The last word holds its bits at the top: the bits below them are zero everywhere.
      const std::size_t low = w + 1 == words ? 64 * words - bits : 0;
      SortWord(items, spare, stride, w, low, chunks);
    }
    for (std::size_t i = 0; i < n; ++i) {
      slots[i] = static_cast<std::uint32_t>(items[i * stride + words]);
    }
    return true;
  }

private:
  static constexpr std::size_t kRowsForThreads = 100000;
  static constexpr std::size_t kMaxThreads = 4;
  // Digits of 11 bits keep the 2048 places a pass writes to in the first-level cache.
  static constexpr std::size_t kDigitBits = 11;
  static constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
  // Whole numbers up to 2^53 are exact in a double and their differences in 64 bits.
  static constexpr double kWholeLimit = 9007199254740992.0;

  // How one sort value is coded: learned from every row's value first.
  struct Coding {
    bool whole = true;  // every value is -infinity or a whole number within ±2^53
    bool anyFinite = false;
    double min = 0.0;
    double max = 0.0;
    std::uint64_t orBits = 0;
    std::uint64_t andBits = ~std::uint64_t{0};
    std::size_t width = 0;  // bits of the code
    int low = 0;            // the order bits' lowest varying bit (not whole)

    bool See(double v) {
      if (std::isnan(v)) return false;
      const std::uint64_t bits = OrderBits(v);
      orBits |= bits;
      andBits &= bits;
      if (v == -std::numeric_limits<double>::infinity()) return true;
      if (!(std::fabs(v) < kWholeLimit) || v != std::floor(v)) whole = false;
      if (!anyFinite || v < min) min = v;
      if (!anyFinite || v > max) max = v;
      anyFinite = true;
      return true;
    }

    std::size_t Finish() {
      if (whole) {
        // -infinity is 0, the smallest whole number 1.
        const std::uint64_t top = anyFinite ? Distance(max) + 1 : 0;
        width = static_cast<std::size_t>(std::bit_width(top));
        return width;
      }
      const std::uint64_t varying = orBits ^ andBits;
      if (varying == 0) return width = 0;
      low = std::countr_zero(varying);
      width = static_cast<std::size_t>(64 - std::countl_zero(varying) - low);
      return width;
    }

    std::uint64_t Code(double v) const {
      if (whole) return v == -std::numeric_limits<double>::infinity() ? 0 : Distance(v) + 1;
      const std::uint64_t code = OrderBits(v) >> low;
      return width == 64 ? code : code & ((std::uint64_t{1} << width) - 1);
    }

    void Merge(const Coding& other) {
      whole = whole && other.whole;
      orBits |= other.orBits;
      andBits &= other.andBits;
      if (other.anyFinite) {
        if (!anyFinite || other.min < min) min = other.min;
        if (!anyFinite || other.max > max) max = other.max;
        anyFinite = true;
      }
    }

    std::uint64_t Distance(double v) const {
      return static_cast<std::uint64_t>(static_cast<std::int64_t>(v) -
                                        static_cast<std::int64_t>(min));
    }
  };

  // Reading the rows is most of the work and bound by memory latency, so large tables
  // read them on a few threads at once, each its own range of slots.
  static std::size_t ChunkCount(std::size_t n) {
    if (n < kRowsForThreads) return 1;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(kMaxThreads, cores);
  }

  // Calls `work(chunk, begin, end)` for `chunks` ranges splitting 0 ... n, the first
  // on this thread and the others on threads of their own; a range whose thread cannot
  // be started runs here. `work` must not throw.
  template <class Work>
  static void InChunks(std::size_t n, std::size_t chunks, Work work) {
    const std::size_t size = (n + chunks - 1) / chunks;
    std::vector<std::thread> threads;
    threads.reserve(chunks);
    for (std::size_t c = 1; c < chunks; ++c) {
      const std::size_t begin = std::min(n, c * size);
      const std::size_t end = std::min(n, begin + size);
      try {
        threads.emplace_back(work, c, begin, end);
      } catch (const std::system_error&) {
        work(c, begin, end);
      }
    }
    work(0, 0, std::min(n, size));
    for (std::thread& t : threads) t.join();
  }

  // An unsigned number ordered as the double is; -0.0 counts as 0.0.
  static std::uint64_t OrderBits(double v) {
    v += 0.0;
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
  }

  // Writes the `width` low bits of `code` at bit `at` (from the top of word 0) on.
  static void Put(std::uint64_t* words, std::size_t at, std::size_t width, std::uint64_t code) {
    const std::size_t word = at / 64;
    const std::size_t room = 64 - at % 64;
    if (width <= room) {
      words[word] |= code << (room - width);
      return;
    }
    const std::size_t rest = width - room;
    words[word] |= code >> rest;
    words[word + 1] |= code << (64 - rest);
  }

  // Stable counting passes on bits `low` ... 63 of word `w`, one digit at a time from the
  // lowest, each from `items` into `spare` and swapped back. A digit that is the same in
  // every item moves nothing. With several chunks each range of items is counted and
  // moved on a thread of its own: the places of a range's items in a bucket follow
  // those of the ranges before it, so the pass stays stable.
  static void SortWord(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& spare,
                       std::size_t stride, std::size_t w, std::size_t low, std::size_t chunks) {
    // Items of one or two key words are copied by a fixed-size copy the compiler inlines.
    if (stride == 2) return SortWordOf<2>(items, spare, stride, w, low, chunks);
    if (stride == 3) return SortWordOf<3>(items, spare, stride, w, low, chunks);
    SortWordOf<0>(items, spare, stride, w, low, chunks);
  }

  // `Stride` is the item's size in words, or 0 for `stride`.
  template <std::size_t Stride>
  static void SortWordOf(std::vector<std::uint64_t>& items, std::vector<std::uint64_t>& spare,
                         std::size_t stride, std::size_t w, std::size_t low, std::size_t chunks) {
    if constexpr (Stride != 0) stride = Stride;
    const std::size_t n = items.size() / stride;
    std::vector<std::uint32_t> counts(chunks * kBuckets);
    for (std::size_t shift = low; shift < 64; shift += kDigitBits) {
      std::fill(counts.begin(), counts.end(), 0u);
      InChunks(n, chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        std::uint32_t* count = &counts[chunk * kBuckets];
        for (std::size_t i = begin; i < end; ++i) {
          ++count[(items[i * stride + w] >> shift) & (kBuckets - 1)];
        }
      });
      const std::size_t first = (items[w] >> shift) & (kBuckets - 1);
      std::uint32_t same = 0;
      for (std::size_t c = 0; c < chunks; ++c) same += counts[c * kBuckets + first];
      if (same == n) continue;
      // Each range's first place in each bucket: after every smaller bucket, and in its
      // own bucket after the ranges before it.
      std::uint32_t sum = 0;
      for (std::size_t b = 0; b < kBuckets; ++b) {
        for (std::size_t c = 0; c < chunks; ++c) {
          const std::uint32_t here = counts[c * kBuckets + b];
          counts[c * kBuckets + b] = sum;
          sum += here;
        }
      }
      InChunks(n, chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        std::uint32_t* place = &counts[chunk * kBuckets];
        for (std::size_t i = begin; i < end; ++i) {
          const std::uint64_t* item = &items[i * stride];
          const std::uint32_t at = place[(item[w] >> shift) & (kBuckets - 1)]++;
          if constexpr (Stride != 0) {
            std::memcpy(&spare[at * Stride], item, Stride * sizeof(std::uint64_t));
          } else {
            std::memcpy(&spare[at * stride], item, stride * sizeof(std::uint64_t));
          }
        }
      });
      items.swap(spare);
    }
  }
};

}  // namespace engine
