// Bookings stored in one TBookingBatch (the command-line import): TRANS.DAT saved once at
// the batch's commit, the agenda and the data directory as before when the batch does not
// commit; a store outside a batch still saves TRANS.DAT itself.

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "ledger/bookings/booking_fixture.h"
#include "ledger/bookings/rewrite.h"
#include "ledger/bookings/storing.h"

namespace ledgertest {
namespace {

using ledger::AmountType;
using ledger::StoreBooking;
using ledger::TBookingBatch;

// Counts the saves of TRANS.DAT in a directory: a save inside a data-set step creates
// "TRANS.DAT~new" afresh (an earlier one of the step is unlinked first).
class TransDatSaves {
public:
  explicit TransDatSaves(const std::filesystem::path& dir)
      : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(m_fd, 0);
    EXPECT_GE(inotify_add_watch(m_fd, dir.c_str(), IN_CREATE), 0);
  }
  ~TransDatSaves() { close(m_fd); }
  TransDatSaves(const TransDatSaves&) = delete;
  TransDatSaves& operator=(const TransDatSaves&) = delete;

  // The saves since the last call.
  int Take() {
    int saves = 0;
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (;;) {
      const ssize_t n = read(m_fd, buffer.data(), buffer.size());
      if (n <= 0) return saves;
      for (ssize_t at = 0; at < n;) {
        inotify_event event{};
        std::memcpy(&event, buffer.data() + at, sizeof event);
        const char* name = buffer.data() + at + sizeof event;
        if (event.len > 0 && std::strcmp(name, "TRANS.DAT~new") == 0) ++saves;
        at += static_cast<ssize_t>(sizeof event + event.len);
      }
    }
  }

private:
  int m_fd;
};

// Every name in the data directory with its bytes (a "~new" left behind shows).
std::map<std::string, std::vector<std::uint8_t>> Files(const testsupport::TempDataDir& dir) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const std::string& name : dir.Names()) {
    // A folder (one in the place of a "~new" file) counts by its name.
    if (std::filesystem::is_regular_file(dir.File(name)))
      files[name] = dir.ReadFile(name);
    else
      files[name];
  }
  return files;
}

class BookingBatchTest : public BookingStoreTest {
protected:
  // Five entries of the kinds an import holds: executed and pending expenses, income, a
  // standing order and a transfer.
  static std::vector<ledger::BookingEntry> Entries() {
    ledger::BookingEntry order = Simple(1, Day(1, 5, 1995), 800.0);
    order.Period = 1;
    return {Simple(1, Day(1, 4, 1995), 10.0), Simple(1, Day(20, 4, 1995), 20.0),
            Simple(1, Day(2, 4, 1995), 2500.0, AmountType::kIncome), order,
            Transfer(1, 2, Day(3, 4, 1995), 200.0)};
  }
  // The agenda's entries as (date, kind, ref) text, to compare.
  std::vector<std::string> AgendaItems() {
    std::vector<std::string> items;
    for (int i = 0; i < agenda.Count(); ++i) {
      const store::TransItem& item = *agenda.ItemAt(i);
      items.push_back(std::to_string(item.Date.day) + "." + std::to_string(item.Date.month) + "." +
                      std::to_string(item.Date.year) + " " +
                      std::to_string(static_cast<int>(item.Kind)) + " " + std::to_string(item.Ref));
    }
    return items;
  }
};

TEST_F(BookingBatchTest, ABatchSavesTransDatOnceAndASingleStoreOnceForEachBooking) {
  TransDatSaves saves(dir.Path());
  {
    TBookingBatch batch(*context);
    for (const ledger::BookingEntry& e : Entries()) ASSERT_TRUE(StoreBooking(*context, e).Stored);
    EXPECT_EQ(saves.Take(), 0);
    ASSERT_TRUE(batch.Commit()) << batch.ErrorText();
  }
  EXPECT_EQ(saves.Take(), 1);
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(RowCount(), 6);
  // The pending expense is due, the standing order due and repeated; the file holds what
  // memory does.
  EXPECT_EQ(AgendaItems().size(), 3u);
  const std::vector<std::uint8_t> saved = dir.ReadFile("TRANS.DAT");
  ASSERT_TRUE(agenda.SaveTransColl());
  EXPECT_EQ(dir.ReadFile("TRANS.DAT"), saved);
  saves.Take();

  // The dialogs' store stays one step with TRANS.DAT of its own, and a batch over another
  // agenda does not take it in.
  store::TransColl otherAgenda;
  ledger::BookingContext other{*buch, *adr, *frist, kat.get(), otherAgenda, nullptr, kToday};
  TBookingBatch unrelated(other);
  for (const ledger::BookingEntry& e : Entries()) {
    EXPECT_TRUE(StoreBooking(*context, e).Stored);
    EXPECT_EQ(saves.Take(), 1);
  }
  EXPECT_EQ(AgendaItems().size(), 6u);
}

// A batch that ends without Commit (a line of the file failed), or whose TRANS.DAT cannot
// be written at the commit, after five stores.
struct Ending {
  const char* name;
  bool transDatBlocked;
};
void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}
class BatchEndingTest : public BookingBatchTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(BatchEndingTest, LeavesTheDataSetAndTheAgendaAsBefore) {
  ASSERT_TRUE(StoreBooking(*context, Entries()[3]).Stored);
  const std::vector<std::string> agendaBefore = AgendaItems();
  const int rowsBefore = RowCount();
  // A folder in the place of TRANS.DAT's new file fails the save at the commit.
  if (GetParam().transDatBlocked) std::filesystem::create_directory(dir.Path() / "TRANS.DAT~new");
  const auto filesBefore = Files(dir);
  {
    TBookingBatch batch(*context);
    for (const ledger::BookingEntry& e : Entries()) ASSERT_TRUE(StoreBooking(*context, e).Stored);
    EXPECT_NE(AgendaItems(), agendaBefore);
    if (GetParam().transDatBlocked) {
      EXPECT_FALSE(batch.Commit());
      EXPECT_NE(batch.ErrorText().find("TRANS.DAT"), std::string::npos) << batch.ErrorText();
      EXPECT_EQ(AgendaItems(), agendaBefore);
    }
  }
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(AgendaItems(), agendaBefore);
  EXPECT_EQ(RowCount(), rowsBefore);
  EXPECT_EQ(Files(dir), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(Endings, BatchEndingTest,
                         ::testing::Values(Ending{"WithoutCommit", false},
                                           Ending{"TransDatUnwritable", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ledgertest
