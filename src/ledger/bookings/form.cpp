#include "ledger/bookings/form.h"

#include <algorithm>
#include <cmath>

#include "base/beep.h"
#include "base/date_format.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_text.h"
#include "base/periods.h"
#include "ledger/bookings/checks.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/lookup_p.h"
#include "platform/clock.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "store/account.h"
#include "store/booking_store.h"

namespace ledger {

namespace id = booking_id;

namespace {

constexpr std::size_t kAmountColumn = 18;
constexpr const char* kLineGap = "    ";

// A repetition is 0 ... 12 months; a negative number of months means nothing.
bool MonthsCheck(platform::FieldAccess& fields, double value) {
  return platform::NotNegative(fields, value) && platform::AtMostTwelve(fields, value);
}

void Refuse(platform::FieldAccess& fields, const char* text, const char* caption, int focus,
            bool beep = true) {
  if (beep) base::Beep();
  platform::ShowMessageBox(text, caption, platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                           fields.FieldWindow());
  fields.FocusField(focus);
}

// A question whose "Ja" sends the user back to the field.
bool WantsToReturn(platform::FieldAccess& fields, const char* question, int focus) {
  if (platform::ShowMessageBox(question, kTextCaption, platform::BoxIcon::Question,
                               platform::BoxButtons::YesNo,
                               fields.FieldWindow()) != platform::IDYES) {
    return false;
  }
  fields.FocusField(focus);
  return true;
}

SplitEntry EntryOf(const store::TBuchRecord& r) {
  SplitEntry e;
  e.Category = CategoryRef{r.KATRECID, r.KATNAME, r.KATEGORIE, r.STEUER};
  e.Amount = base::IsEmpty(r.BETRAG) ? 0.0 : std::fabs(r.BETRAG);
  e.StoredIndex = r.INDEX;
  return e;
}

}  // namespace

std::string SplitLine(double amount, const std::string& name) {
  std::string number = base::FormatMoney(amount);
  if (number.size() < kAmountColumn) number.insert(0, kAmountColumn - number.size(), ' ');
  return number + kLineGap + name;
}

BookingForm::BookingForm(std::int32_t accountNumber, const store::Account* account,
                         const store::TBuchRecord* edited, bool copy)
    : m_accountNumber(accountNumber), m_account(account) {
  if (edited == nullptr) return;
  m_edited = *edited;
  m_mode = copy ? BookingMode::kCopy : BookingMode::kChange;
  const store::TBuchRecord& r = *m_edited;
  m_to.Id = r.EMPFAENGER;
  m_to.Kind = r.EMPFTYPE;
  m_to.Name = r.EMPFNAME;
  m_type =
      r.BETRAGTYPE <= store::ToByte(AmountType::kTransfer) ? r.AmountKind() : AmountType::kExpense;
  m_action = r.AKTION <= store::ToByte(Execution::kTransferPrint) ? r.Route() : Execution::kManual;
  m_recurring = r.PERIODE != 0;
  m_readOnly = IsReceivingSide(r);
  m_categoryText = r.KATNAME;
  // A transfer names no category: turned into an expense it needs one chosen.
  if (r.Kind() != store::BookingKind::kSplitParent && m_type != AmountType::kTransfer) {
    m_splits.push_back(EntryOf(r));
  }
}

void BookingForm::Load(BookingContext& context) {
  if (!m_edited) return;
  const store::TBuchRecord& r = *m_edited;
  if (r.Kind() == store::BookingKind::kSplitParent) {
    store::TAcquired acquired(context.Buch);
    m_splits.clear();
    for (const store::TBuchRecord& part : detail::FindByField<store::TBuchRecord>(
             context.Buch, store::TBuchRecord::kFatherindex, r.INDEX)) {
      m_splits.push_back(EntryOf(part));
    }
  }
  if (m_splits.size() > 1) {
    m_categoryText = kSplitParentName;
    m_lines.clear();
    for (const SplitEntry& e : m_splits) m_lines.push_back(SplitLine(e.Amount, e.Category.Name));
    m_listEnabled = true;
  }
  if (r.TERMIN != 0) LoadDeadlines(context.Frist, r.INDEX, m_deadlines);
}

std::string BookingForm::Caption() const {
  std::string caption = m_mode == BookingMode::kNew      ? "Neue Buchung"
                        : m_mode == BookingMode::kChange ? "Buchung ändern"
                                                         : "Buchung kopieren";
  return caption + " - [" + (m_account != nullptr ? m_account->Name : std::string()) + "]";
}

std::string BookingForm::DeadlinesText() const {
  return AnyDeadlineActive(m_deadlines) ? kDeadlinesGivenText : kNoDeadlinesText;
}

std::map<int, std::string> BookingForm::InitialTexts() const {
  std::map<int, std::string> t;
  const auto date = [](const base::TDate& d) {
    return base::IsEmpty(d) ? std::string() : base::FormatDate(d, base::DateFormat::kDayMonthYear);
  };
  t[id::kMonths] = "1";
  t[id::kEndDate] = "";
  t[id::kRecipientText] = kUnnamed;
  t[id::kDeadlinesText] = DeadlinesText();
  if (!m_edited) {
    t[id::kDate] = date(platform::Today());
    t[id::kAmount] = "";
    t[id::kCategoryText] = kUnnamed;
    t[id::kText] = "";
    return t;
  }
  const store::TBuchRecord& r = *m_edited;
  if (!r.EMPFNAME.empty()) t[id::kRecipientText] = r.EMPFNAME;
  t[id::kText] = r.BUCHTEXT;
  t[id::kDate] = date(r.DATUM);
  t[id::kAmount] =
      base::IsEmpty(r.BETRAG) ? std::string() : base::FormatNumber(std::fabs(r.BETRAG), 2);
  if (r.PERIODE != 0) t[id::kMonths] = std::to_string(std::max<int>(r.PERIODE, 1));
  t[id::kEndDate] = date(r.ENDE);
  t[id::kCategoryText] = m_categoryText.empty() ? kUnnamed : m_categoryText;
  return t;
}

void BookingForm::SetType(AmountType type) {
  m_type = type;
  m_action = Execution::kManual;
}

std::map<int, bool> BookingForm::EnabledControls() const {
  const bool expense = m_type == AmountType::kExpense;
  const bool income = m_type == AmountType::kIncome;
  const bool transfer = m_type == AmountType::kTransfer;
  std::map<int, bool> on;
  on[id::kCategoryButton] = expense || income;
  on[id::kCategoryText] = expense || income;
  on[id::kRecipientButton] = expense || transfer;
  on[id::kRecipientText] = expense || transfer;
  on[id::kDeadlinesButton] = expense || income;
  on[id::kDeadlinesText] = expense || income;
  on[id::kSplitList] = (expense || income) && m_listEnabled;
  on[id::kRecurring] = true;
  for (int control = id::kAfter; control <= id::kEndDate; ++control) on[control] = m_recurring;
  on[id::kManual] = true;
  on[id::kDatexJ] = expense && m_account != nullptr && m_account->DatexJ;
  on[id::kDiskClearing] = expense && m_account != nullptr && m_account->DiskClearing;
  on[id::kTransferPrint] = expense && m_account != nullptr && m_account->TransferPrint;
  for (int control : {id::kDate, id::kAmount, id::kText, id::kExpense, id::kIncome, id::kTransfer,
                      platform::IDOK}) {
    on[control] = true;
  }
  if (m_readOnly) {
    for (auto& [control, enabled] : on) enabled = false;
  }
  return on;
}

void BookingForm::ApplyCategoryChoice(const CategoryChoice& choice) {
  const bool keepsPositions = m_mode != BookingMode::kNew;
  if (m_replace) {
    m_lines.clear();
    m_partsEntered = 0;
    if (keepsPositions && m_splits.size() == 1 && choice.Partial) m_splits.clear();
    // A new booking has no stored parts whose places could be reused: the replaced entries
    // go, or they would be stored beside the new ones.
    if (!keepsPositions) m_splits.clear();
    m_replace = false;
  }
  if (choice.Partial) {
    m_categoryText = kSplitParentName;
    m_listEnabled = true;
    m_lines.push_back(SplitLine(choice.Amount, choice.Category.Name));
  } else {
    m_lines.clear();
    m_listEnabled = false;
    m_categoryText = choice.Category.Name;
  }
  SplitEntry entry;
  entry.Category = choice.Category;
  entry.Amount = std::fabs(choice.Amount);
  if (keepsPositions) {
    const std::size_t pos = static_cast<std::size_t>(m_partsEntered);
    if (pos < m_splits.size()) {
      entry.StoredIndex = m_splits[pos].StoredIndex;
      m_splits[pos] = entry;
    } else {
      m_splits.push_back(entry);
    }
    ++m_partsEntered;
  } else {
    if (!choice.Partial) m_splits.clear();
    m_splits.push_back(entry);
    ++m_partsEntered;
  }
}

void BookingForm::SetSingleCategory(const CategoryRef& category) {
  SplitEntry entry;
  entry.Category = category;
  if (!m_splits.empty()) entry.StoredIndex = m_splits.front().StoredIndex;
  m_splits.assign(1, entry);
  m_partsEntered = 0;
  m_lines.clear();
  m_listEnabled = false;
  m_categoryText = category.Name;
}

void BookingForm::ClearCategory() {
  m_splits.clear();
  m_partsEntered = 0;
  m_lines.clear();
  m_listEnabled = false;
  m_categoryText.clear();
}

bool BookingForm::Ok(platform::FieldAccess& fields, BookingEntry& entry) {
  const bool transfer = m_type == AmountType::kTransfer;
  // 1. A transfer goes to one of the user's accounts.
  if (transfer && !m_to.Given()) {
    Refuse(fields, kTransferNeedsRecipientText, kWrongInputCaption, m_recipientFocus);
    return false;
  }
  // 2. The text, which a split booking should have.
  std::string text;
  platform::ReadText(fields, id::kText, text, "");
  if (m_partsEntered > 1 && text.empty() && WantsToReturn(fields, kSplitTextQuestion, id::kText)) {
    return false;
  }
  // 3. Amount and date.
  double amount = 0.0;
  base::TDate date;
  if (!platform::ReadNumber(fields, id::kAmount, amount, 2, &platform::PositiveBelowMillion,
                            true)) {
    return false;
  }
  if (!platform::ReadDate(fields, id::kDate, date, base::DateFormat::kDayMonthYear)) return false;
  // 4. The repetition.
  std::int16_t period = 0;
  base::TDate end = base::EmptyDate;
  if (m_recurring) {
    double months = 0.0;
    if (!platform::ReadNumber(fields, id::kMonths, months, 0, &MonthsCheck, false)) return false;
    if (!platform::ReadDate(fields, id::kEndDate, end, base::DateFormat::kDayMonthYear,
                            base::EmptyDate)) {
      return false;
    }
    if (!base::IsEmpty(end)) {
      // The end falls on the booking's day of the month (or the end of a shorter month).
      end.day = static_cast<std::uint8_t>(
          std::min<int>(date.day, base::DaysInMonth(end.month, end.year)));
    }
    period = static_cast<std::int16_t>(months);
  }
  // 5. A category, unless it is a transfer.
  if (m_splits.empty() && !transfer) {
    Refuse(fields, kNoCategoryText, kWrongInputCaption, m_categoryFocus);
    return false;
  }
  // 6. Income has no recipient.
  Recipient to = m_type == AmountType::kIncome ? Recipient{} : m_to;
  // 7. The parts add up to the amount; a single entry takes it.
  std::vector<SplitEntry> splits = transfer ? std::vector<SplitEntry>{} : m_splits;
  if (splits.size() > 1) {
    if (!SplitSumMatches(splits, m_partsEntered, amount)) {
      Refuse(fields, kSplitSumText, kSplitSumCaption, id::kAmount, false);
      return false;
    }
  } else if (splits.size() == 1) {
    splits.front().Amount = amount;
  }
  // 8. A booking paid by a channel needs someone to pay.
  if (PaymentNeedsRecipient(m_action) && !to.Given()) {
    Refuse(fields, kPaymentNeedsRecipientText, kWrongInputCaption, m_recipientFocus);
    return false;
  }
  // 9. Entries beyond those entered since the dialog opened are left over from the stored
  // booking.
  if (m_mode != BookingMode::kNew && splits.size() > 1 && m_partsEntered > 0 &&
      splits.size() > static_cast<std::size_t>(m_partsEntered)) {
    splits.resize(static_cast<std::size_t>(m_partsEntered));
    if (splits.size() == 1) splits.front().Amount = amount;
  }
  // 10. A printed transfer form should say what it is for.
  if (m_action == Execution::kTransferPrint && text.empty() &&
      WantsToReturn(fields, kPrintTextQuestion, id::kText)) {
    return false;
  }

  entry = BookingEntry{};
  entry.Mode = m_mode;
  entry.Account = m_accountNumber;
  entry.Edited = m_edited;
  entry.Date = date;
  entry.Amount = amount;
  entry.Type = m_type;
  entry.Action = m_action;
  entry.Period = period;
  entry.End = end;
  entry.Text = text;
  entry.To = to;
  entry.Splits = std::move(splits);
  entry.Deadlines = m_deadlines;
  entry.DeadlinesGiven = !transfer && AnyDeadlineActive(m_deadlines);
  return true;
}

}  // namespace ledger
