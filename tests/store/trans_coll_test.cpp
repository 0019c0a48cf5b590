#include "store/trans_coll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "base/empty_values.h"
#include "base/obj_file.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "store/account.h"
#include "store/data_set_transaction.h"
#include "store/runtime_error.h"
#include "support/temp_data_dir.h"

namespace store {
namespace {

using Event = std::tuple<base::TDate, TransKind, std::int32_t>;

std::vector<Event> Events(const TransColl& agenda) {
  std::vector<Event> events;
  for (int i = 0; i < agenda.Count(); ++i) {
    const TransItem* item = agenda.ItemAt(i);
    events.emplace_back(item->Date, item->Kind, item->Ref);
  }
  return events;
}

// TRANS.DAT as the program writes it: the collection head, then 11 bytes an item.
std::vector<std::uint8_t> FileBytes(const std::vector<Event>& events, int limit, int delta,
                                    std::uint8_t duplicates) {
  base::TMemoryWriter out;
  out.WriteU16(TransColl::kTypeNumber);
  out.WriteI16(static_cast<std::int16_t>(events.size()));
  out.WriteI16(static_cast<std::int16_t>(limit));
  out.WriteI16(static_cast<std::int16_t>(delta));
  for (const auto& [date, kind, ref] : events) {
    out.WriteU16(TransItem::kTypeNumber);
    out.WriteDate(date);
    out.WriteU8(static_cast<std::uint8_t>(kind));
    out.WriteI32(ref);
  }
  out.WriteU8(duplicates);
  const auto bytes = out.Bytes();
  return {bytes.begin(), bytes.end()};
}

class TransCollTest : public ::testing::Test {
protected:
  TransCollTest() { RegisterAgendaTypes(base::StreamRegistry()); }
  testsupport::TempDataDir m_dir;
};

constexpr base::TDate kDay{10, 5, 1995};

TEST_F(TransCollTest, EmptyAgendaIsANineByteFile) {
  TransColl agenda;
  ASSERT_TRUE(agenda.SaveTransColl());
  const std::vector<std::uint8_t> expected = {0xA6, 0x1B, 0, 0, 20, 0, 5, 0, 0};
  EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"), expected);
}

TEST_F(TransCollTest, ItemIsNineBytesBehindItsTypeNumber) {
  TransColl agenda;
  agenda.AddItem({31, 12, 1995}, TransKind::FeesDue, -2);
  ASSERT_TRUE(agenda.SaveTransColl());
  const std::vector<std::uint8_t> expected = {0xA6, 0x1B, 1,    0,    20,   0,    5, 0,  // head
                                              0xA5, 0x1B, 31,   12,   0xCB, 0x07, 5,     // item
                                              0xFE, 0xFF, 0xFF, 0xFF,                    // Ref -2
                                              0};  // Duplicates
  EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"), expected);
}

TEST_F(TransCollTest, EventsSortByDateThenKindThenSignedRef) {
  TransColl agenda;
  agenda.AddItem(kDay, TransKind::FeesDue, 0);
  agenda.AddItem(kDay, TransKind::InterestDue, 0);
  agenda.AddItem(kDay, TransKind::RepetitionDue, 7);
  agenda.AddItem(kDay, TransKind::BookingDue, 3);
  agenda.AddItem(kDay, TransKind::BookingDue, -5);
  agenda.AddItem({9, 5, 1995}, TransKind::FeesDue, 1);
  agenda.AddItem({1, 1, 1996}, TransKind::YearStart, base::EmptyLong);
  agenda.AddItem(kDay, TransKind::YearStart, base::EmptyLong);
  const std::vector<Event> expected = {
      {{9, 5, 1995}, TransKind::FeesDue, 1}, {kDay, TransKind::YearStart, base::EmptyLong},
      {kDay, TransKind::BookingDue, -5},     {kDay, TransKind::BookingDue, 3},
      {kDay, TransKind::RepetitionDue, 7},   {kDay, TransKind::InterestDue, 0},
      {kDay, TransKind::FeesDue, 0},         {{1, 1, 1996}, TransKind::YearStart, base::EmptyLong},
  };
  EXPECT_EQ(Events(agenda), expected);
}

TEST_F(TransCollTest, AnEqualEventIsAddedOnlyOnce) {
  TransColl agenda;
  agenda.AddItem(kDay, TransKind::BookingDue, 3);
  agenda.AddItem(kDay, TransKind::BookingDue, 3);
  agenda.AddItem(kDay, TransKind::RepetitionDue, 3);
  EXPECT_EQ(agenda.Count(), 2);
}

TEST_F(TransCollTest, CapacityGrowsByFive) {
  TransColl agenda;
  for (int i = 0; i < 21; ++i) agenda.AddItem(kDay, TransKind::BookingDue, i);
  EXPECT_EQ(agenda.Limit(), 25);
  EXPECT_EQ(agenda.Delta(), 5);
}

// TRANS.DAT counts its events in 16 bits: one event more must not be dropped unseen. The
// save refuses, inside a step the step stores nothing and says why, and the file keeps
// the agenda it had; a reset agenda saves again.
TEST_F(TransCollTest, AnEventBeyondTheFilesCountRefusesTheSaveInsteadOfVanishing) {
  TransColl agenda;
  agenda.SetLimit(base::TCollection::kMaxCount);
  for (int i = 0; i < base::TCollection::kMaxCount; ++i) {
    agenda.AddItem(kDay, TransKind::BookingDue, i);
  }
  ASSERT_TRUE(agenda.SaveTransColl());
  const std::vector<std::uint8_t> saved = m_dir.ReadFile("TRANS.DAT");
  // An event held already is no loss.
  agenda.AddItem(kDay, TransKind::BookingDue, 7);
  EXPECT_TRUE(agenda.SaveTransColl());
  agenda.AddItem(kDay, TransKind::BookingDue, base::TCollection::kMaxCount);
  EXPECT_EQ(agenda.Count(), base::TCollection::kMaxCount);
  EXPECT_FALSE(agenda.SaveTransColl());
  {
    TDataSetTransaction step;
    base::TObjFile file(TransColl::kFileName);
    file.SetObject(&agenda);
    EXPECT_FALSE(step.Save(file));
    EXPECT_FALSE(step.Commit());
    EXPECT_NE(step.ErrorText().find("höchstens 32.767"), std::string::npos) << step.ErrorText();
  }
  EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"), saved);
  agenda.FreeAll();
  EXPECT_TRUE(agenda.SaveTransColl());
}

TEST_F(TransCollTest, MissingFileGivesAnEmptyAgenda) {
  TransColl agenda;
  agenda.SetLimit(50);
  agenda.AddItem(kDay, TransKind::BookingDue, 3);
  ASSERT_TRUE(agenda.LoadTransColl());
  EXPECT_EQ(agenda.Count(), 0);
  EXPECT_EQ(agenda.Limit(), 20);
  EXPECT_EQ(agenda.Delta(), 5);
  EXPECT_FALSE(m_dir.Exists("TRANS.DAT"));
}

TEST_F(TransCollTest, LoadKeepsLimitAndDeltaAndClearsDuplicates) {
  const std::vector<Event> events = {{kDay, TransKind::BookingDue, 1},
                                     {kDay, TransKind::InterestDue, 0}};
  m_dir.WriteFile("trans.dat", FileBytes(events, 33, 7, 1));
  TransColl agenda;
  ASSERT_TRUE(agenda.LoadTransColl());
  EXPECT_EQ(Events(agenda), events);
  EXPECT_FALSE(agenda.Duplicates());
  // Duplicates off: the equal event is refused.
  agenda.AddItem(kDay, TransKind::BookingDue, 1);
  EXPECT_EQ(agenda.Count(), 2);

  ASSERT_TRUE(agenda.SaveTransColl());
  EXPECT_EQ(m_dir.ReadFile("trans.dat"), FileBytes(events, 33, 7, 0));
}

TEST_F(TransCollTest, EventsOutOfOrderOrTwiceInTheFileArePutInOrder) {
  const std::vector<Event> inFile = {{{2, 1, 1996}, TransKind::FeesDue, 1},
                                     {kDay, TransKind::InterestDue, 0},
                                     {kDay, TransKind::BookingDue, 4},
                                     {kDay, TransKind::InterestDue, 0}};
  m_dir.WriteFile("TRANS.DAT", FileBytes(inFile, 20, 5, 0));
  TransColl agenda;
  ASSERT_TRUE(agenda.LoadTransColl());
  const std::vector<Event> expected = {{kDay, TransKind::BookingDue, 4},
                                       {kDay, TransKind::InterestDue, 0},
                                       {{2, 1, 1996}, TransKind::FeesDue, 1}};
  EXPECT_EQ(Events(agenda), expected);
}

TEST_F(TransCollTest, DamagedFileFailsAndLeavesTheAgendaAndTheFileAlone) {
  const std::vector<std::uint8_t> good =
      FileBytes({{kDay, TransKind::BookingDue, 1}, {kDay, TransKind::FeesDue, 2}}, 20, 5, 0);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> content;
  };
  std::vector<Case> cases;
  cases.push_back({"empty file", {}});
  cases.push_back({"cut in the second item", {good.begin(), good.end() - 5}});
  cases.push_back({"no Duplicates byte", {good.begin(), good.end() - 1}});
  std::vector<std::uint8_t> badKind = good;
  badKind[14] = 9;  // kind of the first item
  cases.push_back({"unknown kind", badKind});
  std::vector<std::uint8_t> otherType = good;
  otherType[0] = 0x11;  // the account collection
  otherType[1] = 0x0C;
  cases.push_back({"another object", otherType});
  std::vector<std::uint8_t> unknownItem = good;
  unknownItem[8] = 0x99;
  cases.push_back({"unknown item type", unknownItem});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_dir.WriteFile("TRANS.DAT", c.content);
    TransColl agenda;
    agenda.AddItem(kDay, TransKind::YearStart, base::EmptyLong);
    EXPECT_FALSE(agenda.LoadTransColl());
    EXPECT_EQ(Events(agenda), (std::vector<Event>{{kDay, TransKind::YearStart, base::EmptyLong}}));
    EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"), c.content);
  }
}

TEST_F(TransCollTest, SomethingThatIsNoFileIsNotTakenForAMissingAgenda) {
  std::filesystem::create_directory(m_dir.File("TRANS.DAT"));
  TransColl agenda;
  EXPECT_FALSE(agenda.LoadTransColl());
}

TEST_F(TransCollTest, FailedSaveKeepsTheOldFile) {
  TransColl agenda;
  agenda.AddItem(kDay, TransKind::BookingDue, 1);
  ASSERT_TRUE(agenda.SaveTransColl());
  const std::vector<std::uint8_t> before = m_dir.ReadFile("TRANS.DAT");
  const auto blocker = base::TFileWriter::TemporaryPathFor(m_dir.File("TRANS.DAT"));
  std::filesystem::create_directory(blocker);
  m_dir.WriteFile(std::string(blocker.filename().string()) + "/keep", "x");
  agenda.AddItem(kDay, TransKind::BookingDue, 2);
  EXPECT_FALSE(agenda.SaveTransColl());
  EXPECT_EQ(m_dir.ReadFile("TRANS.DAT"), before);
}

TEST_F(TransCollTest, StartUpStepLoadsOrEndsTheProgram) {
  m_dir.WriteFile("TRANS.DAT", FileBytes({{kDay, TransKind::BookingDue, 1},
                                          {kDay, TransKind::BookingDue, 2},
                                          {kDay, TransKind::FeesDue, 0}},
                                         20, 5, 0));
  TransColl agenda;
  EXPECT_EQ(LoadAgendaAtStart(agenda), 3);

  m_dir.WriteFile("TRANS.DAT", "broken");
  ScopedRuntimeErrorTrap trap;
  try {
    LoadAgendaAtStart(agenda);
    ADD_FAILURE() << "the start went on with a damaged TRANS.DAT";
  } catch (const RuntimeErrorRaised& error) {
    EXPECT_EQ(error.Code(), kRuntimeAgendaUnreadable);
    EXPECT_NE(error.Cause().find("TRANS.DAT"), std::string::npos);
  }
  EXPECT_EQ(agenda.Count(), 3);
}

TEST_F(TransCollTest, RemoveItemsTakesOnlyTheRecordsEventsOfThatKind) {
  TransColl agenda;
  agenda.AddItem(kDay, TransKind::BookingDue, 5);
  agenda.AddItem({11, 5, 1995}, TransKind::BookingDue, 5);
  agenda.AddItem(kDay, TransKind::RepetitionDue, 5);
  agenda.AddItem(kDay, TransKind::BookingDue, 6);
  agenda.AddItem(kDay, TransKind::InterestDue, 5);
  agenda.AddItem(kDay, TransKind::YearStart, base::EmptyLong);
  agenda.AddItem({1, 1, 1996}, TransKind::YearStart, base::EmptyLong);

  BookingSchedule booking;
  booking.Index = 5;
  agenda.RemoveItems(TransKind::BookingDue, booking);
  Account account;
  account.Number = 5;
  agenda.RemoveItems(TransKind::FeesDue, account);  // it has none
  agenda.RemoveItems(TransKind::YearStart);
  agenda.RemoveItems(TransKind::DeadlineDue, booking);  // never stored: nothing
  const std::vector<Event> expected = {{kDay, TransKind::BookingDue, 6},
                                       {kDay, TransKind::RepetitionDue, 5},
                                       {kDay, TransKind::InterestDue, 5}};
  EXPECT_EQ(Events(agenda), expected);
}

// Removing a record's events looks them up by kind and reference; whatever changed the
// agenda before (adds, the run's AtRemove and ChangeItem, a load, FreeAll, a reorder of a
// file out of order), the removal takes exactly the events a scan of the whole agenda
// would take, and the file written afterwards is the same.
TEST_F(TransCollTest, RemovingARecordsEventsMatchesAScanAfterEveryKindOfChange) {
  std::mt19937 random(1995);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  constexpr TransKind kKinds[] = {TransKind::YearStart, TransKind::BookingDue,
                                  TransKind::RepetitionDue, TransKind::InterestDue,
                                  TransKind::FeesDue};
  TransColl agenda;
  std::vector<Event> model;  // what a scan of the whole agenda leaves
  const auto scanRemove = [&](TransKind kind, std::optional<std::int32_t> ref) {
    std::erase_if(model, [&](const Event& e) {
      return std::get<1>(e) == kind && (!ref || std::get<2>(e) == *ref);
    });
  };
  for (int step = 0; step < 4000; ++step) {
    const TransKind kind = kKinds[pick(5)];
    const std::int32_t ref = kind == TransKind::YearStart ? base::EmptyLong : pick(12) - 2;
    const base::TDate date{static_cast<std::uint8_t>(1 + pick(3)), 5, 1995};
    switch (pick(8)) {
      case 0:
      case 1:
      case 2: {
        agenda.AddItem(date, kind, ref);
        const Event e{date, kind, ref};
        if (std::find(model.begin(), model.end(), e) == model.end()) {
          model.insert(std::upper_bound(model.begin(), model.end(), e), e);
        }
        break;
      }
      case 3:
        if (kind == TransKind::YearStart) {
          agenda.RemoveItems(kind);
          scanRemove(kind, std::nullopt);
        } else if (kind == TransKind::BookingDue || kind == TransKind::RepetitionDue) {
          BookingSchedule booking;
          booking.Index = ref;
          agenda.RemoveItems(kind, booking);
          scanRemove(kind, ref);
        } else {
          Account account;
          account.Number = ref;
          agenda.RemoveItems(kind, account);
          scanRemove(kind, ref);
        }
        break;
      case 4:
        if (agenda.Count() > 0) {
          const int at = pick(agenda.Count());
          agenda.AtRemove(at);
          model.erase(model.begin() + at);
        }
        break;
      case 5:
        if (agenda.Count() > 0) {
          const int at = pick(agenda.Count());
          const Event changed{std::get<0>(model[static_cast<std::size_t>(at)]), kind, ref};
          agenda.ChangeItem(at, kind, ref);
          model.erase(model.begin() + at);
          if (std::find(model.begin(), model.end(), changed) == model.end()) {
            model.insert(std::upper_bound(model.begin(), model.end(), changed), changed);
          }
        }
        break;
      case 6: {
        // Through the file, once of them written out of order.
        if (pick(4) == 0) {
          std::vector<Event> reversed(model.rbegin(), model.rend());
          m_dir.WriteFile(TransColl::kFileName, FileBytes(reversed, 32000, 5, 0));
        } else {
          ASSERT_TRUE(agenda.SaveTransColl());
        }
        ASSERT_TRUE(agenda.LoadTransColl());
        break;
      }
      case 7:
        if (pick(20) == 0) {
          agenda.FreeAll();
          model.clear();
        }
        break;
    }
    ASSERT_EQ(Events(agenda), model) << "step " << step;
  }
}

TEST_F(TransCollTest, PendingRepetitionBecomesTheInstancesBookingInPlace) {
  TransColl agenda;
  agenda.AddItem(kDay, TransKind::BookingDue, 3);
  agenda.AddItem(kDay, TransKind::RepetitionDue, 2);
  agenda.AddItem(kDay, TransKind::RepetitionDue, 8);
  agenda.AddItem(kDay, TransKind::InterestDue, 0);
  // The run's case: the new instance's INDEX lies above every other.
  EXPECT_EQ(agenda.ChangeItem(1, TransKind::BookingDue, 100), 1);
  const std::vector<Event> expected = {{kDay, TransKind::BookingDue, 3},
                                       {kDay, TransKind::BookingDue, 100},
                                       {kDay, TransKind::RepetitionDue, 8},
                                       {kDay, TransKind::InterestDue, 0}};
  EXPECT_EQ(Events(agenda), expected);

  // A change that would break the order moves the event to its place instead.
  EXPECT_EQ(agenda.ChangeItem(1, TransKind::BookingDue, 1), 0);
  EXPECT_EQ(std::get<2>(Events(agenda)[0]), 1);
  // One that equals another event merges into it.
  EXPECT_EQ(agenda.ChangeItem(0, TransKind::BookingDue, 3), 0);
  EXPECT_EQ(agenda.Count(), 3);
  EXPECT_EQ(agenda.ChangeItem(7, TransKind::BookingDue, 1), -1);
}

}  // namespace
}  // namespace store
