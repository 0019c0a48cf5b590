#include "ledger/window/rows.h"

#include "store/booking_range.h"
#include "store/booking_store.h"
#include "store/db_cursor.h"

namespace ledger {
namespace {

// Lines kept between two refills; a list shows a few dozen, paging reads a screen more.
constexpr std::size_t kCacheLines = 2048;

}  // namespace

LedgerLine LedgerLine::From(const store::TBuchRecord& booking) {
  LedgerLine line;
  line.index = booking.INDEX;
  line.account = booking.KONTO;
  line.date = booking.DATUM;
  line.category = booking.KATNAME;
  line.recipient = booking.EMPFNAME;
  line.amount = booking.BETRAG;
  line.balance = booking.SOLLHABEN;
  line.amountType = booking.BETRAGTYPE;
  line.kind = booking.BUCHTYPE;
  return line;
}

TLedgerRows::TLedgerRows(store::TBookingStore& buch) : m_buch(buch) {}

TLedgerRows::~TLedgerRows() = default;

void TLedgerRows::ShowAccount() {
  m_selection = nullptr;
  m_selected.clear();
  m_selected.shrink_to_fit();
  Refill();
}

void TLedgerRows::ShowSelection(store::TRangeCursor& selection) {
  m_selection = &selection;
  Refill();
}

void TLedgerRows::Refill() {
  m_counted = false;
  m_cache.clear();
}

std::uint32_t TLedgerRows::TableChangeCounter() const {
  return m_buch.ChangeCounter();
}

int TLedgerRows::Count() {
  if (m_counted && m_changeCounter != m_buch.ChangeCounter()) Refill();
  if (m_counted) return m_bookings + 1;
  m_counted = true;
  m_changeCounter = m_buch.ChangeCounter();
  m_bookings = 0;
  m_first = 0;
  if (m_selection != nullptr) {
    m_selected.clear();
    store::TBuchRecord b;
    for (std::int32_t i = m_selection->First(b); i != 0; i = m_selection->Next(b)) {
      m_selected.push_back(i);
    }
    m_bookings = static_cast<int>(m_selected.size());
    return m_bookings + 1;
  }
  store::TDateView* view = m_buch.DateView();
  if (view == nullptr) return 1;
  m_first = view->FirstNumber();
  const std::int32_t last = view->LastNumber();
  if (m_first != 0 && last >= m_first) m_bookings = last - m_first + 1;
  if (!m_cursor && view->Cursor() != nullptr) m_cursor = view->Cursor()->Clone(false);
  return m_bookings + 1;
}

bool TLedgerRows::Line(int row, LedgerLine& line) {
  const int count = Count();
  if (row < 0 || row >= count) return false;
  if (row == count - 1) {
    line = LedgerLine{};
    return true;
  }
  if (auto it = m_cache.find(row); it != m_cache.end()) {
    line = it->second;
    return true;
  }
  if (!ReadRow(row, line)) return false;
  if (m_cache.size() >= kCacheLines) m_cache.clear();
  m_cache.emplace(row, line);
  return true;
}

bool TLedgerRows::ReadRow(int row, LedgerLine& line) {
  ++m_reads;
  if (m_selection != nullptr) {
    if (!m_buch.ReadByKey(m_selected[static_cast<std::size_t>(row)], m_record)) return false;
  } else {
    if (!m_cursor || m_cursor->GotoRecord(m_first + row) != store::kDbOk ||
        m_cursor->Read(m_record) != store::kDbOk) {
      return false;
    }
  }
  line = LedgerLine::From(m_record);
  return true;
}

int TLedgerRows::RowOf(std::int32_t index) {
  const int count = Count();
  if (index == 0) return count - 1;
  if (m_selection != nullptr) {
    for (std::size_t i = 0; i < m_selected.size(); ++i) {
      if (m_selected[i] == index) return static_cast<int>(i);
    }
    return -1;
  }
  return AccountRowOf(index);
}

int TLedgerRows::AccountRowOf(std::int32_t index) {
  if (m_bookings == 0 || !m_cursor) return -1;
  store::TBuchRecord probe;
  if (!m_buch.ReadByKey(index, probe)) return -1;
  if (probe.KONTO != m_buch.CurrentAccount() || !base::IsEmptyLong(probe.FATHERINDEX)) return -1;
  // Bookings of one day follow each other by INDEX: from the first of the day the
  // booking is a few steps on.
  const store::TDbStatus found = m_cursor->Search(probe, 2, 3);
  if (found != store::kDbOk && found != store::kDbRecordNotFound) return -1;
  for (std::int32_t number = m_cursor->RecordNumber(); number != 0;
       number = m_cursor->Next() == store::kDbOk ? m_cursor->RecordNumber() : 0) {
    const int row = number - m_first;
    if (row < 0 || row >= m_bookings) return -1;
    if (m_cursor->Read(m_record) != store::kDbOk) return -1;
    if (m_record.INDEX == index) return row;
    if (m_record.DATUM != probe.DATUM) return -1;
  }
  return -1;
}

}  // namespace ledger
