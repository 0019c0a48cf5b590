#include "recipients/bank_lookup.h"

#include <cstdlib>

#include "engine/text_prefix.h"
#include "store/blz_record.h"
#include "store/blz_table.h"

namespace recipients {
namespace {

const BankLine kMissingLine{kUnreadableLine, kUnreadableLine, false};

}  // namespace

TBankLookup::~TBankLookup() {
  if (m_open) m_blz.Release();
}

bool TBankLookup::Open() {
  if (m_open) return true;
  if (!m_blz.Acquire()) return false;
  m_open = true;
  store::TDbCursor* primary = m_blz.Cursor();
  const std::int32_t count = primary != nullptr ? primary->RecordCount() : 0;
  m_byCode.assign(static_cast<std::size_t>(count > 0 ? count : 0), kMissingLine);
  m_byName = m_byCode;
  store::TBlzRecord record;
  for (std::int32_t number = 1; number <= count; ++number) {
    if (primary->GotoRecord(number) != store::kDbOk || primary->Read(record) != store::kDbOk) {
      continue;
    }
    const auto i = static_cast<std::size_t>(number - 1);
    m_byCode[i] = {record.BLZ1, record.NAME1, true};
    m_byName[i] = {record.BLZ2, record.NAME2, true};
  }
  return true;
}

const BankLine& TBankLookup::Line(int i, BankOrder order) const {
  const std::vector<BankLine>& lines = order == BankOrder::kByCode ? m_byCode : m_byName;
  if (i < 0 || i >= static_cast<int>(lines.size())) return kMissingLine;
  return lines[static_cast<std::size_t>(i)];
}

int TBankLookup::Search(std::string_view typed, BankOrder order) {
  if (Count() == 0) return -1;
  store::TDbCursor* cursor = order == BankOrder::kByCode ? m_blz.CodeCursor() : m_blz.NameCursor();
  if (cursor == nullptr) return Count() - 1;
  store::TBlzRecord probe;
  if (order == BankOrder::kByCode) {
    probe.BLZ1 = std::string(typed);
  } else {
    probe.NAME2 = UpperCase(typed);
  }
  const store::TDbStatus status = cursor->Search(probe, 2, 1);
  store::TBlzRecord found;
  if ((status != store::kDbOk && status != store::kDbRecordNotFound) ||
      cursor->State() != store::TCursorState::kOnRecord || cursor->Read(found) != store::kDbOk) {
    return Count() - 1;
  }
  // Line i is record i + 1; a record outside the counted lines is the last one.
  const int line = found.INDEX - 1;
  return line >= 0 && line < Count() ? line : Count() - 1;
}

std::optional<std::size_t> TBankLookup::TypedEnd(std::string_view key, std::string_view typed) {
  // The delivered BLZ is made with the international order (letters without case or
  // accent), which its name index is searched with.
  return engine::MatchedPrefixBytes(key, typed, 'i');
}

BankChoice TBankLookup::Choice(int i, BankOrder order) const {
  const BankLine& line = Line(i, order);
  if (!line.readable) return {};
  return {std::strtod(line.code.c_str(), nullptr), line.name};
}

std::string UpperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < text.size()) {
      // ä ö ü (U+00E4, U+00F6, U+00FC) to Ä Ö Ü: the second byte moves down by 0x20.
      const unsigned char next = static_cast<unsigned char>(text[i + 1]);
      out += static_cast<char>(c);
      out += static_cast<char>(next == 0xA4 || next == 0xB6 || next == 0xBC ? next - 0x20 : next);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace recipients
