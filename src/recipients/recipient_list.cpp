#include "recipients/recipient_list.h"

#include <algorithm>
#include <cctype>

#include "base/number_text.h"
#include "recipients/recipient_sources.h"
#include "store/account_collection.h"
#include "store/adr_record.h"
#include "store/db_table.h"

namespace recipients {
std::string WholeNumberText(double number) {
  return IsGiven(number) ? base::FormatNumber(number, 0, false) : std::string();
}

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
  d.bankCode = WholeNumberText(entry.BankCode);
  d.accountNumber = WholeNumberText(entry.AccountNumber);
  d.address = entry.Street;
  if (!entry.City.empty()) d.address += ", " + entry.City;
  if (!entry.Phone.empty()) d.address += ", " + entry.Phone;
  d.info = entry.Info;
  d.foreignIban = entry.Iban;
  d.foreignBic = entry.Bic;
  return d;
}

namespace {

// The text as the list box orders it: letters without case, umlauts as their vowel and ß
// as "ss" (so "Ärzte" stands between "Apotheke" and "Bank").
std::string SortKey(const std::string& text) {
  std::string key;
  key.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xC3 && i + 1 < text.size()) {
      const unsigned char next = static_cast<unsigned char>(text[i + 1]);
      const char* folded = nullptr;
      switch (next) {
        case 0xA4:
        case 0x84:
          folded = "a";
          break;  // ä Ä
        case 0xB6:
        case 0x96:
          folded = "o";
          break;  // ö Ö
        case 0xBC:
        case 0x9C:
          folded = "u";
          break;  // ü Ü
        case 0x9F:
          folded = "ss";
          break;  // ß
        default:
          break;
      }
      if (folded != nullptr) {
        key += folded;
        ++i;
        continue;
      }
    }
    key += static_cast<char>(std::tolower(c));
  }
  return key;
}

}  // namespace

bool LineTextLess(const std::string& a, const std::string& b) {
  const std::string ka = SortKey(a);
  const std::string kb = SortKey(b);
  if (ka != kb) return ka < kb;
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
