/*
 * Reads and writes the user record as a fixed sequence of fields. Nothing in the stream names a
 * field, so Read and Write must keep the same order and widths; a change to one needs the same
 * change in the other. Account entries have a fixed size, while texts and credentials carry a
 * length.
 */
#include "safety/user_record.h"

#include <algorithm>
#include <string_view>

#include "base/cp1252.h"
#include "base/object_stream.h"
#include "safety/datexj_stored_form.h"

namespace safety {
namespace {

// The variable form with its bytes taken as they are: the stored credentials are not
// texts (a legacy value may hold any byte).
std::string ReadCountedBytes(base::TObjectReader& in) {
  // One length byte comes first, so a value has 0 to 255 bytes and may contain zeros.
  const std::uint8_t length = in.ReadU8();
  base::ByteBuffer bytes = in.ReadBytes(length);
  return std::string(bytes.begin(), bytes.end());
}

void WriteCountedBytes(base::TObjectWriter& out, std::string_view bytes) {
  // The length is capped before it is written, so the length byte and the number of bytes after it
  // agree.
  const std::size_t length = std::min(bytes.size(), base::kMaxTextLength);
  out.WriteU8(static_cast<std::uint8_t>(length));
  out.WriteBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), length});
}

AccountListEntry ReadEntry(base::TObjectReader& in) {
  std::array<std::uint8_t, kAccountListNameBytes> name{};
  // All 31 bytes are read even for a short name, or the number after it would be read from the
  // wrong place.
  in.ReadBytes(name);
  // Zero-terminated; a name without its zero is cut to the 30 characters it may hold.
  const auto end = std::find(name.begin(), name.begin() + kAccountListNameMax, 0);
  AccountListEntry entry;
  entry.Name = base::Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(name.data()),
                                                   static_cast<std::size_t>(end - name.begin())));
  // With the name's 31 bytes, these 4 + 1 + 1 make up the 37 bytes of an entry.
  entry.Number = in.ReadI32();
  entry.Colour = in.ReadU8();
  entry.Secret = in.ReadBool();
  return entry;
}

void WriteEntry(base::TObjectWriter& out, const AccountListEntry& entry) {
  std::array<std::uint8_t, kAccountListNameBytes> name{};
  std::string bytes = base::Utf8ToCp1252(entry.Name, kAccountListNameMax);
  // A zero inside the name would end it early when read; it cannot be typed anyway.
  bytes = bytes.substr(0, bytes.find('\0'));
  // The array starts as zeros and at most 30 bytes are copied, so the last byte stays the
  // terminator.
  std::copy(bytes.begin(), bytes.end(), name.begin());
  out.WriteBytes(name);
  out.WriteI32(entry.Number);
  out.WriteU8(entry.Colour);
  out.WriteBool(entry.Secret);
}

}  // namespace

void UserRecord::Read(base::TObjectReader& in) {
  OwnerName = in.ReadText(kOwnerTextCapacity);
  LeadDays = in.ReadI32();
  OwnerAddress = in.ReadText(kOwnerTextCapacity);
  LoginName = ReadCountedBytes(in);
  // All 50 entries are in the file whether used or not, 1850 bytes in total; AccountCount comes
  // later and tells how many count.
  for (AccountListEntry& entry : AccountList) entry = ReadEntry(in);
  ReservedText = ReadCountedBytes(in);
  AccountCount = in.ReadU8();
  if (AccountCount > kMaxAccountListEntries) {
    in.SetError(base::StreamStatus::kBadData);
    // A count of 51 would make UsedAccounts reach past the array, so it is reset as well as
    // reported.
    AccountCount = 0;
  }
  LoginPassword = ReadCountedBytes(in);
  ReservedByte = in.ReadU8();
  ModemIndex = in.ReadI32();
  DatexJParams = ReadDatexJStoredForm(in);
  in.ReadBytes(ReservedBlock);
  KeepCategoryTree = in.ReadBool();
}

void UserRecord::Write(base::TObjectWriter& out) const {
  out.WriteText(OwnerName, kOwnerTextCapacity);
  out.WriteI32(LeadDays);
  out.WriteText(OwnerAddress, kOwnerTextCapacity);
  WriteCountedBytes(out, LoginName);
  for (const AccountListEntry& entry : AccountList) WriteEntry(out, entry);
  WriteCountedBytes(out, ReservedText);
  out.WriteU8(std::min<std::uint8_t>(AccountCount, kMaxAccountListEntries));
  WriteCountedBytes(out, LoginPassword);
  out.WriteU8(ReservedByte);
  out.WriteI32(ModemIndex);
  WriteDatexJStoredForm(out, DatexJParams);
  out.WriteBytes(ReservedBlock);
  out.WriteBool(KeepCategoryTree);
}

}  // namespace safety
