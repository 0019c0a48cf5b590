#include "analysis/chart_aggregation.h"

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "analysis/chart_params.h"
#include "base/date_format.h"
#include "base/date_text.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/acquired.h"
#include "store/booking_range.h"
#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store/kat_record.h"
#include "store/kat_table.h"

namespace analysis {
namespace {

// The key field KATEGORIE holds at most this many characters.
constexpr std::size_t kCodeCapacity = 16;
// The highest booking number the course ranges reach.
constexpr std::int32_t kLastBookingNumber = 2000000;
constexpr base::TDate kEarliestDate{1, 1, 1900};

ChartCategory CategoryOf(const store::TKatRecord& record) {
  return {record.INDEX, record.FATHERINDEX, record.NUMSONS, record.ALPHAINDEX, record.NAME};
}

bool Within(const base::TDate& date, const base::TDate& from, const base::TDate& to) {
  return !(date < from) && !(to < date);
}

std::string CutLabel(std::string label) {
  if (label.size() > kLabelCapacity) label.resize(kLabelCapacity);
  return label;
}

// The bookings of one series in key order, and what a series does with them.
struct SeriesWalk {
  std::function<bool(const store::TBuchRecord&)> qualifies;
  std::function<void(const store::TBuchRecord&, double&)> apply;
};

// Emits steps.points points from `from` on: each point holds the running value after the
// qualifying bookings dated before the next point's start. The first point's label
// names the series.
void WalkSeries(store::TRangeCursor& view, const SeriesWalk& walk, double running, base::TDate from,
                const TimeSteps& steps, const std::string& name, ChartItems& out) {
  store::TBuchRecord booking;
  bool have = view.First(booking) != 0;
  const auto advance = [&] {
    do {
      have = view.Next(booking) != 0;
    } while (have && !walk.qualifies(booking));
  };
  if (have && !walk.qualifies(booking)) advance();
  base::TDate start = from;
  base::TDate end = AdvanceByStep(start, steps.pointStep);
  base::TDate label = from;
  for (int point = 0; point < steps.points;) {
    if (have && !(booking.DATUM < start) && booking.DATUM < end) {
      walk.apply(booking, running);
      advance();
      continue;
    }
    ChartItem item;
    if (!(start < label)) {
      label = AdvanceByStep(label, steps.labelStep);
      item.Label = base::FormatDate(start, base::DateFormat::kDayMonthShortYear);
      if (point == 0) item.Label = CutLabel(item.Label + "|" + name);
    }
    item.Value = running;
    out.push_back(std::move(item));
    ++point;
    start = end;
    end = AdvanceByStep(end, steps.pointStep);
  }
}

}  // namespace

std::size_t RemoveEmptyItems(ChartItems& items) {
  std::erase_if(items, [](const ChartItem& item) { return item.Value == 0.0; });
  return items.size();
}

std::string BranchEnd(const std::string& code) {
  std::string end = code + "Z";
  if (end.size() > kCodeCapacity) end.resize(kCodeCapacity);
  return end;
}

std::optional<ChartCategory> TChartAggregation::ReadCategory(std::int32_t index) const {
  store::TAcquired access(*m_sources.kat);
  store::TKatRecord record;
  if (!m_sources.kat->ReadByKey(index, record)) return std::nullopt;
  return CategoryOf(record);
}

std::vector<ChartCategory> TChartAggregation::Sons(std::int32_t index, std::size_t limit) const {
  store::TAcquired access(*m_sources.kat);
  store::TRangeCursor sons(*m_sources.kat, 1, {store::TKatRecord::kFatherindex});
  store::TKatRecord key;
  key.FATHERINDEX = index;
  std::vector<ChartCategory> out;
  if (sons.SetKey(key) != store::kDbOk) return out;
  store::TKatRecord row;
  for (std::int32_t k = sons.First(row); k != 0 && out.size() < limit; k = sons.Next(row)) {
    // The root may name itself as its father; it is no son of its own.
    if (row.INDEX != index) out.push_back(CategoryOf(row));
  }
  return out;
}

double TChartAggregation::SumOfCodes(const std::string& low, const std::string& high,
                                     base::TDate from, base::TDate to, int sign) const {
  store::TBookingStore& buch = *m_sources.buch;
  store::TAcquired access(buch);
  store::TRangeCursor* byCode = buch.ByCategoryKey();
  if (byCode == nullptr) return 0.0;
  store::TBuchRecord lower;
  store::TBuchRecord upper;
  lower.KATEGORIE = low;
  upper.KATEGORIE = high;
  store::TDateView view(*byCode, lower, upper);
  double sum = 0.0;
  store::TBuchRecord b;
  for (std::int32_t k = view.First(b); k != 0; k = view.Next(b)) {
    if (!b.IsExecuted() || !Within(b.DATUM, from, to)) continue;
    if (sign > 0) {
      if (b.BETRAG > 0) sum += b.BETRAG;
    } else if (sign < 0) {
      if (b.BETRAG < 0) sum -= b.BETRAG;
    } else {
      sum += b.BETRAG;
    }
  }
  return sum;
}

std::optional<ShareResult> TChartAggregation::Share(base::TDate from, base::TDate to, bool income,
                                                    std::int32_t index) const {
  store::TAcquired kat(*m_sources.kat);
  store::TAcquired buch(*m_sources.buch);
  std::optional<ChartCategory> category = ReadCategory(index);
  if (!category) return std::nullopt;
  const int sign = income ? 1 : -1;
  ShareResult result;
  result.category = *category;
  ChartItem own;
  own.Key = category->index;
  own.Label = CutLabel(category->name);
  own.Value = SumOfCodes(category->code, category->code, from, to, sign);
  result.items.push_back(own);
  // As many items as NUMSONS announces; sons that are not found leave theirs empty.
  for (const ChartCategory& son : Sons(index, category->sons)) {
    ChartItem item;
    item.Key = son.index;
    item.Label = CutLabel(son.name);
    item.HasSons = son.sons != 0;
    item.Value = SumOfCodes(son.code, BranchEnd(son.code), from, to, sign);
    result.items.push_back(std::move(item));
  }
  result.separated = own.Value != 0.0 ? 1 : 0;
  RemoveEmptyItems(result.items);
  return result;
}

ChartItems TChartAggregation::Comparison(base::TDate from, base::TDate to,
                                         const std::vector<std::int32_t>& indexes) const {
  store::TAcquired kat(*m_sources.kat);
  store::TAcquired buch(*m_sources.buch);
  ChartItems items;
  for (const std::int32_t index : indexes) {
    ChartItem item;
    item.Key = index;
    if (std::optional<ChartCategory> category = ReadCategory(index)) {
      item.Label = CutLabel(category->name);
      item.HasSons = category->sons != 0;
      item.Value = SumOfCodes(category->code, BranchEnd(category->code), from, to, 0);
    }
    items.push_back(std::move(item));
  }
  return items;
}

void TChartAggregation::AccountSeries(std::int32_t account, base::TDate from,
                                      const TimeSteps& steps, base::TDate to,
                                      const std::string& name, ChartItems& out) const {
  store::TBookingStore& buch = *m_sources.buch;
  store::TAcquired access(buch);
  store::TRangeCursor* byAccount = buch.AccountByDate();
  const auto qualifies = [](const store::TBuchRecord& b) {
    return b.IsExecuted() && b.Kind() != store::BookingKind::kSplitPart;
  };
  double start = 0.0;
  store::TBuchRecord lower;
  store::TBuchRecord upper;
  lower.KONTO = account;
  upper.KONTO = account;
  if (byAccount != nullptr) {
    // The balance the account had before `from`: the last balance-carrying booking of
    // the range 1.1.1900 ... from dated before from.
    lower.DATUM = kEarliestDate;
    lower.INDEX = 0;
    upper.DATUM = from;
    upper.INDEX = kLastBookingNumber;
    store::TDateView before(*byAccount, lower, upper);
    store::TBuchRecord b;
    for (std::int32_t k = before.Last(b); k != 0; k = before.Prev(b)) {
      if (qualifies(b) && b.DATUM < from) {
        start = b.SOLLHABEN;
        break;
      }
    }
  }
  lower.DATUM = from;
  upper.DATUM = to;
  if (byAccount == nullptr) {
    out.resize(out.size() + static_cast<std::size_t>(steps.points));
    return;
  }
  const SeriesWalk walk{qualifies,
                        [](const store::TBuchRecord& b, double& value) { value = b.SOLLHABEN; }};
  store::TDateView view(*byAccount, lower, upper);
  WalkSeries(view, walk, start, from, steps, name, out);
}

void TChartAggregation::CategorySeries(std::int32_t category, base::TDate from,
                                       const TimeSteps& steps, base::TDate to,
                                       const std::string& name, ChartItems& out) const {
  store::TBookingStore& buch = *m_sources.buch;
  store::TAcquired access(buch);
  store::TRangeCursor* byCategory = buch.CategoryByDate();
  store::TBuchRecord lower;
  store::TBuchRecord upper;
  lower.KATRECID = category;
  lower.DATUM = from;
  lower.INDEX = 0;
  upper.KATRECID = category;
  upper.DATUM = to;
  upper.INDEX = kLastBookingNumber;
  if (byCategory == nullptr) {
    out.resize(out.size() + static_cast<std::size_t>(steps.points));
    return;
  }
  const SeriesWalk walk{[](const store::TBuchRecord& b) { return b.IsExecuted(); },
                        [](const store::TBuchRecord& b, double& value) { value += b.BETRAG; }};
  store::TDateView view(*byCategory, lower, upper);
  WalkSeries(view, walk, 0.0, from, steps, name, out);
}

CourseResult TChartAggregation::Course(base::TDate from, base::TDate to,
                                       const std::vector<std::int32_t>& codes) const {
  store::TAcquired kat(*m_sources.kat);
  store::TAcquired buch(*m_sources.buch);
  CourseResult result;
  result.steps = ChooseTimeSteps(from, to);
  for (const std::int32_t code : codes) {
    if (code >= kAccountCodeBase) {
      const std::int32_t number = code - kAccountCodeBase;
      const store::Account* account =
          m_sources.accounts != nullptr ? m_sources.accounts->At(number) : nullptr;
      if (m_sources.accounts != nullptr) m_sources.accounts->TakeError();
      AccountSeries(number, from, result.steps, to, account != nullptr ? account->Name : "",
                    result.items);
    } else {
      const std::optional<ChartCategory> category = ReadCategory(code);
      CategorySeries(code, from, result.steps, to, category ? category->name : "", result.items);
    }
    ++result.series;
  }
  return result;
}

std::vector<std::int32_t> TChartAggregation::Subcategories(std::int32_t index, bool* more) const {
  std::vector<std::int32_t> out;
  for (const ChartCategory& son : Sons(index, kMaxComparisonCategories + 1)) {
    out.push_back(son.index);
  }
  if (more != nullptr) *more = out.size() > static_cast<std::size_t>(kMaxComparisonCategories);
  if (out.size() > static_cast<std::size_t>(kMaxComparisonCategories)) {
    out.resize(kMaxComparisonCategories);
  }
  return out;
}

std::int32_t TChartAggregation::GrandparentOf(std::int32_t index) const {
  const std::optional<ChartCategory> category = ReadCategory(index);
  if (!category) return 0;
  const std::optional<ChartCategory> father = ReadCategory(category->father);
  return father ? father->father : 0;
}

namespace {

ChartSourcesProvider& Provider() {
  static ChartSourcesProvider provider;
  return provider;
}

}  // namespace

TChartTablesHold::TChartTablesHold(const ChartSources& sources) : m_sources(sources) {
  if (!m_sources.Complete()) return;
  m_sources.kat->Acquire();
  m_sources.buch->Acquire();
}

TChartTablesHold::~TChartTablesHold() {
  if (!m_sources.Complete()) return;
  m_sources.buch->Release();
  m_sources.kat->Release();
}

ChartSourcesProvider SetChartSourcesProvider(ChartSourcesProvider provider) {
  return std::exchange(Provider(), std::move(provider));
}

ChartSources CurrentChartSources() {
  return Provider() ? Provider()() : ChartSources{};
}

}  // namespace analysis
