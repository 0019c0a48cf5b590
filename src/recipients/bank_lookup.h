#pragma once

// The bank-code lookup "BLZDB" without its window. BLZ holds the bank directory twice
// in one record set: record i (INDEX i) carries the i-th bank in code order (BLZ1,
// NAME1) and the i-th bank in name order (BLZ2, NAME2), so line i of either order is
// record i + 1. The lookup lists every record of the table (the delivered directory
// has its own count).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {
class TBlzTable;
}

namespace recipients {

inline constexpr const char* kLookupResource = "BLZDB";
inline constexpr const char* kLookupCaption = "Bankleitzahl - Datenbank";
inline constexpr int kLookupHelpContext = 2320;
inline constexpr const char* kBlzUnopenable = "Konnte blz.db nicht öffnen!";
inline constexpr const char* kUnreadableLine = "???";
inline constexpr std::size_t kBankNameCapacity = 27;

// Control ids.
inline constexpr int kIdLookupCombo = 101;
inline constexpr int kIdByName = 104;  // "Bankname"
inline constexpr int kIdByCode = 105;  // "Bankleitzahl"
// Where the second column of a line starts, in pixels from the line's left.
inline constexpr int kNameOrderCodeColumn = 240;
inline constexpr int kCodeOrderNameColumn = 70;

enum class BankOrder { kByName, kByCode };

struct BankLine {
  std::string code;  // 8 digits
  std::string name;  // at most 27 characters
  bool readable = true;
};

// What the lookup hands back: the bank code as a number and the bank name.
struct BankChoice {
  double code = 0.0;
  std::string name;
};

class TBankLookup {
public:
  explicit TBankLookup(store::TBlzTable& blz) : m_blz(blz) {}
  ~TBankLookup();
  TBankLookup(const TBankLookup&) = delete;
  TBankLookup& operator=(const TBankLookup&) = delete;

  // Begins access to BLZ and reads every record's two entries; false when the table
  // cannot be opened (the dialog then says kBlzUnopenable and cancels).
  bool Open();
  bool IsOpen() const { return m_open; }

  int Count() const { return static_cast<int>(m_byCode.size()); }
  // Line i of the order; a record that could not be read has readable false.
  const BankLine& Line(int i, BankOrder order) const;

  // Type-ahead: the line of the first record at or after `typed` in the table's index of
  // the order (BLZ1 for code order, NAME2 for name order, the text in upper case there);
  // the last line when no record lies at or after it; -1 for an empty table.
  int Search(std::string_view typed, BankOrder order);

  // The end of `typed` in `key` (a line's name or code) by the comparison the type-ahead
  // searches the index with, in bytes of `key`; nullopt when `key` does not start with it.
  // "Sparkasse Dü" ends after "Sparkasse Dü" of "SPARKASSE DÜSSELDORF" and of "Sparkasse
  // Duderstadt" alike, since the index orders ü with u.
  static std::optional<std::size_t> TypedEnd(std::string_view key, std::string_view typed);

  // The bank of line i (the name as stored, at most 27 characters); code 0 for a line
  // that is not there or not readable.
  BankChoice Choice(int i, BankOrder order) const;

private:
  store::TBlzTable& m_blz;
  bool m_open = false;
  std::vector<BankLine> m_byCode;
  std::vector<BankLine> m_byName;
};

// The German upper case of a text as the name search uses it (ä -> Ä, ...; ß stays).
std::string UpperCase(std::string_view text);

}  // namespace recipients
