#pragma once

// UserRecord: the one object of the user file "Kassiopa.grp" (stream type 1000), which
// holds what belongs to the user rather than to the bookings: owner, login, the account
// list in display order with its colours, the lead time, the Datex-J settings and an
// option. docs/formats/kassiopa_grp.md gives the bytes.
//
// The reserved parts are kept exactly as read, so a file written by a later version
// that uses them loses nothing when this program saves it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/streamable.h"
#include "datexj/datexj_params.h"

namespace safety {

inline constexpr std::size_t kMaxAccountListEntries = 50;
inline constexpr std::size_t kAccountListEntrySize = 37;
// An entry's name: 31 bytes, zero-terminated, so at most 30 characters.
inline constexpr std::size_t kAccountListNameBytes = 31;
inline constexpr std::size_t kAccountListNameMax = 30;
inline constexpr std::size_t kOwnerTextCapacity = 255;
inline constexpr std::size_t kReservedBlockSize = 1750;
inline constexpr std::size_t kReservedTextMax = 8;

// One line of the account list.
struct AccountListEntry {
  std::string Name;         // UTF-8; at most 30 characters in the file
  std::int32_t Number = 0;  // the account's number in the AccountCollection
  std::uint8_t Colour = 1;  // colour index 1-15 (account_colours.h)
  bool Secret = false;      // a secret account: offered only where secret ones are

  friend bool operator==(const AccountListEntry&, const AccountListEntry&) = default;
};

class UserRecord : public base::TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 1000;
  static constexpr const char* kFileName = "Kassiopa.grp";

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  // The fields in file order. An AccountCount above 50 is kBadData (the list holds no
  // more), as is a Datex-J block of an unknown form.
  void Read(base::TObjectReader& in) override;
  void Write(base::TObjectWriter& out) const override;

  // The used entries 1 ... AccountCount of the account list.
  std::span<AccountListEntry> UsedAccounts() { return {AccountList.data(), AccountCount}; }
  std::span<const AccountListEntry> UsedAccounts() const {
    return {AccountList.data(), AccountCount};
  }

  std::string OwnerName;       // UTF-8, up to 255 characters; sender on payments
  std::int32_t LeadDays = 14;  // lead time of the pending-bookings run, days
  std::string OwnerAddress;    // "street number, postcode town", up to 255 characters
  // The login name and password in stored form (stored_credential.h): the field's
  // bytes exactly as they lie in the file.
  std::string LoginName;
  std::array<AccountListEntry, kMaxAccountListEntries> AccountList{};
  std::string ReservedText;  // the reserved text's bytes, as read
  std::uint8_t AccountCount = 0;
  std::string LoginPassword;
  std::uint8_t ReservedByte = 0;
  std::int32_t ModemIndex = -1;       // entry of the modem list, -1 for none
  datexj::DatexJParams DatexJParams;  // plain in memory
  std::array<std::uint8_t, kReservedBlockSize> ReservedBlock{};
  bool KeepCategoryTree = false;  // "Kategorienverzeichnis festhalten"
};

}  // namespace safety
