#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/empty_values.h"
#include "store/account.h"
#include "store/buch_record.h"
#include "store/trans_coll.h"

namespace store {
namespace {

std::string Text(const base::TDate& d) {
  return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

// The dates of the agenda's events of one kind, in agenda order.
std::vector<std::string> Dates(const TransColl& agenda, TransKind kind) {
  std::vector<std::string> dates;
  for (int i = 0; i < agenda.Count(); ++i) {
    if (agenda.ItemAt(i)->Kind == kind) dates.push_back(Text(agenda.ItemAt(i)->Date));
  }
  return dates;
}

BookingSchedule MonthlyBooking(base::TDate date, base::TDate end, bool executed = true) {
  BookingSchedule b;
  b.Index = 41;
  b.Date = date;
  b.Period = 1;
  b.End = end;
  b.Executed = executed;
  return b;
}

// Plans a recurring booking and then does what the pending-bookings run does with its
// repetitions: take the first RepetitionDue event out and re-plan from its date, until
// none is left. Answers the dates of the repetitions in the order they came.
std::vector<std::string> Repetitions(const BookingSchedule& booking) {
  TransColl agenda;
  agenda.PlanItem(TransKind::RepetitionDue, booking, booking.Date);
  std::vector<std::string> dates;
  for (int guard = 0; guard < 100; ++guard) {
    int index = -1;
    for (int i = 0; i < agenda.Count() && index < 0; ++i) {
      if (agenda.ItemAt(i)->Kind == TransKind::RepetitionDue) index = i;
    }
    if (index < 0) break;
    const base::TDate date = agenda.ItemAt(index)->Date;
    dates.push_back(Text(date));
    agenda.AtRemove(index);
    agenda.ReplanItem(date, TransKind::RepetitionDue, booking);
  }
  return dates;
}

TEST(TransPlanningTest, MonthlyRepetitionKeepsItsDayThroughShortMonths) {
  struct Case {
    base::TDate date;
    base::TDate end;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // The last day of a month stays the last day.
      {{31, 1, 1995}, {30, 4, 1995}, {"28.2.1995", "31.3.1995", "30.4.1995"}},
      // The 30th comes back to the 30th after February.
      {{30, 1, 1995}, {30, 4, 1995}, {"28.2.1995", "30.3.1995", "30.4.1995"}},
      // In a leap year February has its 29th.
      {{29, 1, 1996}, {29, 4, 1996}, {"29.2.1996", "29.3.1996", "29.4.1996"}},
      // A repetition may fall on the end date itself, not after it.
      {{15, 1, 1995}, {14, 4, 1995}, {"15.2.1995", "15.3.1995"}},
      // The first repetition after the end: none at all.
      {{15, 1, 1995}, {14, 2, 1995}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.date) + " until " + Text(c.end));
    EXPECT_EQ(Repetitions(MonthlyBooking(c.date, c.end)), c.expected);
  }
}

TEST(TransPlanningTest, BookingRecordsArePlannedByTheirTopLevelIndex) {
  TBuchRecord booking;  // a blank record: ENDE reads as 1 January of year 1
  booking.INDEX = 17;
  booking.DATUM = {15, 1, 1995};
  booking.PERIODE = 1;
  booking.AUSGEFUEHRT = 0;
  TransColl agenda;
  agenda.PlanItem(TransKind::RepetitionDue, booking, {1, 1, 1995});
  EXPECT_EQ(Dates(agenda, TransKind::RepetitionDue), (std::vector<std::string>{"15.2.1995"}));
  EXPECT_EQ(Dates(agenda, TransKind::BookingDue), (std::vector<std::string>{"15.1.1995"}));
  for (int i = 0; i < agenda.Count(); ++i) EXPECT_EQ(agenda.ItemAt(i)->Ref, 17);

  agenda.ReplanItem({15, 2, 1995}, TransKind::RepetitionDue, booking);
  EXPECT_EQ(Dates(agenda, TransKind::RepetitionDue),
            (std::vector<std::string>{"15.2.1995", "15.3.1995"}));

  // Executed: the booking is no longer due (the booking store removes the event).
  booking.AUSGEFUEHRT = 1;
  agenda.RemoveItems(TransKind::BookingDue, booking);
  EXPECT_EQ(Dates(agenda, TransKind::BookingDue), std::vector<std::string>{});
}

TEST(TransPlanningTest, RepetitionWithoutEndGoesOnAndQuarterlyStepsThreeMonths) {
  BookingSchedule b = MonthlyBooking({31, 1, 1995}, base::EmptyDate);
  b.Period = 3;
  TransColl agenda;
  agenda.PlanItem(TransKind::RepetitionDue, b, {1, 1, 1995});
  EXPECT_EQ(Dates(agenda, TransKind::RepetitionDue), (std::vector<std::string>{"30.4.1995"}));
  agenda.ReplanItem({30, 4, 1995}, TransKind::RepetitionDue, b);
  EXPECT_EQ(Dates(agenda, TransKind::RepetitionDue),
            (std::vector<std::string>{"30.4.1995", "31.7.1995"}));
}

TEST(TransPlanningTest, UnexecutedBookingIsDueEvenWhenItsNextRepetitionIsPastTheEnd) {
  TransColl agenda;
  agenda.PlanItem(TransKind::RepetitionDue,
                  MonthlyBooking({15, 1, 1995}, {31, 1, 1995}, /*executed=*/false), {1, 1, 1995});
  EXPECT_EQ(Dates(agenda, TransKind::RepetitionDue), std::vector<std::string>{});
  EXPECT_EQ(Dates(agenda, TransKind::BookingDue), (std::vector<std::string>{"15.1.1995"}));
}

TEST(TransPlanningTest, PlanningABookingAgainReplacesItsEvents) {
  TransColl agenda;
  BookingSchedule b = MonthlyBooking({15, 1, 1995}, base::EmptyDate, /*executed=*/false);
  agenda.PlanItem(TransKind::RepetitionDue, b, {1, 1, 1995});
  agenda.PlanItem(TransKind::RepetitionDue, b, {1, 1, 1995});
  EXPECT_EQ(agenda.Count(), 2);

  // Changed to a single booking dated later and executed: only that is left, nothing due.
  b.Date = {20, 1, 1995};
  b.Period = 0;
  b.Executed = true;
  agenda.PlanItem(TransKind::RepetitionDue, b, {1, 1, 1995});
  EXPECT_EQ(agenda.Count(), 0);

  // BookingDue planning only removes.
  b.Executed = false;
  agenda.PlanItem(TransKind::RepetitionDue, b, {1, 1, 1995});
  agenda.PlanItem(TransKind::BookingDue, b, {1, 1, 1995});
  EXPECT_EQ(agenda.Count(), 0);
}

TEST(TransPlanningTest, ABookingDueAgainIsPlannedForTheSameDate) {
  TransColl agenda;
  agenda.ReplanItem({15, 2, 1995}, TransKind::BookingDue,
                    MonthlyBooking({15, 1, 1995}, base::EmptyDate));
  EXPECT_EQ(Dates(agenda, TransKind::BookingDue), (std::vector<std::string>{"15.2.1995"}));
}

TEST(TransPlanningTest, YearStartIsTheFirstOfJanuaryOfTheNextYear) {
  for (const base::TDate today :
       {base::TDate{1, 1, 1995}, base::TDate{15, 6, 1995}, base::TDate{31, 12, 1995}}) {
    SCOPED_TRACE(Text(today));
    TransColl agenda;
    agenda.AddItem({1, 1, 1995}, TransKind::YearStart, base::EmptyLong);
    agenda.PlanItem(TransKind::YearStart, today);
    agenda.PlanItem(TransKind::YearStart, today);
    ASSERT_EQ(agenda.Count(), 1);
    EXPECT_EQ(Text(agenda.ItemAt(0)->Date), "1.1.1996");
    EXPECT_EQ(agenda.ItemAt(0)->Ref, base::EmptyLong);
  }
  TransColl agenda;
  agenda.ReplanItem({1, 1, 1996}, TransKind::YearStart);
  EXPECT_EQ(Dates(agenda, TransKind::YearStart), (std::vector<std::string>{"1.1.1997"}));
}

Account InterestAccount(AccountKind kind, int period, int day) {
  Account a = NewAccount(kind);
  a.Number = 3;
  a.InterestPeriod = static_cast<std::int16_t>(period);
  a.InterestDay = static_cast<std::int16_t>(day);
  return a;
}

TEST(TransPlanningTest, InterestFallsOnTheNextPostingDateAfterToday) {
  struct Case {
    AccountKind kind;
    int period;
    int day;
    base::TDate today;
    const char* expected;  // nullptr: no event
  };
  const Case cases[] = {
      {AccountKind::Current, 3, -2, {31, 3, 1995}, "30.6.1995"},
      {AccountKind::Current, 3, -2, {15, 2, 1995}, "31.3.1995"},
      {AccountKind::Savings, 12, -2, {31, 12, 1995}, "31.12.1996"},
      {AccountKind::Savings, 1, -1, {1, 3, 1995}, "1.4.1995"},
      {AccountKind::Current, 0, -2, {31, 3, 1995}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.today) + " period " + std::to_string(c.period));
    TransColl agenda;
    agenda.PlanItem(TransKind::InterestDue, InterestAccount(c.kind, c.period, c.day), c.today);
    const std::vector<std::string> expected =
        c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
    EXPECT_EQ(Dates(agenda, TransKind::InterestDue), expected);
  }
}

TEST(TransPlanningTest, FixedTermInterestFollowsTheTermsFromItsStart) {
  Account a = InterestAccount(AccountKind::FixedTerm, 6, -2);
  a.AvailDate = {15, 3, 1995};
  struct Case {
    base::TDate today;
    const char* expected;
  };
  const Case cases[] = {
      {{1, 1, 1995}, "15.3.1995"},
      {{1, 1, 1996}, "15.3.1996"},
      {{15, 3, 1996}, "15.3.1996"},  // a term ending today is still due today
      {{16, 3, 1996}, "15.9.1996"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.today));
    TransColl agenda;
    agenda.PlanItem(TransKind::InterestDue, a, c.today);
    EXPECT_EQ(Dates(agenda, TransKind::InterestDue), std::vector<std::string>{c.expected});
    EXPECT_EQ(agenda.ItemAt(0)->Ref, 3);
  }
}

TEST(TransPlanningTest, FeesFallOnTheNextFeeDateAfterToday) {
  Account a = NewAccount(AccountKind::Current);
  a.Number = 2;
  a.FeePeriod = 3;
  a.FeeDay = -1;
  TransColl agenda;
  agenda.PlanItem(TransKind::FeesDue, a, {15, 2, 1995});
  EXPECT_EQ(Dates(agenda, TransKind::FeesDue), (std::vector<std::string>{"1.4.1995"}));
  a.FeePeriod = 0;
  agenda.PlanItem(TransKind::FeesDue, a, {15, 2, 1995});
  EXPECT_EQ(agenda.Count(), 0);
}

// Re-plans an account's events of one kind the way the pending-bookings run does, `count`
// times from `first`, and answers the dates in order.
std::vector<std::string> Postings(const Account& a, TransKind kind, base::TDate first, int count) {
  std::vector<std::string> dates;
  base::TDate date = first;
  for (int i = 0; i < count; ++i) {
    TransColl agenda;
    agenda.ReplanItem(date, kind, a);
    if (agenda.Count() == 0) break;
    date = agenda.ItemAt(0)->Date;
    EXPECT_EQ(agenda.ItemAt(0)->Ref, a.Number);
    dates.push_back(Text(date));
  }
  return dates;
}

TEST(TransPlanningTest, ReplanningAccountEventsStepsOnePeriodFromTheProcessedDate) {
  struct Case {
    const char* what;
    AccountKind kind;
    TransKind event;
    int period;
    int day;
    base::TDate first;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"quarter end",
       AccountKind::Current,
       TransKind::InterestDue,
       3,
       -2,
       {31, 3, 1995},
       {"30.6.1995", "30.9.1995", "31.12.1995"}},
      {"first of the month",
       AccountKind::Savings,
       TransKind::FeesDue,
       1,
       -1,
       {1, 12, 1995},
       {"1.1.1996", "1.2.1996"}},
      // The 30th stays the 30th after February, the 45th day of each quarter stays that.
      {"30th of the month",
       AccountKind::Current,
       TransKind::FeesDue,
       1,
       30,
       {28, 2, 1995},
       {"30.3.1995", "30.4.1995", "30.5.1995"}},
      {"45th day",
       AccountKind::Current,
       TransKind::FeesDue,
       3,
       45,
       {14, 2, 1995},
       {"15.5.1995", "14.8.1995", "14.11.1995", "14.2.1996"}},
      // A fixed-term deposit started on the 30th comes back to the 30th.
      {"fixed term",
       AccountKind::FixedTerm,
       TransKind::InterestDue,
       1,
       -2,
       {28, 2, 1995},
       {"30.3.1995", "30.4.1995"}},
      {"no interest", AccountKind::Current, TransKind::InterestDue, 0, -2, {31, 3, 1995}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Account a = InterestAccount(c.kind, c.period, c.day);
    a.FeePeriod = static_cast<std::int16_t>(c.period);
    a.FeeDay = static_cast<std::int16_t>(c.day);
    a.AvailDate = {30, 1, 1995};
    EXPECT_EQ(Postings(a, c.event, c.first, static_cast<int>(c.expected.size())), c.expected);
  }
}

TEST(TransPlanningTest, FixedTermStartedOnTheThirtiethKeepsItsDay) {
  Account a = InterestAccount(AccountKind::FixedTerm, 1, -2);
  a.AvailDate = {30, 1, 1995};
  TransColl agenda;
  agenda.PlanItem(TransKind::InterestDue, a, {15, 3, 1995});
  EXPECT_EQ(Dates(agenda, TransKind::InterestDue), (std::vector<std::string>{"30.3.1995"}));
}

TEST(TransPlanningTest, DeletedAccountLosesItsEventsAndGetsNoNewOnes) {
  Account a = InterestAccount(AccountKind::Current, 3, -2);
  a.FeePeriod = 1;
  TransColl agenda;
  agenda.PlanItem(TransKind::InterestDue, a, {1, 1, 1995});
  agenda.PlanItem(TransKind::FeesDue, a, {1, 1, 1995});
  Account other = InterestAccount(AccountKind::Savings, 12, -2);
  other.Number = 4;
  agenda.PlanItem(TransKind::InterestDue, other, {1, 1, 1995});
  ASSERT_EQ(agenda.Count(), 3);

  Account placeholder = NewAccount(AccountKind::Deleted);
  placeholder.Number = a.Number;
  agenda.PlanItem(TransKind::InterestDue, placeholder, {1, 1, 1995});
  agenda.PlanItem(TransKind::FeesDue, placeholder, {1, 1, 1995});
  ASSERT_EQ(agenda.Count(), 1);
  EXPECT_EQ(agenda.ItemAt(0)->Ref, 4);
}

}  // namespace
}  // namespace store
