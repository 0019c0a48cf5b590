#pragma once

// The lines of the recipient list "ADRDB" without a window: what list box 201 shows, in
// its sorted order, with the parallel (own account / recipient, key) of every line, and
// what the detail fields 202 ... 206 show for a line.

#include <cstdint>
#include <string>
#include <vector>

#include "recipients/recipient_entry.h"

namespace recipients {

inline constexpr const char* kUnnamedLine = "< unbenannt >";

// Which counterparts the list offers.
enum class RecipientContent : int { kOwnAccounts = 0, kRecipients = 1, kBoth = 2 };

struct RecipientLine {
  std::string text;
  bool isRecipient = true;
  std::int32_t key = 0;  // IDX, the account's number, or kUnnamedKey
  bool IsUnnamed() const { return isRecipient && key == kUnnamedKey; }
};

// The text of a recipient's line as the list is filled: the short name, followed by ", "
// and the name when there is one.
std::string FilledLineText(const RecipientEntry& entry);
// The text of a line added right after "neu" or "bearb": short name + ", " + name
// always (so a recipient without a name shows "Kurzname, " until the list is filled
// again).
std::string EditedLineText(const RecipientEntry& entry);

// The fields under the list for one line.
struct RecipientDetails {
  std::string bankName;       // 202
  std::string bankCode;       // 203, whole number, blank when 0 or empty
  std::string accountNumber;  // 204
  std::string address;        // 205: street, then ", " city and ", " phone where given
  std::string info;           // 206
  std::string foreignIban;    // 207 with foreignBic: the recipient's entry of IBAN.DAT
  std::string foreignBic;
};
RecipientDetails DetailsOf(const RecipientEntry& entry);

class TRecipientList {
public:
  // Own accounts by name for kOwnAccounts / kBoth, ADR records in key order for
  // kRecipients / kBoth, all in the list box's text order; "< unbenannt >" first when
  // `withUnnamed` and the content has recipients.
  void Fill(RecipientContent content, bool withUnnamed);

  const std::vector<RecipientLine>& Lines() const { return m_lines; }
  int Count() const { return static_cast<int>(m_lines.size()); }
  const RecipientLine* At(int i) const;

  // Inserts a line at its sorted place (behind the "< unbenannt >" line) and answers its
  // index.
  int Add(RecipientLine line);
  // Removes line i and answers the line to select then: the same position, or the one
  // before when the last line went; -1 when the list is empty.
  int Remove(int i);

private:
  std::vector<RecipientLine> m_lines;
  bool m_unnamedFirst = false;
};

// The list box's text order: letters without regard to case or umlaut dots, ß as "ss",
// then by bytes.
bool LineTextLess(const std::string& a, const std::string& b);

}  // namespace recipients
