#include "ledger/accounts/list.h"

#include <algorithm>
#include <string>

#include "ledger/accounts/text.h"

namespace ledger {

bool CanAddAccountListEntry(const safety::UserRecord& record) {
  return record.AccountCount < safety::kMaxAccountListEntries;
}

int AppendAccountListEntry(safety::UserRecord& record, std::string_view name, std::int32_t number,
                           bool secret) {
  if (!CanAddAccountListEntry(record)) return -1;
  const int position = record.AccountCount;
  safety::AccountListEntry& entry = record.AccountList[static_cast<std::size_t>(position)];
  entry.Name = FirstCharacters(name, safety::kAccountListNameMax);
  entry.Number = number;
  entry.Colour = static_cast<std::uint8_t>(position % kListColours + 1);
  entry.Secret = secret;
  ++record.AccountCount;
  return position;
}

int FindAccountListEntry(const safety::UserRecord& record, std::int32_t number) {
  const auto used = record.UsedAccounts();
  const auto it = std::find_if(used.begin(), used.end(),
                               [number](const auto& entry) { return entry.Number == number; });
  return it == used.end() ? -1 : static_cast<int>(it - used.begin());
}

void UpdateAccountListEntry(safety::UserRecord& record, int position, std::string_view name,
                            bool secret) {
  if (position < 0 || position >= record.AccountCount) return;
  safety::AccountListEntry& entry = record.AccountList[static_cast<std::size_t>(position)];
  entry.Name = FirstCharacters(name, safety::kAccountListNameMax);
  entry.Secret = secret;
}

void RemoveAccountListEntry(safety::UserRecord& record, int position) {
  if (position < 0 || position >= record.AccountCount) return;
  auto first = record.AccountList.begin() + position;
  auto end = record.AccountList.begin() + record.AccountCount;
  std::move(first + 1, end, first);
  --record.AccountCount;
  record.AccountList[record.AccountCount] = safety::AccountListEntry{};
}

}  // namespace ledger
