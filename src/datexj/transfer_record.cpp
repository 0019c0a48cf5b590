#include "datexj/transfer_record.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "base/cp1252.h"
#include "datexj/list_file_io.h"

namespace datexj {
namespace {

constexpr std::size_t kTextField = 256;

void PutText(TransferRecordBytes& out, std::size_t at, const std::string& utf8) {
  const std::string bytes = base::Utf8ToCp1252(utf8, kTextField - 1);
  out[at] = static_cast<std::uint8_t>(bytes.size());
  std::memcpy(out.data() + at + 1, bytes.data(), bytes.size());
}

std::string GetText(std::span<const std::uint8_t> in, std::size_t at) {
  const std::size_t length = in[at];
  return base::Cp1252ToUtf8(
      std::string_view(reinterpret_cast<const char*>(in.data() + at + 1), length));
}

void PutU32(TransferRecordBytes& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = (value >> (8 * i)) & 0xFF;
}

std::uint32_t GetU32(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i)
    value |= std::uint32_t{in[at + static_cast<std::size_t>(i)]} << (8 * i);
  return value;
}

void PutReal(TransferRecordBytes& out, std::size_t at, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) out[at + static_cast<std::size_t>(i)] = (bits >> (8 * i)) & 0xFF;
}

double GetReal(std::span<const std::uint8_t> in, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i)
    bits |= std::uint64_t{in[at + static_cast<std::size_t>(i)]} << (8 * i);
  return std::bit_cast<double>(bits);
}

}  // namespace

TransferRecordBytes SerializeTransferRecord(const TransferRecord& record) {
  TransferRecordBytes out{};
  PutText(out, 0, record.senderName);
  PutText(out, 256, record.recipientName);
  PutText(out, 512, record.senderBank);
  PutText(out, 768, record.recipientBank);
  PutReal(out, 1024, record.senderBankCode);
  PutReal(out, 1032, record.senderAccount);
  PutReal(out, 1040, record.recipientBankCode);
  PutReal(out, 1048, record.recipientAccount);
  PutReal(out, 1056, record.amount);
  PutText(out, 1064, record.purpose);
  PutU32(out, 1320, record.account);
  PutReal(out, 1324, record.extra1);
  PutReal(out, 1332, record.extra2);
  return out;
}

std::optional<TransferRecord> ParseTransferRecord(std::span<const std::uint8_t> bytes,
                                                  std::string& error) {
  if (bytes.size() != kTransferRecordSize) {
    error = "Der Test-Datensatz hat " + std::to_string(bytes.size()) + " statt " +
            std::to_string(kTransferRecordSize) + " Bytes.";
    return std::nullopt;
  }
  TransferRecord r;
  r.senderName = GetText(bytes, 0);
  r.recipientName = GetText(bytes, 256);
  r.senderBank = GetText(bytes, 512);
  r.recipientBank = GetText(bytes, 768);
  r.senderBankCode = GetReal(bytes, 1024);
  r.senderAccount = GetReal(bytes, 1032);
  r.recipientBankCode = GetReal(bytes, 1040);
  r.recipientAccount = GetReal(bytes, 1048);
  r.amount = GetReal(bytes, 1056);
  r.purpose = GetText(bytes, 1064);
  r.account = GetU32(bytes, 1320);
  r.extra1 = GetReal(bytes, 1324);
  r.extra2 = GetReal(bytes, 1332);
  for (const double number :
       {r.senderBankCode, r.senderAccount, r.recipientBankCode, r.recipientAccount, r.amount}) {
    if (!std::isfinite(number)) {
      error = "Der Test-Datensatz enthält eine ungültige Zahl.";
      return std::nullopt;
    }
  }
  return r;
}

TransferRecord DefaultTestTransfer(const std::string& senderName, const std::string& bank,
                                   double bankCode, double accountNo, std::uint32_t account) {
  TransferRecord r;
  r.senderName = senderName;
  r.recipientName = senderName;
  r.senderBank = r.recipientBank = bank;
  r.senderBankCode = r.recipientBankCode = bankCode;
  r.senderAccount = r.recipientAccount = accountNo;
  r.amount = kTestTransferAmount;
  r.purpose = kTestTransferPurpose;
  r.account = account;
  r.extra1 = r.extra2 = kTestTransferExtra;
  return r;
}

std::optional<TransferRecord> ReadTestTransfer(const std::filesystem::path& directory,
                                               std::string& error) {
  error.clear();
  const auto bytes = ReadWholeFile(directory / kTestTransferFileName);
  if (!bytes) return std::nullopt;
  return ParseTransferRecord(*bytes, error);
}

bool WriteTestTransfer(const std::filesystem::path& directory, const TransferRecord& record) {
  const TransferRecordBytes bytes = SerializeTransferRecord(record);
  return ReplaceFile(directory / kTestTransferFileName,
                     std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace datexj
