#include "recipients/recipient_list.h"

#include <algorithm>
#include <cctype>

#include "base/number_text.h"
#include "recipients/recipient_sources.h"
#include "store/account_collection.h"
#include "store/adr_record.h"
#include "store/db_table.h"

namespace recipients {
namespace {

std::string WholeNumber(double value) {
  if (!IsGiven(value)) return {};
  return base::FormatNumber(value, 0, false);
}

}  // namespace

std::string FilledLineText(const RecipientEntry& entry) {
  if (entry.Name.empty()) return entry.ShortName;
  return entry.ShortName + ", " + entry.Name;
}

std::string EditedLineText(const RecipientEntry& entry) {
  return entry.ShortName + ", " + entry.Name;
}

RecipientDetails DetailsOf(const RecipientEntry& entry) {
  RecipientDetails d;
  d.bankName = entry.BankName;
  d.bankCode = WholeNumber(entry.BankCode);
  d.accountNumber = WholeNumber(entry.AccountNumber);
  d.address = entry.Street;
  if (!entry.City.empty()) d.address += ", " + entry.City;
  if (!entry.Phone.empty()) d.address += ", " + entry.Phone;
  d.info = entry.Info;
  return d;
}

bool LineTextLess(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

void TRecipientList::Fill(RecipientContent content, bool withUnnamed) {
  m_lines.clear();
  const RecipientSources sources = CurrentRecipientSources();
  if (content != RecipientContent::kRecipients && sources.accounts != nullptr) {
    for (int n = 0; n < sources.accounts->Count(); ++n) {
      const store::Account* account = sources.accounts->ItemAt(n);
      if (account == nullptr || account->IsDeleted()) continue;
      m_lines.push_back({account->Name, false, n});
    }
  }
  if (content != RecipientContent::kOwnAccounts && sources.adr != nullptr &&
      sources.adr->Acquire()) {
    store::TDbCursor* cursor = sources.adr->Cursor();
    std::unique_ptr<store::TDbCursor> walk = cursor ? cursor->Clone(false) : nullptr;
    if (walk) {
      walk->GotoBegin();
      store::TAdrRecord record;
      while (walk->Next() == store::kDbOk && walk->Read(record) == store::kDbOk) {
        RecipientEntry entry;
        entry.ShortName = record.BEZEICHNER;
        entry.Name = record.NAME;
        m_lines.push_back({FilledLineText(entry), true, record.IDX});
      }
    }
    sources.adr->Release();
  }
  std::stable_sort(
      m_lines.begin(), m_lines.end(),
      [](const RecipientLine& a, const RecipientLine& b) { return LineTextLess(a.text, b.text); });
  m_unnamedFirst = withUnnamed && content != RecipientContent::kOwnAccounts;
  if (m_unnamedFirst) m_lines.insert(m_lines.begin(), {kUnnamedLine, true, kUnnamedKey});
}

const RecipientLine* TRecipientList::At(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return &m_lines[static_cast<std::size_t>(i)];
}

int TRecipientList::Add(RecipientLine line) {
  const auto begin = m_lines.begin() + (m_unnamedFirst ? 1 : 0);
  const auto at = std::upper_bound(
      begin, m_lines.end(), line,
      [](const RecipientLine& a, const RecipientLine& b) { return LineTextLess(a.text, b.text); });
  const auto inserted = m_lines.insert(at, std::move(line));
  return static_cast<int>(inserted - m_lines.begin());
}

int TRecipientList::Remove(int i) {
  if (i < 0 || i >= Count()) return std::min(i, Count() - 1);
  m_lines.erase(m_lines.begin() + i);
  if (m_lines.empty()) return -1;
  return std::min(i, Count() - 1);
}

}  // namespace recipients
