/*
 * Checks the list of exemption orders per bank, its file FSA.DAT and the free functions that
 * change this file directly. EnsureExemptionOrder, AddInterest and SetInterest take a bank code
 * instead of a list, so the tests prepare the file first, call them, and load a list again to see
 * the effect. The bank code, held as a double, identifies an entry; the name does not. Further
 * tests cover the remainders of the two limits and the aligned text line.
 */
#include "calculators/exemption_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/beep.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "support/temp_data_dir.h"

namespace calculators {
namespace {

class ExemptionOrderTest : public ::testing::Test {
protected:
  ExemptionOrderTest() { RegisterExemptionOrderTypes(base::StreamRegistry()); }

  // FSA.DAT with the given orders (bank code, exempted) as the program writes it.
  void WriteOrders(std::initializer_list<std::pair<double, double>> orders) {
    ExemptionOrderList list;
    for (const auto& [code, exempted] : orders) {
      // The cast to long keeps the name free of decimals; std::to_string of the double itself
      // would append ".000000".
      ExemptionOrder order("Bank " + std::to_string(static_cast<long>(code)), code);
      order.Exempted = exempted;
      ASSERT_TRUE(list.Append(order));
    }
    ASSERT_TRUE(list.Save());
  }

  testsupport::TempDataDir m_dir;
};

TEST_F(ExemptionOrderTest, FileIsAGenericCollectionOfOrders) {
  ExemptionOrderList list;
  ExemptionOrder order("Sparkasse", 37050198.0);
  order.Interest = 12.5;
  order.Exempted = 6100.0;
  list.Append(order);
  ASSERT_TRUE(list.Save());
  const std::vector<std::uint8_t> bytes = m_dir.ReadFile("FSA.DAT");
  ASSERT_EQ(bytes.size(), 8u + 2 + ExemptionOrder::kRecordSize);
  // Four 16-bit numbers, low byte first: type 50, one item, limit 100, delta 10. The item's own
  // type number follows, 0x0C10 = 3088.
  const std::vector<std::uint8_t> head = {50, 0, 1, 0, 100, 0, 10, 0, 0x10, 0x0C};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 10), head);
  EXPECT_EQ(bytes[10], 9);  // length of "Sparkasse", then 255 character bytes
  EXPECT_EQ(bytes[11], 'S');
  double code = 0, interest = 0, exempted = 0;
  // The amounts follow the 256 bytes of the name, at offset 266 and so not aligned for a double.
  // memcpy reads them without an invalid access.
  std::memcpy(&code, &bytes[10 + 256], 8);
  std::memcpy(&interest, &bytes[10 + 264], 8);
  std::memcpy(&exempted, &bytes[10 + 272], 8);
  EXPECT_EQ(code, 37050198.0);
  EXPECT_EQ(interest, 12.5);
  EXPECT_EQ(exempted, 6100.0);

  ExemptionOrderList loaded;
  ASSERT_EQ(loaded.Load(), ExemptionOrderList::LoadResult::kLoaded);
  ASSERT_EQ(loaded.Count(), 1);
  EXPECT_EQ(loaded.At(0)->BankName, "Sparkasse");
}

TEST_F(ExemptionOrderTest, MissingOrUnreadableFileIsAnEmptyList) {
  ExemptionOrderList list;
  EXPECT_EQ(list.Load(), ExemptionOrderList::LoadResult::kMissing);
  EXPECT_EQ(list.Count(), 0);
  // The second attempt gives the same answer, so loading did not create the file.
  EXPECT_EQ(list.Load(), ExemptionOrderList::LoadResult::kMissing);

  // The head announces 5 items, but the data ends in the middle of the head.
  m_dir.WriteFile("FSA.DAT", std::vector<std::uint8_t>{50, 0, 5, 0});
  EXPECT_EQ(list.Load(), ExemptionOrderList::LoadResult::kUnreadable);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ExemptionOrderTest, EnsureCreatesOneEntryPerBankCode) {
  EXPECT_TRUE(EnsureExemptionOrder("Sparkasse Köln", 37050198.0));
  EXPECT_TRUE(EnsureExemptionOrder("Volksbank", 37069520.0));
  // A second account at a known bank: no second entry, the first name stays.
  EXPECT_FALSE(EnsureExemptionOrder("Stadtsparkasse", 37050198.0));

  ExemptionOrderList list;
  ASSERT_EQ(list.Load(), ExemptionOrderList::LoadResult::kLoaded);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.At(0)->BankName, "Sparkasse Köln");
  EXPECT_EQ(list.At(0)->Interest, 0.0);
  EXPECT_EQ(list.At(0)->Exempted, 0.0);
  EXPECT_EQ(list.At(1)->BankCode, 37069520.0);
}

TEST_F(ExemptionOrderTest, InterestIsAddedAndResetAtTheEntryOfTheBank) {
  // The amounts are sums of binary fractions, 10.25 + 5.5 = 15.75 and 16.75 with the other bank,
  // so they can be compared exactly.
  WriteOrders({{37050198.0, 1000.0}, {37069520.0, 0.0}});
  EXPECT_TRUE(AddInterest(37050198.0, 10.25));
  EXPECT_TRUE(AddInterest(37050198.0, 5.5));
  EXPECT_TRUE(AddInterest(37069520.0, 1.0));
  // Interest at a bank without an entry changes nothing.
  const std::vector<std::uint8_t> before = m_dir.ReadFile("FSA.DAT");
  // An unknown bank code creates no entry here, unlike in EnsureExemptionOrder.
  EXPECT_FALSE(AddInterest(12345678.0, 99.0));
  EXPECT_FALSE(SetInterest(12345678.0, 0.0));
  EXPECT_EQ(m_dir.ReadFile("FSA.DAT"), before);

  ExemptionOrderList list;
  list.Load();
  EXPECT_EQ(list.At(0)->Interest, 15.75);
  EXPECT_EQ(list.TotalInterest(), 16.75);

  EXPECT_TRUE(SetInterest(37050198.0, 0.0));
  // SetInterest changed the file, not this object. Loading again replaces the old contents and
  // makes the change visible.
  list.Load();
  EXPECT_EQ(list.At(0)->Interest, 0.0);
  EXPECT_EQ(list.At(1)->Interest, 1.0);
  EXPECT_EQ(list.At(0)->Exempted, 1000.0);
}

TEST_F(ExemptionOrderTest, AnUnreadableFileIsNeverOverwritten) {
  // The head and the item's type number are complete, but 3 items are announced and the first name
  // breaks off after one of its 4 characters.
  const std::vector<std::uint8_t> damaged = {50, 0, 3, 0, 100, 0, 10, 0, 0x10, 0x0C, 4, 'B'};
  m_dir.WriteFile("FSA.DAT", damaged);
  // False also stands for an unreadable file here, so a caller cannot take it to mean that the
  // bank is already listed.
  EXPECT_FALSE(EnsureExemptionOrder("Sparkasse", 37050198.0));
  EXPECT_FALSE(AddInterest(37050198.0, 1.0));
  EXPECT_FALSE(SetInterest(37050198.0, 0.0));
  EXPECT_EQ(m_dir.ReadFile("FSA.DAT"), damaged);
}

TEST_F(ExemptionOrderTest, RemaindersOfTheLegalLimits) {
  struct Case {
    std::vector<double> exempted;
    double married;
    double single;
  };
  // The limits are 12200 and 6100, and a negative remainder means that too much is exempted: 6000
  // + 6200 leaves 0 for a married couple and −6100 for a single person. Comparison is exact, so
  // the remainders have to be rounded: 12200 − 12200.01 in doubles is not quite −0.01.
  const Case cases[] = {
      {{6000.0, 6200.0}, 0.0, -6100.0},
      {{12200.01}, -0.01, -6100.01},
      {{0.1, 0.2, 6099.7}, 6100.0, 0.0},
      {{}, 12200.0, 6100.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exempted.size());
    ExemptionOrderList list;
    double code = 10000000.0;
    for (double e : c.exempted) {
      // Counts up so that each order belongs to a different bank.
      ExemptionOrder order("Bank", code++);
      order.Exempted = e;
      list.Append(order);
    }
    EXPECT_EQ(list.MarriedRemainder(), c.married);
    EXPECT_EQ(list.SingleRemainder(), c.single);
  }
}

TEST(ExemptionOrderLineTest, AmountsRightAlignedThenTheBank) {
  ExemptionOrder order("Sparkasse Köln", 37050198.0);
  order.Exempted = 6100.0;
  order.Interest = 1234.5;
  EXPECT_EQ(ExemptionOrderLine(order), std::string(20, ' ') + "6.100,00" + std::string(20, ' ') +
                                           "1.234,50" + "     Sparkasse Köln");
  // Rounds to zero and has to print without a minus sign. The first 56 characters are the two
  // amount columns, 28 wide each.
  order.Exempted = -0.004;
  order.Interest = 0.0;
  EXPECT_EQ(ExemptionOrderLine(order).substr(0, 56),
            std::string(24, ' ') + "0,00" + std::string(24, ' ') + "0,00");
}

}  // namespace
}  // namespace calculators
