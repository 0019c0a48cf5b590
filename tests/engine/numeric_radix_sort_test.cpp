// The radix sort that builds numeric indexes against std::stable_sort comparing the same
// doubles: value sets that take each of its codings (small whole numbers, whole numbers
// near the limit of exact doubles, fractions, signs, infinities, keys wider than one
// word), from a shuffled start so that stability shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/numeric_radix_sort_p.h"

namespace enginetest {
namespace {

using engine::NumericRadixSort;

constexpr double kInf = std::numeric_limits<double>::infinity();

struct Case {
  std::string name;
  std::size_t fields;
  std::size_t rows;  // from 100,000 on the rows are read on several threads
  // Value `field` of row `row`, drawn from `random`.
  std::function<double(std::mt19937_64& random, std::size_t row, std::size_t field)> value;
  // Slots in a shuffled order; else in row order, so that each range read apart holds
  // values the others lack.
  bool shuffle = true;
};

double Pick(std::mt19937_64& random, const std::vector<double>& from) {
  return from[random() % from.size()];
}

std::vector<Case> Cases() {
  const std::vector<double> mixed = {-kInf,  -1e300, -2.5, -1.0, -0.0,  0.0,
                                     1e-300, 0.5,    1.0,  3.25, 1e300, kInf};
  const double limit = 9007199254740992.0;  // 2^53
  return {
      {"FewWholeNumbersWithBlanks", 4, 20000,
       [](std::mt19937_64& r, std::size_t, std::size_t f) {
         if (r() % 10 == 0) return -kInf;
         return static_cast<double>(r() % (f + 2)) - (f == 1 ? 2147483648.0 : 0.0);
       }},
      {"SignsZerosAndInfinities", 2, 20000,
       [mixed](std::mt19937_64& r, std::size_t, std::size_t) { return Pick(r, mixed); }},
      {"WholeNumbersAtTheLimitOfExactDoubles", 2, 20000,
       [limit](std::mt19937_64& r, std::size_t, std::size_t) {
         const double near[] = {-limit + 1, -limit + 2, limit - 2, limit - 1, 0.0};
         return near[r() % 5];
       }},
      {"WholeNumbersBeyondTheLimit", 1, 20000,
       [limit](std::mt19937_64& r, std::size_t, std::size_t) {
         return (r() % 2 == 0 ? -1.0 : 1.0) * limit * static_cast<double>(1 + r() % 1000);
       }},
      {"RandomDoublesWiderThanOneWord", 5, 150000,
       [](std::mt19937_64& r, std::size_t, std::size_t) {
         return std::ldexp(static_cast<double>(r() % 1000000) - 500000.0,
                           static_cast<int>(r() % 200) - 100);
       }},
      {"OneFieldEqualEverywhere", 3, 20000,
       [](std::mt19937_64& r, std::size_t, std::size_t f) {
         return f == 1 ? 7.0 : static_cast<double>(r() % 3);
       }},
      {"AllRowsAlike", 2, 20000, [](std::mt19937_64&, std::size_t, std::size_t) { return 1.5; }},
      {"DaysAndShortsOfABookingIndex", 4, 150000,
       [](std::mt19937_64& r, std::size_t row, std::size_t f) {
         switch (f) {
           case 0:
             return static_cast<double>(r() % 20);
           case 1:
             return r() % 5 == 0 ? static_cast<double>(r() % 1000) : -2147483648.0;
           case 2:
             return static_cast<double>(r() % 2);
           default:
             return 719163.0 + static_cast<double>(row / 7);
         }
       }},
      {"RangesOfRowsWithValuesOfTheirOwn", 2, 150000,
       [](std::mt19937_64&, std::size_t row, std::size_t f) {
         // Whole numbers falling with the row; fractions below 1 in the first quarter of
         // the rows and large ones after it.
         const double falling = 150000.0 - static_cast<double>(row);
         if (f == 1) return falling;
         return row < 37500 ? 0.5 + static_cast<double>(row) * 1e-6 : falling + 0.5;
       },
       false},
  };
}

TEST(NumericRadixSortTest, OrdersLikeAStableSortOnTheDoubles) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::mt19937_64 random(2024);
    const std::size_t rows = c.rows;
    std::vector<double> values(rows * c.fields);
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::size_t f = 0; f < c.fields; ++f) values[r * c.fields + f] = c.value(random, r, f);
    }
    std::vector<std::uint32_t> slots(rows);
    std::iota(slots.begin(), slots.end(), 0u);
    if (c.shuffle) std::shuffle(slots.begin(), slots.end(), random);
    std::vector<std::uint32_t> expected = slots;
    std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
      for (std::size_t f = 0; f < c.fields; ++f) {
        const double x = values[a * c.fields + f];
        const double y = values[b * c.fields + f];
        if (x < y) return true;
        if (y < x) return false;
      }
      return false;
    });
    ASSERT_TRUE(NumericRadixSort::Sort(
        slots, c.fields, [&](std::uint32_t s, std::size_t f) { return values[s * c.fields + f]; }));
    EXPECT_EQ(slots, expected);
  }
}

TEST(NumericRadixSortTest, ANanLeavesTheSlotsAsTheyWere) {
  // A few rows, and enough that the NaN lies in the last of the ranges read apart.
  for (const std::size_t rows : {std::size_t{4}, std::size_t{200000}}) {
    std::vector<double> values(rows);
    for (std::size_t i = 0; i < rows; ++i) values[i] = static_cast<double>(rows - i);
    values[rows - 2] = std::nan("");
    std::vector<std::uint32_t> slots(rows);
    std::iota(slots.begin(), slots.end(), 0u);
    const std::vector<std::uint32_t> before = slots;
    EXPECT_FALSE(
        NumericRadixSort::Sort(slots, 1, [&](std::uint32_t s, std::size_t) { return values[s]; }));
    EXPECT_EQ(slots, before);
  }
}

}  // namespace
}  // namespace enginetest
